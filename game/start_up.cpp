/*
 * Starts the game after two checks that can refuse: without the launcher's guard word, or without
 * enough probed memory, a boxed message is printed and 0 returned. Otherwise it derives the
 * picture archive's path from the program path and sets up the services, elements and engine. It
 * then enters the graphics mode, loads the palette, installs the page-flip callback suspended,
 * opens both archives, and runs the introduction and then the game.
 */
#include "game/start_up.h"

#include <cstdio>
#include <cstring>

#include "elements/characters/all_elements.h"
#include "engine/engine_start.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/pud_archive.h"
#include "engine/text_console.h"
#include "engine/timer.h"
#include "game/challenge_sequence.h"
#include "game/end_screens.h"
#include "game/game_flow_services.h"
#include "game/introduction.h"
#include "game/palettes.h"
#include "game/screen_archive.h"
#include "game/terminal_text.h"
#include "launcher/guard_words.h"
#include "platform/machine.h"
#include "platform/dos_file.h"

namespace {

void PrintBox(const char* message) {
  const std::string box = MessageBox(message);
  // The output is flushed so that the box appears before the program returns.
  std::fwrite(box.data(), 1, box.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

bool GuardWordAccepted(int argc, const char* const* argv) {
  // It needs the program name plus exactly one argument, compared case-sensitively.
  return argc == 2 && argv != nullptr && argv[1] != nullptr && std::strcmp(argv[1], kGameGuardWord) == 0;
}

std::string BuildImagePath(const char* programPath) {
  std::string path = programPath != nullptr ? programPath : "";
  // The cut falls after the last backslash or drive colon: "C:\GAMES\KDZ.EXE" gives
  // "C:\GAMES\image.pud", "A:KDZ.EXE" gives "A:image.pud", and a bare name gives "image.pud".
  const size_t cut = path.find_last_of("\\:");
  std::string place = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  return place + "image.pud";
}

std::string MessageBox(const char* message) {
  // The width is two more than the message, for its padding spaces, so the edges match the message
  // row: "Hi" gets edges 4 characters long.
  const size_t width = std::strlen(message) + 2;
  const std::string edge = RepeatCp437(0xC4, width);
  std::string box = "\n\n";
  AppendCp437(box, 0xDA);
  box += edge;
  AppendCp437(box, 0xBF);
  box += "\n";
  AppendCp437(box, 0xB3);
  box += std::string(" ") + message + " ";
  AppendCp437(box, 0xB3);
  box += "\n";
  AppendCp437(box, 0xC0);
  box += edge;
  AppendCp437(box, 0xD9);
  box += "\n\n\n";
  return box;
}

int GameMain(int argc, const char* const* argv) {
  if (!GuardWordAccepted(argc, argv)) {
    PrintBox("Please use GUNKS.EXE to start game!");
    return 0;
  }
  if (!pc::ProbeMemory(kMemoryProbeBytes)) {
    PrintBox("Bummer!  You need at least 5.5MB of 'free' RAM!");
    return 0;
  }
  const std::string imagePath = BuildImagePath(pc::ProgramPath());
  InstallGameFlowServices();
  RegisterAllElements();
  StartEngine();
  if (CheckVga() != 0) {
    Text::SetTextMode();
    Text::PutString("Wrong Video Adapter!", 0x1F, 0, 0);
  }
  EnterGraphicsMode();
  if (CheckMode13() != 0) {
    Text::SetTextMode();
    Text::PutString("Video mode not supported or error!", 0x1F, 0, 0);
  }
  LoadPalette(GamePalette);
  FlipTimerSlot = Timer::AddCallback(FlipPageCallback, 6);
  Timer::SuspendCallback(FlipTimerSlot);
  ImageArchiveFile = pc::DosOpen(imagePath.c_str(), "rb");
  // A missing archive ends the program through FatalError before the introduction runs.
  if (ImageArchiveFile == nullptr) FatalError("Unable to open image.pud!", -1);
  ScreenDataFile = pc::DosOpen("scrndata.pud", "rb");
  if (ScreenDataFile == nullptr) FatalError("Unable to open scrndata.pud!", -1);
  PlayIntro();
  RunGame();
  return 0;
}
