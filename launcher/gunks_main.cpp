// gunks runs the game, sndsetup the setup program; the two builds differ in
// their child alone. Command-line arguments are ignored.
#include "launcher/guard_words.h"
#include "launcher/launcher.h"

int main() {
#if defined(LAUNCHER_RUNS_SETUP)
  return LauncherMain({"setup", kSetupGuardWord});
#else
  return LauncherMain({"kdz", kGameGuardWord});
#endif
}
