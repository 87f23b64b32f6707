/*
 * Checks and packs the data set's sound files. PadToSize grows a song or effect to an exact size
 * with a JUNK chunk. ParseMidi and ParseWave check a file and report what it holds. PackBackToBack
 * joins files end to end, and SplitBackToBack cuts them apart again by a table of sizes. Each
 * check reports its reason through `why` when it is non-null. PadToSize writes the chunk's length
 * in the file's own byte order and rewrites a RIFF size, so a padded WAVE still passes ParseWave's
 * size check.
 */
#include "tools/sound_files.h"

#include <cstring>

namespace kdzdata {

bool PadToSize(Bytes& file, size_t size, std::string* why) {
  if (file.size() == size) return true;
  if (file.size() > size) {
    if (why) *why = std::to_string(file.size()) + " bytes, more than its size " + std::to_string(size);
    return false;
  }
  size_t gap = size - file.size();
  // The gap must hold at least the 8-byte chunk head. A 100-byte file padded to 105 fails; padded
  // to 108, it gets a JUNK chunk with an empty body.
  if (gap < kPadChunkHead) {
    if (why) *why = "gap of " + std::to_string(gap) + " bytes is shorter than a padding chunk";
    return false;
  }
  // RIFF files take a little-endian chunk length and anything else takes big-endian, as MIDI chunk
  // heads are. The 12-byte minimum means bytes 4 to 7 exist to be rewritten below.
  bool riff = file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0;
  size_t body = gap - kPadChunkHead;
  PutAscii(file, "JUNK");
  if (riff)
    PutLe32(file, uint32_t(body));
  else
    PutBe32(file, uint32_t(body));
  file.insert(file.end(), body, uint8_t(0));
  // The RIFF size counts everything after the first 8 bytes, so it is rewritten once the body has
  // grown the file. Padding to 1000 bytes stores 992.
  if (riff) {
    uint32_t riffSize = uint32_t(file.size() - 8);
    file[4] = uint8_t(riffSize);
    file[5] = uint8_t(riffSize >> 8);
    file[6] = uint8_t(riffSize >> 16);
    file[7] = uint8_t(riffSize >> 24);
  }
  return true;
}

namespace {

// Reads a variable-length number: seven bits per byte, and a set high bit means another byte
// follows. It fails past `end` or after four bytes. The bytes 0x81 0x00 give 128.
bool ReadVlq(const Bytes& f, size_t& pos, size_t end, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= end) return false;
    uint8_t b = f[pos++];
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Requires an end-of-track meta event, with nothing after it. Adds this track's struck notes to
// info.notes and its summed delta times to the running maximum.
bool WalkTrack(const Bytes& f, size_t pos, size_t end, MidiInfo& info, std::string& why) {
  uint8_t status = 0;
  uint32_t ticks = 0;
  bool ended = false;
  while (pos < end) {
    if (ended) {
      why = "events after the end-of-track event";
      return false;
    }
    uint32_t delta;
    if (!ReadVlq(f, pos, end, delta)) {
      why = "bad delta time";
      return false;
    }
    ticks += delta;
    if (pos >= end) {
      why = "event cut off";
      return false;
    }
    uint8_t b = f[pos];
    if (b == 0xFF) {
      if (pos + 2 > end) {
        why = "meta event cut off";
        return false;
      }
      uint8_t type = f[pos + 1];
      pos += 2;
      uint32_t len;
      if (!ReadVlq(f, pos, end, len) || pos + len > end) {
        why = "meta event length passes the track";
        return false;
      }
      pos += len;
      if (type == 0x2F) ended = true;
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {
      ++pos;
      uint32_t len;
      if (!ReadVlq(f, pos, end, len) || pos + len > end) {
        why = "system exclusive event passes the track";
        return false;
      }
      pos += len;
      continue;
    }
    // Meta and system exclusive events leave `status` untouched, so running status carries across
    // them.
    if (b & 0x80) {
      status = b;
      ++pos;
    } else if (status == 0) {
      why = "running status without a status byte";
      return false;
    }
    int kind = status >> 4;
    // Program change (0xC) and channel pressure (0xD) carry one data byte; the other channel kinds
    // carry two. Status 0xF1 to 0xFE gives kind 0xF and is rejected.
    int dataBytes = (kind == 0xC || kind == 0xD) ? 1 : 2;
    if (kind < 0x8 || kind > 0xE || pos + size_t(dataBytes) > end) {
      why = "bad channel event";
      return false;
    }
    if (f[pos] & 0x80 || (dataBytes == 2 && (f[pos + 1] & 0x80))) {
      why = "channel event data byte above 127";
      return false;
    }
    // A note-on with velocity 0 works as a note-off, so it is not counted.
    if (kind == 0x9 && f[pos + 1] > 0) ++info.notes;
    pos += size_t(dataBytes);
  }
  if (!ended) {
    why = "track has no end-of-track event";
    return false;
  }
  // lengthTicks ends as the longest track's length.
  if (ticks > info.lengthTicks) info.lengthTicks = ticks;
  return true;
}

}  // namespace

std::optional<MidiInfo> ParseMidi(const Bytes& f, std::string* why) {
  std::string reason;
  auto fail = [&](std::string text) -> std::optional<MidiInfo> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  // The head chunk's length must be exactly 6: format, track count and division, each 16-bit
  // big-endian.
  if (f.size() < 14 || std::memcmp(f.data(), "MThd", 4) != 0 || GetBe32(&f[4]) != 6)
    return fail("no MIDI file head");
  MidiInfo info;
  info.format = GetBe16(&f[8]);
  info.tracks = GetBe16(&f[10]);
  info.division = GetBe16(&f[12]);
  if (info.format > 1) return fail("MIDI format " + std::to_string(info.format) + " (0 or 1 expected)");
  // A set top bit marks SMPTE timing.
  if (info.division == 0 || (info.division & 0x8000)) return fail("division must be ticks per beat");
  size_t pos = 14;
  int tracksSeen = 0;
  while (pos < f.size()) {
    if (pos + 8 > f.size()) return fail("chunk head cut off at byte " + std::to_string(pos));
    uint32_t len = GetBe32(&f[pos + 4]);
    if (pos + 8 + uint64_t(len) > f.size())
      return fail("chunk at byte " + std::to_string(pos) + " passes the end of the file");
    // Chunks other than MTrk are skipped, so a JUNK padding chunk passes.
    if (std::memcmp(&f[pos], "MTrk", 4) == 0) {
      if (!WalkTrack(f, pos + 8, pos + 8 + len, info, reason))
        return fail("track " + std::to_string(tracksSeen) + ": " + reason);
      ++tracksSeen;
    }
    pos += 8 + len;
  }
  if (tracksSeen != info.tracks)
    return fail("head names " + std::to_string(info.tracks) + " tracks, file holds " +
                std::to_string(tracksSeen));
  if (info.format == 0 && info.tracks != 1) return fail("format 0 with more than one track");
  return info;
}

std::optional<WaveInfo> ParseWave(const Bytes& f, std::string* why) {
  auto fail = [&](std::string text) -> std::optional<WaveInfo> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(&f[8], "WAVE", 4) != 0)
    return fail("no RIFF WAVE head");
  if (uint64_t(GetLe32(&f[4])) + 8 != f.size())
    return fail("RIFF size " + std::to_string(GetLe32(&f[4])) + " does not match the file");
  WaveInfo info;
  bool haveFmt = false, haveData = false;
  size_t pos = 12;
  while (pos + 8 <= f.size()) {
    uint32_t len = GetLe32(&f[pos + 4]);
    if (pos + 8 + uint64_t(len) > f.size())
      return fail("chunk at byte " + std::to_string(pos) + " passes the end of the file");
    if (std::memcmp(&f[pos], "fmt ", 4) == 0) {
      if (len < 16) return fail("fmt chunk too short");
      if (GetLe16(&f[pos + 8]) != 1) return fail("not PCM");
      info.channels = GetLe16(&f[pos + 10]);
      info.sampleRate = int(GetLe32(&f[pos + 12]));
      info.bitsPerSample = GetLe16(&f[pos + 22]);
      haveFmt = true;
    } else if (std::memcmp(&f[pos], "data", 4) == 0) {
      if (!haveFmt) return fail("data chunk before fmt chunk");
      info.dataOffset = uint32_t(pos + 8);
      info.dataBytes = len;
      haveData = true;
    }
    // Bodies are padded to even length. An odd last chunk lacking its pad byte leaves pos one past
    // the end, which ends the loop without the cut-off error.
    pos += 8 + len + (len & 1);
  }
  if (pos < f.size()) return fail("chunk head cut off at byte " + std::to_string(pos));
  if (!haveFmt || !haveData) return fail("fmt or data chunk missing");
  if (info.channels != 1) return fail("not mono");
  if (info.bitsPerSample != 8 && info.bitsPerSample != 16) return fail("not 8-bit or 16-bit");
  if (info.sampleRate < 4000 || info.sampleRate > 48000) return fail("sample rate out of range");
  // 16-bit data of 1001 bytes fails here.
  if (info.dataBytes % (info.bitsPerSample / 8) != 0) return fail("data not whole samples");
  return info;
}

// Items join in order, so their sizes in the same order are the table SplitBackToBack needs.
Bytes PackBackToBack(const std::vector<Bytes>& items) {
  Bytes out;
  for (const Bytes& b : items) out.insert(out.end(), b.begin(), b.end());
  return out;
}

std::optional<std::vector<Bytes>> SplitBackToBack(const Bytes& archive,
                                                  const std::vector<int32_t>& sizes,
                                                  std::string* why) {
  uint64_t total = 0;
  for (int32_t s : sizes) total += uint64_t(s);
  if (total != archive.size()) {
    if (why)
      *why = "archive holds " + std::to_string(archive.size()) + " bytes, the size table sums to " +
             std::to_string(total);
    return std::nullopt;
  }
  // Each item is copied out of its slice, in table order.
  std::vector<Bytes> items;
  size_t pos = 0;
  for (int32_t s : sizes) {
    items.emplace_back(archive.begin() + pos, archive.begin() + pos + size_t(s));
    pos += size_t(s);
  }
  return items;
}

}  // namespace kdzdata
