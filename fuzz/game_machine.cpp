/*
 * Builds the machine that a game-page target runs on. The constructor brings up the headless
 * platform and the engine in the game's start-up order, and the destructor takes them down in
 * reverse. PrepareGameMachine writes the controls file once; key presses are queued on the
 * headless clock before a page starts waiting.
 */
#include "fuzz/game_machine.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/pud_archive.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "fuzz/fuzz_target.h"
#include "game/palettes.h"
#include "platform/headless/script.h"
#include "platform/machine.h"

namespace fuzz {

namespace {

// Music off (level 2), keyboard only, the default keys.
constexpr const char* kControls = "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1";
// Scan code of the space bar; setting bit 7 (0x80) makes it the release code.
constexpr uint8_t kSpace = 0x39;

}  // namespace

void PrepareGameMachine() {
  PutFile("dodooby", reinterpret_cast<const uint8_t*>(kControls), std::char_traits<char>::length(kControls));
}

GameMachine::GameMachine() {
  pc::StartMachine({.backend = "headless"});
  // As at the program's start: no key byte waiting, the key states as
  // they begin (an earlier input's last key would end the page's first wait).
  LastScanCode = -1;
  for (int32_t& state : KeyStates) state = 0;
  RunStaticInitialisers();
  StartEngine();
  EnterGraphicsMode();
  LoadPalette(GamePalette);
  // The flip callback is registered at 6 ticks and suspended at once, so no flip runs until it is
  // resumed.
  FlipTimerSlot = Timer::AddCallback(FlipPageCallback, 6);
  Timer::SuspendCallback(FlipTimerSlot);
  const std::string images = GameFolder() + "/image.pud";
  ImageArchiveFile = std::fopen(images.c_str(), "rb");
  if (ImageArchiveFile == nullptr) {
    std::perror(images.c_str());
    std::exit(1);
  }
}

GameMachine::~GameMachine() {
  StopEngine();
  FlipTimerSlot = -1;
  FreeImages();
  std::fclose(ImageArchiveFile);
  ImageArchiveFile = nullptr;
  RunStaticFinalisers();
  pc::StopMachine();
}

void GameMachine::PressSpaceIn(uint64_t ticks) {
  const uint64_t now = pc::Now();
  pc::headless::KeyByteAt(now + pc::headless::TickTime(ticks), kSpace);
  // Example: PressSpaceIn(100) queues the press at now plus 100 ticks and the release at now plus
  // 102.
  pc::headless::KeyByteAt(now + pc::headless::TickTime(ticks + 2), uint8_t(kSpace | 0x80));
}

void GameMachine::PressSpaceEvery(uint64_t first, uint64_t every, int32_t count) {
  // Presses come at first plus k times every: first 10, every 50 and count 3 give 10, 60 and 110
  // ticks.
  for (int32_t k = 0; k < count; ++k) PressSpaceIn(first + uint64_t(k) * every);
}

}  // namespace fuzz
