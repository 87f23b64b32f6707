// The hint file "mensch.pud": its lines read one by one, and the hint page's
// text of every played challenge drawn with one to three hints earned.
#include <cstring>
#include <vector>

#include "engine/graphics_params.h"
#include "fuzz/fuzz_target.h"
#include "game/challenge_tables.h"
#include "game/hints.h"
#include "platform/machine.h"

namespace fuzz {

void SetUp() { pc::StartMachine({.backend = "headless"}); }

void WriteSeeds(SeedWriter& seeds) { seeds.Add("hints", GameFile(HintFileName)); }

void Run(const uint8_t* data, size_t size) {
  FILE* stream = ReadStream(data, size);
  char line[kHintLineBytes];
  size_t lines = 0;
  while (ReadHintLine(stream, line)) {
    FUZZ_EXPECT(std::strlen(line) < size_t(kHintLineBytes));
    FUZZ_EXPECT(++lines <= size);
  }
  std::fclose(stream);

  PutFile(HintFileName, data, size);
  std::vector<uint8_t> page(kPageBytes, 0);
  DrawTarget = page.data();
  for (int32_t position = 0; position < 5; ++position) {
    for (int32_t n = 1; n <= 3; ++n) ShowHintText(ChallengeOrder[position], n);
  }
  ShowHintText(kChallengeRecordCount - 1, 3);
  DrawTarget = nullptr;
}

}  // namespace fuzz
