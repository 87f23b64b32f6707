/*
 * Keeps the installed GameServices and falls back to a built-in minimal set while none is
 * installed or after null is installed.
 */
#include "engine/game_services.h"

#include <cstdio>
#include <cstdlib>

void MinimalServices::FatalError(const char* text, int32_t number) {
  // A number of -1 and a null text are each left out of the output.
  if (number != -1) std::printf("Error Number: %d\n", static_cast<int>(number));
  if (text != nullptr) std::printf("%s\n", text);
  std::fflush(stdout);
  std::exit(255);
}

void MinimalServices::ExitProgram(int32_t code) {
  // Flushing with a null stream flushes every open output stream before the exit.
  std::fflush(nullptr);
  std::exit(static_cast<int>(code));
}

namespace {

MinimalServices minimalServices;
GameServices* installed = nullptr;

}  // namespace

void SetGameServices(GameServices* services) { installed = services; }

// With nothing installed every call goes to the minimal set, whose FatalError still ends the
// program.
GameServices& Services() { return installed != nullptr ? *installed : minimalServices; }

void EngineFatalError(const char* text, int32_t number) {
  Services().FatalError(text, number);
  std::fflush(nullptr);
  // Should an installed FatalError return after all, _Exit ends the program at once with 255,
  // skipping the atexit handlers.
  std::_Exit(255);
}

void EngineExit(int32_t code) {
  Services().ExitProgram(code);
  std::fflush(nullptr);
  std::_Exit(static_cast<int>(code));
}

void PlaySoundEntry(int32_t effect) {
  const int32_t handle = Services().SoundHandle(effect);
  if (handle != -1) Services().PlayEffect(handle);
}
