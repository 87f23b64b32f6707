// The kit's General MIDI synthesizer: FluidSynth with the General MIDI
// SoundFont of the host's sound fonts folder.
#pragma once
#include <memory>

#include "platform/sound_kit_midi.h"

namespace pc {

// The SoundFont the kit plays songs with.
extern const char* const kSoundKitSoundFont;

// A FluidSynth synthesizer at `rate` Hz with the SoundFont loaded, or null
// when FluidSynth or the SoundFont is not available (songs are then silent).
// The SoundFont is loaded once per process and rate; later calls hand out the
// same synthesizer, reset.
std::shared_ptr<SoundKitSynth> OpenSoundKitSynth(int rate);

}  // namespace pc
