#include "platform/sound_kit_synth.h"

#include "platform/host_modules.h"
#include "platform/sound_font_keys.h"

#include <dlfcn.h>
#include <unistd.h>
#include <fluidsynth.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace pc {

const char* const kSoundKitSoundFont = KDZ_SOUNDFONT;

namespace {

// The music font, when there is one, holds the presets and keys the data
// set's songs play, exactly as the whole font has them. A song that asks for
// anything else (a preset, or a key of a preset, the music font lacks) brings
// in the whole font, on top of the music font, for the rest of the run.
struct Fonts {
  int musicId = -1;  // FluidSynth's id of the music font, -1 without one
  std::map<std::pair<int, int>, SoundFontKeySpan> musicKeys;
  std::string whole;  // loaded when the music font falls short
};

class FluidSoundKitSynth final : public SoundKitSynth {
 public:
  FluidSoundKitSynth(fluid_settings_t* settings, fluid_synth_t* synth, Fonts fonts)
      : settings_(settings), synth_(synth), fonts_(std::move(fonts)) {
    music_ = fonts_.musicId >= 0 ? fluid_synth_get_sfont_by_id(synth_, fonts_.musicId) : nullptr;
  }
  ~FluidSoundKitSynth() override {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }

  void Event(uint8_t status, uint8_t d1, uint8_t d2) override {
    int ch = status & 0x0F;
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, ch, d1); break;
      case 0x90:  // velocity 0 is a note-off there too
        if (d2 > 0 && MusicFontLacksKey(ch, d1)) TakeWholeFont(ch);
        fluid_synth_noteon(synth_, ch, d1, d2);
        break;
      case 0xA0: fluid_synth_key_pressure(synth_, ch, d1, d2); break;
      case 0xB0: fluid_synth_cc(synth_, ch, d1, d2); break;
      case 0xC0:
        fluid_synth_program_change(synth_, ch, d1);
        if (MusicFontLacksProgram(ch)) TakeWholeFont(ch);
        break;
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
  // While only the music font is loaded: the channel's program asked for a
  // preset it does not hold (FluidSynth found none, or stood another in).
  bool MusicFontLacksProgram(int ch) {
    if (music_ == nullptr || wholeTried_) return false;
    int font = 0, bank = 0, program = 0;
    if (fluid_synth_get_program(synth_, ch, &font, &bank, &program) != FLUID_OK) return false;
    if (ch == 9) bank = 128;  // the percussion channel plays the drum kits' bank
    fluid_preset_t* preset = fluid_synth_get_channel_preset(synth_, ch);
    return preset == nullptr ||
           (fluid_preset_get_sfont(preset) == music_ &&
            (fluid_preset_get_banknum(preset) != bank || fluid_preset_get_num(preset) != program));
  }

  // The channel plays a preset of the music font, which was cut to other keys.
  bool MusicFontLacksKey(int ch, int key) {
    if (music_ == nullptr) return false;
    fluid_preset_t* preset = fluid_synth_get_channel_preset(synth_, ch);
    if (preset == nullptr || fluid_preset_get_sfont(preset) != music_) return false;
    auto span = fonts_.musicKeys.find({fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)});
    return span == fonts_.musicKeys.end() || !span->second.Holds(key);
  }

  // Loads the whole font once (a failed load is not tried again) and
  // selects the channel's program anew, from it.
  void TakeWholeFont(int ch) {
    if (!wholeTried_) {
      wholeTried_ = true;
      wholeLoaded_ = !fonts_.whole.empty() && fluid_synth_sfload(synth_, fonts_.whole.c_str(), 0) != FLUID_FAILED;
    }
    if (!wholeLoaded_) return;
    int font = 0, bank = 0, program = 0;
    if (fluid_synth_get_program(synth_, ch, &font, &bank, &program) == FLUID_OK)
      fluid_synth_program_change(synth_, ch, program);
  }

  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
  Fonts fonts_;
  fluid_sfont_t* music_ = nullptr;
  bool wholeTried_ = false;
  bool wholeLoaded_ = false;
};

// The music font lies beside this module.
std::string MusicFontPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&MusicFontPath), &info) == 0 || info.dli_fname == nullptr) return {};
  std::string module = info.dli_fname;
  const size_t slash = module.rfind('/');
  return (slash == std::string::npos ? std::string(".") : module.substr(0, slash)) + "/" + KDZ_MUSIC_FONT_NAME;
}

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
  // The music font first; the host's General MIDI font without it, or the
  // host's default font when that one is not there either.
  Fonts fonts;
  const std::string music = MusicFontPath();
  if (!music.empty()) {
    fonts.musicKeys = ReadSoundFontKeySpans(music);
    if (!fonts.musicKeys.empty()) fonts.musicId = fluid_synth_sfload(synth, music.c_str(), 1);
    if (fonts.musicId == FLUID_FAILED) fonts.musicId = -1;
  }
  bool loaded = fonts.musicId >= 0;
  for (const char* whole : {kSoundKitSoundFont, "/usr/share/sounds/sf2/default-GM.sf2"}) {
    if (loaded) {
      // Kept for a song the music font falls short of.
      if (access(whole, R_OK) == 0) {
        fonts.whole = whole;
        break;
      }
    } else if (fluid_synth_sfload(synth, whole, 1) != FLUID_FAILED) {
      loaded = true;
      break;
    }
  }
  if (!loaded) {
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return nullptr;
  }
  return std::make_shared<FluidSoundKitSynth>(settings, synth, std::move(fonts));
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
