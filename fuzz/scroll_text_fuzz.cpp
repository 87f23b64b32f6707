// The scroll text "magoo.pud": read line by line into the scroller's slots
// and drawn as the scroller draws its frames, on a page of its own.
#include <cstring>
#include <vector>

#include "engine/graphics_params.h"
#include "fuzz/fuzz_target.h"
#include "game/scroll_text.h"
#include "platform/machine.h"

namespace fuzz {

void SetUp() {
  pc::StartMachine({.backend = "headless"});
  for (char*& slot : ScrollLines) slot = new char[kScrollSlotBytes];
}

void WriteSeeds(SeedWriter& seeds) { seeds.Add("scroll", GameFile(ScrollTextFileName)); }

void Run(const uint8_t* data, size_t size) {
  for (char* slot : ScrollLines) {
    slot[0] = ' ';
    slot[1] = '\0';
  }
  FILE* stream = ReadStream(data, size);
  std::vector<uint8_t> page(kPageBytes, 0);
  DrawTarget = page.data();
  size_t lines = 0;
  while (AdvanceScrollLines(stream) == 0) {
    FUZZ_EXPECT(++lines <= size);
    for (const char* slot : ScrollLines) FUZZ_EXPECT(strnlen(slot, kScrollSlotBytes) < size_t(kScrollSlotBytes));
    // Every line passes through every slot: drawing the slots at both ends
    // of the page, where lines are cut, at the first and the last place of
    // their way up a row, covers what the scroller draws of it.
    for (const int32_t offset : {0, -9}) {
      for (const int32_t i : {0, 1, kScrollSlotCount - 2, kScrollSlotCount - 1}) {
        const int32_t y = 10 * i + offset;
        if (y >= 0) DrawScrollLine(ScrollLines[i], y);
      }
    }
  }
  DrawTarget = nullptr;
  std::fclose(stream);
}

}  // namespace fuzz
