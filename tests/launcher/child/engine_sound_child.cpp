// A stand-in for the game in the launcher's whole-program test, built from
// the game's own engine: it starts the engine (controls file, sound kit
// found through the vector, detected, initialised, levels, the kit's service
// on the timer), plays a challenge's song for a second, stops it, waits half
// a second, plays an effect, and stops the engine. The kit's service runs
// only through the engine's timer ticks.
//   exit 0: done; 10: no kit found; 11: sound not on after the start;
//   12: the effect did not load; 13: the kit gave no sound number;
//   14: wrong arguments.
#include <cstdlib>
#include <cstring>

#include "engine/controls_file.h"
#include "engine/engine_start.h"
#include "engine/sound_device.h"
#include "engine/static_init.h"
#include "launcher/guard_words.h"
#include "platform/machine.h"
#include "platform/sound_kit_abi.h"

namespace {

void WaitMachineTime(uint64_t ns) {
  const uint64_t end = pc::Now() + ns;
  while (pc::Now() < end) pc::Idle();
}

constexpr int kSong = 14;
constexpr int kEffect = 0;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], kGameGuardWord) != 0) return 14;
  pc::MachineOptions options;
  options.program = true;
  pc::StartMachine(options);
  RunStaticInitialisers();
  StartEngine();
  int result = 0;
  if (FindSoundKit() == 0) {
    result = 10;
  } else if (!MusicOn() || !EffectsOn()) {
    result = 11;
  } else {
    EngineSoundDevice->PlaySong(kSong);
    WaitMachineTime(1000000000ull);
    EngineSoundDevice->StopSong();
    WaitMachineTime(500000000ull);
    SoundTable[kEffect] = EngineSoundDevice->LoadEffect(kEffect);
    if (SoundTable[kEffect] < 0) {
      result = 12;
    } else {
      int32_t number = EngineSoundDevice->PlayEffect(SoundTable[kEffect]);
      if (number < 10) result = 13;
      WaitMachineTime(500000000ull);
    }
  }
  StopEngine();
  RunStaticFinalisers();
  pc::StopMachine();
  return result;
}
