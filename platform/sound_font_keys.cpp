/*
 * Finds, for each preset of a SoundFont 2 file, the lowest and highest key that its playing zones
 * cover. ReadPresetData walks the file's top-level chunk heads to the preset data list and reads
 * only that list into memory. ReadRiffChunks then splits it into its sub-chunks.
 * ReadSoundFontKeySpans walks the preset headers, their bags and their generators in turn,
 * widening each preset's span by the key range of every zone that names an instrument.
 */
#include "platform/sound_font_keys.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace pc {

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kGenKeyRange = 43, kGenInstrument = 41;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The body of the preset data list, found by its chunk heads alone.
bool ReadPresetData(FILE* f, std::vector<uint8_t>& out) {
  uint8_t head[12];
  if (std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0)
    return false;
  // The RIFF size counts from after its own 8-byte head, so the form ends at that size plus 8; the
  // walk starts at byte 12, past "RIFF", the size and "sfbk".
  const uint64_t end = uint64_t(Le32(head + 4)) + 8;
  uint64_t pos = 12;
  while (pos + 12 <= end) {
    if (std::fseek(f, long(pos), SEEK_SET) != 0 || std::fread(head, 1, 12, f) != 12) return false;
    const uint32_t len = Le32(head + 4);
    if (std::memcmp(head, "LIST", 4) == 0 && std::memcmp(head + 8, "pdta", 4) == 0 && len >= 4 &&
        pos + 8 + uint64_t(len) <= end) {
      // A preset data list beyond any real font's size is not read in.
      if (len > (64u << 20)) return false;
      // The list's body opens with its 4-byte type "pdta", which is left out, so out holds the
      // sub-chunks alone.
      out.resize(len - 4);
      return std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    // Bodies are padded to an even length: a 5-byte chunk moves pos by 8 + 5 + 1 = 14.
    pos += 8 + uint64_t(len) + (len & 1);
  }
  return false;
}

}  // namespace

// The walk stops quietly when fewer than 8 bytes are left, so a short tail is ignored. Because
// emplace does not overwrite, the first chunk of a repeated id is the one kept.
bool ReadRiffChunks(const uint8_t* body, size_t size, std::map<std::string, RiffChunk>& out) {
  size_t pos = 0;
  while (pos + 8 <= size) {
    const uint32_t len = Le32(body + pos + 4);
    if (pos + 8 + uint64_t(len) > size) return false;
    std::string id(reinterpret_cast<const char*>(body + pos), 4);
    if (id == "LIST" && len >= 4) id += " " + std::string(reinterpret_cast<const char*>(body + pos + 8), 4);
    out.emplace(id, RiffChunk{body + pos + 8, len});
    pos += 8 + len + (len & 1);
  }
  return true;
}

std::map<std::pair<int, int>, SoundFontKeySpan> ReadSoundFontKeySpans(const std::string& path) {
  std::map<std::pair<int, int>, SoundFontKeySpan> spans;
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  std::vector<uint8_t> pdta;
  std::map<std::string, RiffChunk> chunks;
  if (!f || !ReadPresetData(f.get(), pdta) || !ReadRiffChunks(pdta.data(), pdta.size(), chunks)) return spans;
  // A missing chunk comes back from operator[] with size 0, which the check below turns into an
  // empty result. Preset headers are 38 bytes each, and bags and generators are 4 bytes each.
  const RiffChunk phdr = chunks["phdr"], pbag = chunks["pbag"], pgen = chunks["pgen"];
  const size_t presets = phdr.size / 38, bags = pbag.size / 4, gens = pgen.size / 4;
  if (presets == 0 || bags == 0 || gens == 0) return {};
  // The last header only closes the list: header i uses the bags from its own index up to the next
  // header's index.
  for (size_t i = 0; i + 1 < presets; ++i) {
    const uint8_t* p = phdr.data + i * 38;
    // The key is (bank, program), read from bytes 22 and 20. The entry is made even when none of
    // the preset's zones plays, which leaves an empty span.
    SoundFontKeySpan& span = spans[{Le16(p + 22), Le16(p + 20)}];
    const size_t firstBag = Le16(p + 24), lastBag = Le16(p + 38 + 24);
    // An index that runs past its table throws away the whole result, not just this preset.
    if (firstBag > lastBag || lastBag >= bags) return {};
    for (size_t b = firstBag; b < lastBag; ++b) {
      const size_t firstGen = Le16(pbag.data + b * 4), lastGen = Le16(pbag.data + (b + 1) * 4);
      if (firstGen > lastGen || lastGen >= gens) return {};
      // A zone that has no key range generator covers every key, 0 to 127.
      int low = 0, high = 127;
      bool plays = false;  // a global zone names no instrument and plays nothing itself
      for (size_t g = firstGen; g < lastGen; ++g) {
        const uint8_t* gen = pgen.data + g * 4;
        if (Le16(gen) == kGenKeyRange) low = gen[2], high = gen[3];
        if (Le16(gen) == kGenInstrument) plays = true;
      }
      if (!plays || low > high) continue;
      span.Add(low);
      span.Add(high);
    }
  }
  return spans;
}

}  // namespace pc
