// The host's window, audio device and synthesizer live in modules of their
// own, loaded the first time they are asked for: a program that runs
// headless and silent never loads SDL or FluidSynth and their libraries.
//
// A module is looked for beside the running program, then in the folder
// above it, then in the build's own folder.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace pc {

class AudioSink;
class Backend;
class SoundKitSynth;

// The modules' file names and entry points.
inline constexpr char kWindowModule[] = "kdz_window.so";
inline constexpr char kSynthModule[] = "kdz_synth.so";

// The loaded module's handle, or null (with the reason on standard error
// once) when it cannot be loaded.
void* LoadHostModule(const char* file);

}  // namespace pc

// Entry points (C names, looked up in the loaded module).
extern "C" {
// A window backend titled `title` ("kdz" when null), or null when no window
// can be opened (*why, when given, then says why in a few words).
pc::Backend* kdz_window_make_backend(const char* title, std::string* why);
// The SDL audio device at `rate`, or null (*why, when given, then says why).
pc::AudioSink* kdz_window_open_audio_sink(int rate, std::string* why);
// The General MIDI synthesizer at `rate` into *out (null when there is none).
void kdz_synth_open(int rate, std::shared_ptr<pc::SoundKitSynth>* out);
// `frames` samples at `in` resampled, band-limited, by `ratio` into the
// `outFrames` at `out`; 0 on success.
int kdz_synth_resample(const float* in, size_t frames, double ratio, float* out, size_t outFrames);
}
