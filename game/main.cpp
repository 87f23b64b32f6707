// The game program: the machine it runs on, the static objects built before
// the game's own code and destroyed after it, and the game.
#include "engine/static_init.h"
#include "game/start_up.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  pc::MachineOptions options;
  options.program = true;
  pc::StartMachine(options);
  RunStaticInitialisers();
  const int code = GameMain(argc, argv);
  RunStaticFinalisers();
  return code;
}
