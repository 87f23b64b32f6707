// The kit's General MIDI synthesizer: FluidSynth with the music font beside
// the synthesizer module (the host's General MIDI SoundFont cut at build time
// to what the data set's songs play), and the whole host font for anything a
// song asks for beyond it; the whole font alone where there is no music font.
#pragma once
#include <future>
#include <memory>

#include "platform/sound_kit_midi.h"

namespace pc {

// The host's General MIDI SoundFont.
extern const char* const kSoundKitSoundFont;

// A FluidSynth synthesizer at `rate` Hz with the SoundFont loaded, or null
// when FluidSynth or the SoundFont is not available (songs are then silent).
// The SoundFont is loaded once per process and rate; later calls hand out the
// same synthesizer, reset.
std::shared_ptr<SoundKitSynth> OpenSoundKitSynth(int rate);

// The same, loaded on a thread of its own: the first call for a rate starts
// the load and returns at once; every call returns the one future of that
// rate (the synthesizer is reset when the kit takes it). A launcher calls
// it at its start so that the SoundFont is ready by the time a game asks.
std::shared_future<std::shared_ptr<SoundKitSynth>> LoadSoundKitSynthInBackground(int rate);

}  // namespace pc
