// The controls file "dodooby": whatever it holds, every value the game
// indexes a table or the key states with comes out inside its range.
#include "engine/controls_file.h"
#include "fuzz/fuzz_target.h"
#include "platform/file_save.h"

namespace fuzz {

namespace {

int NoFlush(int) { return 0; }

}  // namespace

// A damaged file is saved anew with the default line for every input: not
// flushed to the disk, which would only slow the run down.
void SetUp() {
  static pc::SaveCalls calls = pc::HostSaveCalls();
  calls.fsync = NoFlush;
  pc::UseSaveCalls(&calls);
}

void WriteSeeds(SeedWriter& seeds) {
  // The file is written by the game itself, not shipped: its default line
  // and the forms a player's settings take.
  seeds.Add("default", std::string(ControlsDefaultLine));
  seeds.Add("overrides", std::string("3 8 6 8 4 30 32 17 31 29 2 3 4 5 34 25 220 1 5\n"));
  seeds.Add("negative", std::string("-1 -2 -3 -4 -5 -6 -7 -8 -9 -10 -11 -12 -13 -14 -15 -16 -1 -1 -1"));
  seeds.Add("wide", std::string("2147483647 4294967295 99999999999 1 1 1 1 1 1 1 1 1 1 1 1 1 ffffffff 0 0"));
}

void Run(const uint8_t* data, size_t size) {
  PutFile(ControlsFile, data, size);
  ReadControlsFile();
  const ControlsValues& r = ControlsRecord;
  FUZZ_EXPECT(r.PortIndex >= 0 && r.PortIndex < 9);
  FUZZ_EXPECT(r.DmaIndex >= 0 && r.DmaIndex < 7);
  FUZZ_EXPECT(r.IrqIndex >= 0 && r.IrqIndex < 9);
  FUZZ_EXPECT(r.InputDevice >= 1 && r.InputDevice <= 4);
  for (const int32_t key : {r.KeyLeft, r.KeyRight, r.KeyUp, r.KeyDown, r.KeyFire, r.KeyWeapon1, r.KeyWeapon2,
                            r.KeyWeapon3, r.KeyWeapon4, r.KeyGiveUp, r.KeyPause}) {
    FUZZ_EXPECT(key >= 0 && key <= 255);
  }
  MusicOn();
  EffectsOn();
}

}  // namespace fuzz
