// gunks runs the game, sndsetup the setup program; the two builds differ in
// their child alone. Command-line arguments are ignored.
#include "launcher/guard_words.h"
#include "launcher/launcher.h"

int main() {
#if defined(LAUNCHER_RUNS_SETUP)
  // The setup program is not part of this system; say so, and where the
  // sound is switched instead, rather than only that it cannot be run.
  return LauncherMain({"setup", kSetupGuardWord,
                       "There is no setup program: sound is switched by the first number in the game "
                       "folder's file dodooby (see the README)."});
#else
  return LauncherMain({"kdz", kGameGuardWord});
#endif
}
