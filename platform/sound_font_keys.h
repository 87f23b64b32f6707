// The keys each preset of a SoundFont 2 file plays: the span its zones'
// key ranges cover. The music font's presets are cut to the keys the data
// set's songs strike, so a key outside its preset's span is one the music
// font cannot play as the whole font would.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace pc {

struct SoundFontKeySpan {
  int low = 0;
  int high = -1;  // empty when below low
  bool Holds(int key) const { return key >= low && key <= high; }
};

// By (bank, program). Reads the file's preset headers, bags and generators
// only. Empty when the file cannot be read or is not a SoundFont 2 file.
std::map<std::pair<int, int>, SoundFontKeySpan> ReadSoundFontKeySpans(const std::string& path);

}  // namespace pc
