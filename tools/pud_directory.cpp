/*
 * Builds and reads directory archives. PackPudArchive lays each item's big-endian offset and
 * length ahead of the concatenated item bytes, optionally storing identical items once.
 * ReadPudDirectory checks every entry against the archive's size, and when given no count it
 * recovers one from the lowest item offset. PudItemBytes copies an item's bytes and relies on that
 * earlier check.
 */
#include "tools/pud_directory.h"

#include <map>

namespace kdzdata {

Bytes PackPudArchive(const std::vector<Bytes>& items, bool share) {
  Bytes body;
  std::vector<PudItem> dir(items.size());
  std::map<Bytes, uint32_t> seen;
  // Item bytes start right after the directory, so three items put the first item at offset 24.
  const uint32_t base = uint32_t(items.size() * 8);
  for (size_t i = 0; i < items.size(); ++i) {
    if (share) {
      // A repeat of earlier bytes reuses that copy's offset and adds nothing to the body.
      auto it = seen.find(items[i]);
      if (it != seen.end()) {
        dir[i] = {it->second, uint32_t(items[i].size())};
        continue;
      }
    }
    dir[i] = {base + uint32_t(body.size()), uint32_t(items[i].size())};
    if (share) seen.emplace(items[i], dir[i].offset);
    body.insert(body.end(), items[i].begin(), items[i].end());
  }
  Bytes out;
  out.reserve(base + body.size());
  for (const PudItem& e : dir) {
    PutBe32(out, e.offset);
    PutBe32(out, e.length);
  }
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::optional<std::vector<PudItem>> ReadPudDirectory(const Bytes& archive, size_t count,
                                                     std::string* why) {
  auto fail = [&](std::string text) -> std::optional<std::vector<PudItem>> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  if (archive.size() < 8) return fail("archive shorter than one directory entry");
  if (count == 0) {
    uint32_t lowest = GetBe32(archive.data());
    // Only entries that lie before the lowest offset seen so far can belong to the directory. A
    // first offset of 24 limits the scan to entries 0 to 2 unless a lower offset turns up.
    for (size_t n = 0; 8 * n + 8 <= archive.size() && 8 * n < lowest; ++n) {
      uint32_t off = GetBe32(archive.data() + 8 * n);
      if (off < lowest) lowest = off;
    }
    // Item data can only begin on an 8-byte boundary past at least one entry.
    if (lowest % 8 != 0 || lowest == 0)
      return fail("cannot tell the directory size: lowest item offset " + std::to_string(lowest));
    count = lowest / 8;
  }
  if (count * 8 > archive.size())
    return fail("directory of " + std::to_string(count) + " entries passes the end of the file");
  std::vector<PudItem> dir(count);
  for (size_t n = 0; n < count; ++n) {
    dir[n].offset = GetBe32(archive.data() + 8 * n);
    dir[n].length = GetBe32(archive.data() + 8 * n + 4);
    // The sum is taken in 64 bits so that a large offset plus length cannot wrap.
    uint64_t end = uint64_t(dir[n].offset) + dir[n].length;
    if (end > archive.size())
      return fail("entry " + std::to_string(n) + " (offset " + std::to_string(dir[n].offset) +
                  ", length " + std::to_string(dir[n].length) + ") passes the end of the file (" +
                  std::to_string(archive.size()) + " bytes)");
    // Empty items may carry any in-range offset; only items with bytes are kept out of the
    // directory.
    if (dir[n].length > 0 && dir[n].offset < count * 8)
      return fail("entry " + std::to_string(n) + " points into the directory");
  }
  return dir;
}

Bytes PudItemBytes(const Bytes& archive, const PudItem& item) {
  // Performs no bounds check of its own.
  return Bytes(archive.begin() + item.offset, archive.begin() + item.offset + item.length);
}

}  // namespace kdzdata
