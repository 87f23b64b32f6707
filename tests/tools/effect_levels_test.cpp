// Every effect of the built data set stays below full scale: each is
// normalised when it is made, so that none clips however loud its recipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/fixtures/read_bytes.h"
#include "tools/byte_order.h"
#include "tools/game_tables.h"
#include "tools/sound/effect_synth.h"

namespace {

// The samples of a RIFF WAVE file's data chunk (8-bit), or empty.
kdzdata::Bytes DataChunk(const kdzdata::Bytes& file) {
  for (size_t at = 12; at + 8 <= file.size();) {
    const uint32_t size = uint32_t(file[at + 4]) | uint32_t(file[at + 5]) << 8 | uint32_t(file[at + 6]) << 16 |
                          uint32_t(file[at + 7]) << 24;
    if (std::string(file.begin() + long(at), file.begin() + long(at) + 4) == "data") {
      if (at + 8 + size > file.size()) return {};
      return kdzdata::Bytes(file.begin() + long(at) + 8, file.begin() + long(at + 8 + size));
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

TEST(EffectLevels, EveryEffectOfTheBuiltArchivePeaksBelowFullScale) {
  kdzdata::Bytes archive;
  ASSERT_TRUE(fixtures::ReadBytes(std::string(KDZ_BINARY_DIR) + "/game/pukhpukh.pud", archive));
  const std::vector<int32_t> sizes = kdzdata::EffectSizeTable();
  ASSERT_EQ(sizes.size(), 53u);
  const int ceiling = int(127 * kdzsound::kEffectPeak + 0.5);
  size_t at = 0;
  for (size_t n = 0; n < sizes.size(); ++n) {
    ASSERT_LE(at + size_t(sizes[n]), archive.size()) << "effect " << n;
    const kdzdata::Bytes file(archive.begin() + long(at), archive.begin() + long(at) + sizes[n]);
    at += size_t(sizes[n]);
    const kdzdata::Bytes samples = DataChunk(file);
    ASSERT_FALSE(samples.empty()) << "effect " << n;
    int peak = 0;
    for (uint8_t s : samples) peak = std::max(peak, std::abs(int(s) - 128));
    EXPECT_LE(peak, ceiling) << "effect " << n << " reaches " << peak << " of 127";
    EXPECT_GE(peak, 30) << "effect " << n << " is all but silent";
  }
}

}  // namespace
