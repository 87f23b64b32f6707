#include "platform/audio_sink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/environment.h"
#include "platform/regular_file.h"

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

namespace {

// The capture file, opened for writing without waiting on it. It must take
// a seek: the WAV header's sizes are written over its first bytes at the
// end, which a pipe or a fifo cannot take. -1 with the reason in `why`.
int OpenCaptureFile(const std::string& path, const char** why) {
  const int fd = OpenOutputFile(path.c_str());
  if (fd < 0) {
    *why = std::strerror(errno);
    return -1;
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    *why = "a pipe or fifo cannot take a WAV file, whose sizes are written at its head last";
    ::close(fd);
    return -1;
  }
  return fd;
}

// The capture named by KDZ_AUDIO_WAV, opened once by its check and taken by
// the sink that writes it.
struct CheckedCapture {
  int fd = -1;
  std::string path;
  bool made = false;  // the check made the file
};
CheckedCapture g_checkedCapture;

std::unique_ptr<AudioSink> WavCaptureSinkOn(int fd, const std::string& path, int rate) {
  FILE* file = StreamOn(fd, "wb");
  return file != nullptr ? std::make_unique<WavCaptureSink>(file, path, rate) : nullptr;
}

}  // namespace

std::unique_ptr<AudioSink> OpenWavCaptureSink(const std::string& path, int rate) {
  const char* why = nullptr;
  const int fd = OpenCaptureFile(path, &why);
  if (fd < 0) return nullptr;
  return WavCaptureSinkOn(fd, path, rate);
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
  if (capture == nullptr || g_checkedCapture.fd >= 0) return true;
  struct stat before;
  const bool existed = ::lstat(capture, &before) == 0;
  const char* why = nullptr;
  const int fd = OpenCaptureFile(capture, &why);
  if (fd < 0) {
    std::fprintf(stderr, "Cannot write the sound capture %s (KDZ_AUDIO_WAV): %s\n", capture, why);
    return false;
  }
  g_checkedCapture.fd = fd;
  g_checkedCapture.path = capture;
  g_checkedCapture.made = !existed;
  return true;
}

void ReleaseSoundCapture() {
  if (g_checkedCapture.fd < 0) return;
  ::close(g_checkedCapture.fd);
  g_checkedCapture.fd = -1;
  if (g_checkedCapture.made) ::unlink(g_checkedCapture.path.c_str());
}

bool SoundCaptureFailed() { return g_captureFailed.load(); }

void SetSoundCaptureFailureHandler(void (*handler)()) { g_captureFailureHandler.store(handler); }

bool AudioSinkWanted() { return Capturing() || SoundDeviceWanted(); }

std::unique_ptr<AudioSink> OpenAudioSink() {
  if (Capturing()) {
    const char* capture = EnvironmentValue("KDZ_AUDIO_WAV");
    std::unique_ptr<AudioSink> sink;
    if (g_checkedCapture.fd >= 0 && g_checkedCapture.path == capture) {
      // The descriptor the check opened: the file is not looked up again.
      const int fd = g_checkedCapture.fd;
      g_checkedCapture.fd = -1;
      sink = WavCaptureSinkOn(fd, capture, kAudioSinkRate);
    } else {
      sink = OpenWavCaptureSink(capture, kAudioSinkRate);
    }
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
