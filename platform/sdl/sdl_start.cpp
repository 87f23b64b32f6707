#include "platform/sdl/sdl_start.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <wayland-client-core.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace pc {
namespace {

void DropSoundLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

void DropDisplayLibraryMessage(const char*, va_list) {}

// The video drivers SDL will try: the ones asked for, in order, or else
// those it has, less the offscreen and dummy drivers, whose windows nobody
// sees (the window takes them only when they are asked for).
std::vector<std::string> VideoDriversToTry() {
  std::vector<std::string> drivers;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) {
    std::istringstream list(asked);
    for (std::string name; std::getline(list, name, ',');)
      if (!name.empty()) drivers.push_back(name);
    return drivers;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name != "offscreen" && name != "dummy") drivers.push_back(name);
  }
  return drivers;
}

// libxcb writes a server's refusal straight to the standard error, with no
// hook to take it, so the look is taken by a child of ours whose standard
// error goes nowhere. The window opens before the program starts a thread.
bool XDisplayTakesUs() {
  const pid_t child = fork();
  if (child == 0) {
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    _exit(xcb_connection_has_error(connection) == 0 ? 0 : 1);
  }
  if (child < 0) return true;  // no look: SDL finds out itself
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool LeaveOutARefusingXDisplay(std::string* why) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return true;  // Xlib gives up quietly without one
  std::vector<std::string> drivers = VideoDriversToTry();
  const auto x11 = std::find_if(drivers.begin(), drivers.end(),
                                [](const std::string& d) { return SDL_strcasecmp(d.c_str(), "x11") == 0; });
  if (x11 == drivers.end() || XDisplayTakesUs()) return true;
  drivers.erase(x11);
  *why = std::string("the X display ") + display + " cannot be reached or refuses the connection";
  if (drivers.empty()) return false;
  std::string rest;
  for (const std::string& d : drivers) rest += (rest.empty() ? "" : ",") + d;
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, rest.c_str(), SDL_HINT_OVERRIDE);
  return true;
}

void PrepareSdlStart() {
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  // The libraries are linked in with SDL (or are the ones SDL loads by
  // name later), so the hooks set here are the ones SDL's calls meet.
  snd_lib_error_set_handler(DropSoundLibraryMessage);
  wl_log_set_handler_client(DropDisplayLibraryMessage);
}

}  // namespace pc
