// What the window module settles before SDL starts its video or its audio.
#pragma once

#include <string>

namespace pc {

// SDL installs no signal handlers of its own: the window ends the program
// on the signals that ask it to itself (platform/sdl/end_signals.h), which
// SDL would turn into a window close. And the host libraries SDL probes
// keep their own complaints off the terminal: without a sound card ALSA
// reports its failed configuration line by line, and without a desktop
// session libwayland-client reports the missing runtime folder; the
// machine says in one line of its own what it could not open. Each library
// is told through its own hook for its messages. Idempotent.
void PrepareSdlStart();

// Leaves the X11 video driver out of the ones SDL is to try when the X
// display the environment names will not take us (no authorization, say, or
// nothing there): Xlib prints the server's refusal to the terminal before
// SDL moves on, while a connection of our own, in a child, finds it out
// quietly. False, with `why` set, when no driver is left to try.
bool LeaveOutARefusingXDisplay(std::string* why);

}  // namespace pc
