// The SDL audio device as the machine's sound output. Built into the window
// module, which the machine loads only when it is asked for.
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_sink.h"
#include "platform/host_modules.h"
#include "platform/sdl/sdl_start.h"

namespace pc {
namespace {

// Frames written wait in a ring until the device's callback takes them.
// Before it takes them the callback asks its feed for more (the sound kit
// renders then the ticks the game has counted since), so that sound is made
// when the device wants it rather than on a schedule of its own.
class SdlAudioSink final : public AudioSink {
 public:
  explicit SdlAudioSink(int rate) : rate_(rate), ring_(size_t(rate) * 2 /* a second */ * 2) {}
  ~SdlAudioSink() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last subsystem gone: let SDL free what it keeps for itself.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  bool Open() {
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioSink::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  int SampleRate() const override { return rate_; }
  void Write(const int16_t* samples, size_t frames) override {
    std::lock_guard<std::mutex> hold(lock_);
    // Frames come in step with the game's timer; should the device fall
    // behind, drop what waits beyond a quarter second rather than let the
    // sound lag ever further behind the picture.
    if (waiting_ + frames > size_t(rate_) / 4) waiting_ = 0;
    if (waiting_ == 0) {
      // Starting, or the device ran dry: lead with 1/20 s of silence so that
      // the uneven arrival of ticks does not starve it again at once.
      PutLocked(nullptr, size_t(rate_) / 20);
    }
    PutLocked(samples, frames);
  }
  bool FeedWhenWanted(std::function<void()> feed) override {
    SDL_LockAudioDevice(device_);
    feed_ = std::move(feed);
    SDL_UnlockAudioDevice(device_);
    return true;
  }

 private:
  static void Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioSink*>(self)->Take(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 4);
  }
  void Take(int16_t* out, size_t frames) {
    if (feed_) feed_();
    std::lock_guard<std::mutex> hold(lock_);
    const size_t capacity = ring_.size() / 2;
    const size_t n = std::min(frames, waiting_);
    for (size_t i = 0; i < n; ++i) {
      const size_t at = (first_ + i) % capacity;
      out[2 * i] = ring_[2 * at];
      out[2 * i + 1] = ring_[2 * at + 1];
    }
    first_ = (first_ + n) % capacity;
    waiting_ -= n;
    std::fill(out + 2 * n, out + 2 * frames, int16_t(0));
  }
  // Appends frames (silence when `samples` is null); the ring holds more
  // than the quarter second that may wait.
  void PutLocked(const int16_t* samples, size_t frames) {
    const size_t capacity = ring_.size() / 2;
    frames = std::min(frames, capacity - waiting_);
    for (size_t i = 0; i < frames; ++i) {
      const size_t at = (first_ + waiting_ + i) % capacity;
      ring_[2 * at] = samples ? samples[2 * i] : 0;
      ring_[2 * at + 1] = samples ? samples[2 * i + 1] : 0;
    }
    waiting_ += frames;
  }

  SDL_AudioDeviceID device_ = 0;
  int rate_;
  std::function<void()> feed_;  // set and called under the device's lock
  std::mutex lock_;
  std::vector<int16_t> ring_;   // interleaved frames
  size_t first_ = 0;            // the oldest waiting frame
  size_t waiting_ = 0;
};

// After a failed start: with no other part of SDL in use, let SDL free
// what it keeps for itself.
void ReleaseSdlIfUnused() {
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

extern "C" AudioSink* kdz_window_open_audio_sink(int rate, std::string* why) {
  PrepareSdlStart();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    ReleaseSdlIfUnused();
    return nullptr;
  }
  auto sink = std::make_unique<SdlAudioSink>(rate);
  if (!sink->Open()) {
    if (why) *why = SDL_GetError();
    return nullptr;  // its end releases SDL's audio again
  }
  return sink.release();
}

}  // namespace pc
