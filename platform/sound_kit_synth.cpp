#include "platform/sound_kit_synth.h"

#include "platform/host_modules.h"

#include <fluidsynth.h>

#include <map>
#include <mutex>
#include <vector>

namespace pc {

const char* const kSoundKitSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

namespace {

class FluidSoundKitSynth final : public SoundKitSynth {
 public:
  FluidSoundKitSynth(fluid_settings_t* settings, fluid_synth_t* synth) : settings_(settings), synth_(synth) {}
  ~FluidSoundKitSynth() override {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }

  void Event(uint8_t status, uint8_t d1, uint8_t d2) override {
    int ch = status & 0x0F;
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, ch, d1); break;
      case 0x90: fluid_synth_noteon(synth_, ch, d1, d2); break;  // velocity 0 is a note-off there too
      case 0xA0: fluid_synth_key_pressure(synth_, ch, d1, d2); break;
      case 0xB0: fluid_synth_cc(synth_, ch, d1, d2); break;
      case 0xC0: fluid_synth_program_change(synth_, ch, d1); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, ch, d1); break;
      case 0xE0: fluid_synth_pitch_bend(synth_, ch, d1 | (d2 << 7)); break;
      default: break;
    }
  }

  void Reset() override {
    fluid_synth_all_sounds_off(synth_, -1);
    fluid_synth_system_reset(synth_);
  }

  void Render(float* left, float* right, size_t frames) override {
    // fluid_synth_process adds to the buffers it is given; reverb and chorus
    // go into the same pair.
    while (frames > 0) {
      int n = frames > 4096 ? 4096 : int(frames);
      float* out[2] = {left, right};
      fluid_synth_process(synth_, n, 2, out, 2, out);
      left += n;
      right += n;
      frames -= size_t(n);
    }
  }

 private:
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
};

std::shared_ptr<SoundKitSynth> Create(int rate) {
  // FluidSynth's messages would land on the game's terminal.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  if (settings == nullptr) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", double(rate));
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(settings, "synth.polyphony", 64);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setnum(settings, "synth.gain", 0.5);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (synth == nullptr) {
    delete_fluid_settings(settings);
    return nullptr;
  }
  // The host's default General MIDI font stands in when ours is not there.
  if (fluid_synth_sfload(synth, kSoundKitSoundFont, 1) == FLUID_FAILED &&
      fluid_synth_sfload(synth, "/usr/share/sounds/sf2/default-GM.sf2", 1) == FLUID_FAILED) {
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return nullptr;
  }
  return std::make_shared<FluidSoundKitSynth>(settings, synth);
}

// The SoundFont is loaded once per process and rate; later calls hand out
// the same synthesizer, reset.
std::shared_ptr<SoundKitSynth> SharedSynth(int rate) {
  static std::mutex lock;
  static std::map<int, std::shared_ptr<SoundKitSynth>> synths;
  std::lock_guard<std::mutex> hold(lock);
  auto it = synths.find(rate);
  if (it == synths.end()) it = synths.emplace(rate, Create(rate)).first;
  if (it->second) it->second->Reset();
  return it->second;
}

}  // namespace

extern "C" void kdz_synth_open(int rate, std::shared_ptr<SoundKitSynth>* out) { *out = SharedSynth(rate); }

}  // namespace pc
