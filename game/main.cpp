// The game program: the machine it runs on, the static objects built before
// the game's own code and destroyed after it, and the game.
#include "data/game_title.h"
#include "engine/static_init.h"
#include "game/start_up.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  pc::MachineOptions options;
  options.program = true;
  options.title = GameTitle;
  pc::StartMachine(options);
  RunStaticInitialisers();
  const int code = GameMain(argc, argv);
  RunStaticFinalisers();
  return code;
}
