#include "game/end_screens.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/order_screen.h"
#include "engine/mode13.h"
#include "engine/static_init.h"
#include "engine/text_console.h"
#include "engine/timer.h"
#include "game/terminal_text.h"
#include "platform/machine.h"

namespace {

constexpr uint8_t kRuleCharacter = 0xC4;
constexpr int kRuleLength = 79;

std::string Rule() { return RepeatCp437(kRuleCharacter, kRuleLength); }

}  // namespace

const char* FatalErrorText(const char* message, int32_t number) {
  static std::string text;
  text.clear();
  if (number != -1) text += "Error Number: " + std::to_string(number) + "\n";
  if (message != nullptr) text += std::string(message) + "\n";
  text += Rule() + "\n";
  text += "A major *ERROR* has occurred!\n";
  text += "Due to the nature of these errors, your computer may be unstable.\n";
  text += "We recommend that you reboot your computer.\n";
  text += Rule() + "\n\n\n\n\n\n";
  return text.c_str();
}

void FatalError(const char* message, int32_t number) {
  if (pc::MachineRunning()) {
    // BIOS video mode 02h: 80x25 text, screen cleared, cursor home.
    pc::Regs regs;
    regs.set_ax(0x0002);
    pc::Int86(0x10, regs);
    GraphicsMode = 0;
  }
  std::fputs(FatalErrorText(message, number), stdout);
  std::fflush(stdout);
  // The run time's abnormal end goes to the console device itself.
  std::fputs("ABNORMAL TERMINATION\r\n", stderr);
  std::fflush(stderr);
  // Nothing of the engine may run once the process starts to come down:
  // every timer callback stops and the keyboard interrupt is given back.
  if (pc::MachineRunning()) Timer::SuspendAll();
  RunStaticFinalisers();
  std::exit(255);
}

void ShowOrderScreen() {
  Text* console = new Text;
  std::string body;
  body.reserve(kTextColumns * kTextRows + 1);
  for (const char* row : OrderScreenRows) {
    std::string line(row);
    line.resize(kTextColumns, ' ');
    body += line;
  }
  console->PutString(body.c_str(), 7, 0, 0);
  console->PutString(OrderTitleFirstWord, 4, 44, 0);
  std::string rest = std::string(OrderTitleRest) + "?";
  console->PutString(rest.c_str(), 1, 49, 0);
  console->PutString(OrderPhoneNumber, 2, 32, 3);
  console->PutString("ORDER YOUR COPY OF SHAREWARE TODAY!", 4, 21, 19);
  console->PutString("ORDER.FRM...", 2, 37, 6);
  console->SetCursor(0, 22);
  delete console;
}
