/*
 * Packs and reads the introduction's frame files. PackFrameFile writes a 3-byte head, then for
 * each frame x, y, width and height (most significant byte first) and the pixels. ReadFrameFile
 * walks the same layout back, checking each frame's head and its pixel run against the end of the
 * data. It rejects bytes left over after the last frame, so a file read back whole is exactly what
 * packing those frames gives.
 */
#include "tools/frame_file.h"

namespace kdzdata {

Bytes PackFrameFile(const std::vector<IntroFrame>& frames) {
  // The head's bytes 0 and 2 are written as zero, and the count takes the single byte between
  // them.
  Bytes out{0, uint8_t(frames.size()), 0};
  for (const IntroFrame& f : frames) {
    out.push_back(uint8_t(f.x));
    out.push_back(uint8_t(f.y));
    PutBe16(out, uint16_t(f.w));
    PutBe16(out, uint16_t(f.h));
    out.insert(out.end(), f.pixels.begin(), f.pixels.end());
  }
  return out;
}

std::optional<std::vector<IntroFrame>> ReadFrameFile(const Bytes& data, std::string* why) {
  // Every failure returns nullopt, and its reason is stored only when the caller passed a place
  // for it.
  auto fail = [&](std::string text) -> std::optional<std::vector<IntroFrame>> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  if (data.size() < 3) return fail("frame file shorter than its 3-byte head");
  int count = data[1];
  size_t pos = 3;
  std::vector<IntroFrame> frames;
  for (int i = 0; i < count; ++i) {
    if (pos + 6 > data.size())
      return fail("frame " + std::to_string(i) + ": head passes the end of the file");
    IntroFrame f;
    f.x = data[pos];
    f.y = data[pos + 1];
    f.w = GetBe16(&data[pos + 2]);
    f.h = GetBe16(&data[pos + 4]);
    // A 2 by 3 frame has 6 pixel bytes, so its record spans 6 + 6 = 12 bytes and pos moves on by
    // 12.
    size_t n = size_t(f.w) * size_t(f.h);
    if (pos + 6 + n > data.size())
      return fail("frame " + std::to_string(i) + ": pixels pass the end of the file");
    f.pixels.assign(data.begin() + pos + 6, data.begin() + pos + 6 + n);
    pos += 6 + n;
    frames.push_back(std::move(f));
  }
  if (pos != data.size())
    return fail(std::to_string(data.size() - pos) + " bytes after the last frame");
  return frames;
}

}  // namespace kdzdata
