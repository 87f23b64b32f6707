// Directory archives: a run of 8-byte entries {offset, length}, both stored
// most significant byte first, entry n at byte 8n, then the items. The
// number of entries is not stored; our writer puts the items right after
// the directory, so the lowest item offset / 8 gives the count back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/byte_order.h"

namespace kdzdata {

struct PudItem {
  uint32_t offset = 0;
  uint32_t length = 0;
};

// Items in entry order; entries that share identical bytes share one copy
// when `share` is set (unused screen numbers all point at one block).
Bytes PackPudArchive(const std::vector<Bytes>& items, bool share = false);

// Reads `count` entries (or, when count is 0, as many as the lowest item
// offset allows). Fails (nullopt, with a reason) when the directory or an
// item lies outside the data.
std::optional<std::vector<PudItem>> ReadPudDirectory(const Bytes& archive, size_t count,
                                                     std::string* why);

// The bytes of one item (caller has checked the directory).
Bytes PudItemBytes(const Bytes& archive, const PudItem& item);

}  // namespace kdzdata
