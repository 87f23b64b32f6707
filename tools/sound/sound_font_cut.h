// The music font: the host's General MIDI SoundFont cut down to the presets
// and keys the data set's songs play, so that the songs sound as they do
// through the whole font while the synthesizer reads and holds a small part
// of it.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "platform/sound_font_keys.h"
#include "tools/byte_order.h"

namespace kdzsound {

struct PresetKey {
  int bank = 0;     // 128: the percussion bank
  int program = 0;
  auto operator<=>(const PresetKey&) const = default;
};

// The keys a preset is struck with, lowest to highest (empty: selected,
// never struck); the synthesizer reads the same spans back from the cut.
using KeySpan = pc::SoundFontKeySpan;

// What a set of Standard MIDI Files plays: each preset a program change
// selects, with the bank its channel's bank select names at that point (the
// tenth channel plays the percussion bank), and the keys struck on it; and
// the General MIDI defaults a channel plays before any program change
// (piano, the standard drum kit).
std::map<PresetKey, KeySpan> PresetsPlayedBy(const std::vector<kdzdata::Bytes>& songs);

// A SoundFont 2 file holding only `keep`'s presets of `font` (those it has),
// each cut to its span of keys: its zones that sound a key of the span, with
// their key ranges narrowed to it, and the instrument zones and samples
// those keys reach, exactly as they stand in `font`. So every key of a span
// sounds as it does through the whole font, and no key outside it sounds.
// The INFO list is kept as it stands. Fails, with the reason in `why`, on a
// file that is not a well-formed SoundFont 2 or a cut too large for one.
std::optional<kdzdata::Bytes> CutSoundFont(const kdzdata::Bytes& font, const std::map<PresetKey, KeySpan>& keep,
                                           std::string* why);

}  // namespace kdzsound
