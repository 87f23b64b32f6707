// The data tool's screen sources (data/screens/*.scr): parsed, validated,
// written out as a block and read back, and formatted again.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_target.h"
#include "tools/data_set_rules.h"
#include "tools/game_tables.h"
#include "tools/screen_source.h"

namespace fuzz {

void SetUp() { kdzdata::PrepareElementTypes(); }

void WriteSeeds(SeedWriter& seeds) {
  const std::filesystem::path folder = std::filesystem::path(KDZ_FUZZ_SOURCE_DIR) / "data" / "screens";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    seeds.Add(entry.path().filename().string(), text.str());
  }
}

void Run(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto screen = kdzdata::ParseScreenSource(text, &why);
  if (!screen) return;
  kdzdata::Problems problems;
  kdzdata::CheckScreen(*screen, problems);
  kdzdata::ScreenSlotsNeeded(*screen);
  const kdzdata::Bytes block = kdzdata::EncodeScreenBlock(*screen);
  const auto decoded = kdzdata::DecodeScreenBlock(block, screen->number, &why);
  // A screen the validator passes comes back from its block as it went in.
  if (problems.empty()) {
    FUZZ_EXPECT(decoded.has_value());
    FUZZ_EXPECT(decoded->records.size() == screen->records.size());
  }
  if (decoded) kdzdata::FormatScreenSource(*decoded);
}

}  // namespace fuzz
