// The keys each preset of a SoundFont 2 file plays: the span its zones'
// key ranges cover. The music font's presets are cut to the keys the data
// set's songs strike, so a key outside its preset's span is one the music
// font cannot play as the whole font would.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace pc {

struct SoundFontKeySpan {
  int low = 0;
  int high = -1;  // empty when below low
  bool Empty() const { return high < low; }
  bool Holds(int key) const { return key >= low && key <= high; }
  void Add(int key) {
    if (Empty()) low = high = key;
    low = key < low ? key : low;
    high = key > high ? key : high;
  }
};

// A chunk's body in a RIFF file held in memory.
struct RiffChunk {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// The chunks of a RIFF list's body, by id, the first of each id; a "LIST"
// chunk by "LIST" and its list type ("LIST pdta"), its body starting with
// that type. False when a chunk passes the end.
bool ReadRiffChunks(const uint8_t* body, size_t size, std::map<std::string, RiffChunk>& out);

// By (bank, program). Reads the file's preset headers, bags and generators
// only. Empty when the file cannot be read or is not a SoundFont 2 file.
std::map<std::pair<int, int>, SoundFontKeySpan> ReadSoundFontKeySpans(const std::string& path);

}  // namespace pc
