// The SDL audio device as the machine's sound output. Built into the window
// module, which the machine loads only when it is asked for.
#include <SDL.h>

#include <vector>

#include "platform/audio_sink.h"
#include "platform/host_modules.h"

namespace pc {
namespace {

class SdlAudioSink final : public AudioSink {
 public:
  SdlAudioSink(SDL_AudioDeviceID device, int rate) : device_(device), rate_(rate) { SDL_PauseAudioDevice(device_, 0); }
  ~SdlAudioSink() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last subsystem gone: let SDL free what it keeps for itself.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  int SampleRate() const override { return rate_; }
  void Write(const int16_t* samples, size_t frames) override {
    // Frames come in step with the game's timer; should the device fall
    // behind, drop what is queued beyond a quarter second rather than let
    // the sound lag ever further behind the picture.
    const uint32_t limit = uint32_t(rate_) * 4 / 4;  // 4 bytes a frame, a quarter second
    const uint32_t queued = SDL_GetQueuedAudioSize(device_);
    if (queued > limit) SDL_ClearQueuedAudio(device_);
    if (queued == 0) {
      // Starting, or the device ran dry: lead with 1/20 s of silence so that
      // the uneven arrival of ticks does not starve it again at once.
      std::vector<int16_t> lead(size_t(rate_ / 20) * 2, 0);
      SDL_QueueAudio(device_, lead.data(), uint32_t(lead.size() * 2));
    }
    SDL_QueueAudio(device_, samples, uint32_t(frames * 4));
  }

 private:
  SDL_AudioDeviceID device_;
  int rate_;
};

// After a failed start: with no other part of SDL in use, let SDL free
// what it keeps for itself.
void ReleaseSdlIfUnused() {
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

extern "C" AudioSink* kdz_window_open_audio_sink(int rate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReleaseSdlIfUnused();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ReleaseSdlIfUnused();
    return nullptr;
  }
  return new SdlAudioSink(device, rate);
}

}  // namespace pc
