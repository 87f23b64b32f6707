// The kit's two image formats as the data set stores them: Standard MIDI
// Files (songs) and RIFF WAVE PCM mono (effects), each padded to an exact
// size with a "JUNK" chunk that readers skip, and stored back to back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/byte_order.h"

namespace kdzdata {

struct MidiInfo {
  int format = 0;
  int tracks = 0;
  int division = 0;
  int notes = 0;          // note-on events with velocity > 0
  uint32_t lengthTicks = 0;
};

struct WaveInfo {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  uint32_t dataOffset = 0;
  uint32_t dataBytes = 0;
};

// Smallest padding chunk: its 8-byte head with no body.
inline constexpr size_t kPadChunkHead = 8;

// Appends a padding chunk so that the file is exactly `size` bytes. Fails
// when the file is already longer, or the gap is shorter than a chunk head.
bool PadToSize(Bytes& file, size_t size, std::string* why);

std::optional<MidiInfo> ParseMidi(const Bytes& file, std::string* why);
// A RIFF WAVE file whose last chunk may lack its even-length pad byte (an
// odd total size leaves no room for it).
std::optional<WaveInfo> ParseWave(const Bytes& file, std::string* why);

// Back-to-back archives located by a table of sizes.
Bytes PackBackToBack(const std::vector<Bytes>& items);
// Splits by the sizes; fails when the archive length is not their sum.
std::optional<std::vector<Bytes>> SplitBackToBack(const Bytes& archive,
                                                  const std::vector<int32_t>& sizes,
                                                  std::string* why);

}  // namespace kdzdata
