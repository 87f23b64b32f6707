#include "platform/audio_sink.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/environment.h"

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

std::atomic<bool> g_captureFailed{false};
std::atomic<void (*)()> g_captureFailureHandler{nullptr};

// A capture that could not be written: said once, and whoever runs the
// program is told, so that the run can end.
void CaptureFailed(const std::string& path, int error) {
  if (g_captureFailed.exchange(true)) return;
  std::fprintf(stderr, "Cannot write the sound capture %s (KDZ_AUDIO_WAV): %s\n", path.c_str(), std::strerror(error));
  if (void (*handler)() = g_captureFailureHandler.load()) handler();
}

class WavCaptureSink final : public AudioSink {
 public:
  WavCaptureSink(FILE* file, std::string path, int rate) : file_(file), path_(std::move(path)), rate_(rate) {
    WriteHeader();
  }
  ~WavCaptureSink() override {
    WriteHeader();
    if (std::fclose(file_) != 0) Failed(errno);
  }
  int SampleRate() const override { return rate_; }
  void Write(const int16_t* samples, size_t frames) override {
    if (failed_) return;  // what comes after a lost part would only mislead
    // Little-endian on disk whatever the host.
    buffer_.resize(frames * 4);
    for (size_t i = 0; i < frames * 2; ++i) PutLe16(&buffer_[i * 2], uint16_t(samples[i]));
    size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    bytes_ += uint32_t(written);
    if (written != buffer_.size()) Failed(errno);
  }

 private:
  // The header with the sizes so far, written over the first bytes; the
  // writing then goes on at the end.
  void WriteHeader() {
    if (failed_) return;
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
    const long at = std::ftell(file_);
    if (at < 0 || std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h ||
        (at > long(sizeof h) && std::fseek(file_, at, SEEK_SET) != 0) || std::fflush(file_) != 0) {
      Failed(errno);
    }
  }

  void Failed(int error) {
    failed_ = true;
    CaptureFailed(path_, error);
  }

  FILE* file_;
  std::string path_;
  int rate_;
  uint32_t bytes_ = 0;
  bool failed_ = false;
  std::vector<uint8_t> buffer_;
};

}  // namespace

std::unique_ptr<AudioSink> OpenWavCaptureSink(const std::string& path, int rate) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return nullptr;
  return std::make_unique<WavCaptureSink>(file, path, rate);
}

namespace {

bool g_soundFollowsGameWindow = false;

bool Capturing() { return EnvironmentValue("KDZ_AUDIO_WAV") != nullptr; }

bool SoundDeviceWanted() {
  const char* backend = EnvironmentValue("KDZ_BACKEND");
  if (backend != nullptr) return std::strcmp(backend, "sdl") == 0;
  return g_soundFollowsGameWindow && EnvironmentValue("KDZ_SCRIPT") == nullptr;
}

}  // namespace

void SetSoundFollowsGameWindow(bool follows) { g_soundFollowsGameWindow = follows; }

bool CheckSoundCapture() {
  const char* capture = EnvironmentValue("KDZ_AUDIO_WAV");
  const char* why = nullptr;
  if (capture == nullptr || CanOpenForWriting(capture, &why)) return true;
  std::fprintf(stderr, "Cannot write the sound capture %s (KDZ_AUDIO_WAV): %s\n", capture, why);
  return false;
}

bool SoundCaptureFailed() { return g_captureFailed.load(); }

void SetSoundCaptureFailureHandler(void (*handler)()) { g_captureFailureHandler.store(handler); }

bool AudioSinkWanted() { return Capturing() || SoundDeviceWanted(); }

std::unique_ptr<AudioSink> OpenAudioSink() {
  if (Capturing()) {
    const char* capture = EnvironmentValue("KDZ_AUDIO_WAV");
    auto sink = OpenWavCaptureSink(capture);
    if (!sink) CaptureFailed(capture, errno);
    return sink;
  }
  if (!SoundDeviceWanted()) return nullptr;
  std::string why;
  auto sink = OpenSdlAudioSink(kAudioSinkRate, &why);
  if (!sink) std::fprintf(stderr, "kdz: no sound device found (%s); the game plays without sound\n", why.c_str());
  return sink;
}

}  // namespace pc
