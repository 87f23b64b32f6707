// The window backend (SDL2): the picture at the 4:3 shape of a VGA monitor,
// keyboard as set-1 scan codes, mouse, game controller or joystick on the
// game port. Real-time clock by default. Closing the window ends the
// program with exit code 0; SIGINT, SIGTERM and SIGHUP end it the same way,
// with 128 + the signal's number.
//
// Environment (read when the program lets the environment choose):
//   KDZ_FULLSCREEN  1: start in full screen (Alt+Enter toggles)
//   KDZ_SCALE       window size as a multiple of 320x240 (default: the
//                   largest that fits the desktop)
#pragma once
#include <memory>
#include <string>

#include "platform/backend.h"

namespace pc {

// A window backend titled `title` ("kdz" when null), or null when no
// display can be opened (`why`, when given, then says why in a few words).
std::unique_ptr<Backend> MakeSdlBackend(const char* title = nullptr, std::string* why = nullptr);

// Set-1 scan code of an SDL scancode: the make code, plus 0x100 when the
// key sends an E0 prefix; 0 for keys the PC keyboard does not have.
int SdlScancodeToSet1(int sdlScancode);

}  // namespace pc
