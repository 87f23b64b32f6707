#include "platform/audio_sink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pc {
namespace {

void PutLe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

class WavCaptureSink final : public AudioSink {
 public:
  WavCaptureSink(FILE* file, int rate) : file_(file), rate_(rate) { WriteHeader(); }
  ~WavCaptureSink() override {
    WriteHeader();
    std::fclose(file_);
  }
  int SampleRate() const override { return rate_; }
  void Write(const int16_t* samples, size_t frames) override {
    // Little-endian on disk whatever the host.
    buffer_.resize(frames * 4);
    for (size_t i = 0; i < frames * 2; ++i) PutLe16(&buffer_[i * 2], uint16_t(samples[i]));
    size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    bytes_ += uint32_t(written);
  }

 private:
  void WriteHeader() {
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    PutLe32(h + 4, 36 + bytes_);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe32(h + 16, 16);
    PutLe16(h + 20, 1);   // PCM
    PutLe16(h + 22, 2);   // stereo
    PutLe32(h + 24, uint32_t(rate_));
    PutLe32(h + 28, uint32_t(rate_) * 4);
    PutLe16(h + 32, 4);
    PutLe16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutLe32(h + 40, bytes_);
    long at = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    if (at > long(sizeof h)) std::fseek(file_, at, SEEK_SET);
    std::fflush(file_);
  }

  FILE* file_;
  int rate_;
  uint32_t bytes_ = 0;
  std::vector<uint8_t> buffer_;
};

}  // namespace

std::unique_ptr<AudioSink> OpenWavCaptureSink(const std::string& path, int rate) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return nullptr;
  return std::make_unique<WavCaptureSink>(file, rate);
}

namespace {

bool g_soundFollowsGameWindow = false;

bool Capturing() {
  const char* capture = std::getenv("KDZ_AUDIO_WAV");
  return capture != nullptr && *capture != '\0';
}

bool SoundDeviceWanted() {
  const char* backend = std::getenv("KDZ_BACKEND");
  if (backend != nullptr) return std::strcmp(backend, "sdl") == 0;
  return g_soundFollowsGameWindow && std::getenv("KDZ_SCRIPT") == nullptr;
}

}  // namespace

void SetSoundFollowsGameWindow(bool follows) { g_soundFollowsGameWindow = follows; }

bool AudioSinkWanted() { return Capturing() || SoundDeviceWanted(); }

std::unique_ptr<AudioSink> OpenAudioSink() {
  if (Capturing()) {
    const char* capture = std::getenv("KDZ_AUDIO_WAV");
    auto sink = OpenWavCaptureSink(capture);
    if (!sink) std::fprintf(stderr, "Cannot write the sound capture %s\n", capture);
    return sink;
  }
  if (!SoundDeviceWanted()) return nullptr;
  std::string why;
  auto sink = OpenSdlAudioSink(kAudioSinkRate, &why);
  if (!sink) std::fprintf(stderr, "kdz: no sound device found (%s); the game plays without sound\n", why.c_str());
  return sink;
}

}  // namespace pc
