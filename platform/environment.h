// The machine layer's environment variables (the README's table of them).
// A variable set to the empty string counts as not set. A value outside a
// variable's table ends the program at once: one line on standard error
// that names the variable and its values, and kBadEnvironmentExit.
#pragma once
#include <cstdlib>

namespace pc {

// Exit code of a program given a variable it cannot use (the same as for
// a script that cannot be used, headless::kBadScriptExit).
inline constexpr int kBadEnvironmentExit = 2;
// Exit code of a run whose output file (KDZ_FRAMES, KDZ_AUDIO_WAV) could
// not be written while it ran (sysexits' EX_IOERR).
inline constexpr int kOutputFailedExit = 74;

// The window's scale KDZ_SCALE: a whole number from 1 to 16, written in
// decimal digits alone; 0 for any other text. Inline: the window module
// reads it too, and links nothing of the machine.
inline int WindowScaleFromText(const char* text) {
  if (text == nullptr || *text < '0' || *text > '9') return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == 0 && value >= 1 && value <= 16 ? int(value) : 0;
}

// The value of a variable; nullptr when it is not set or empty.
const char* EnvironmentValue(const char* name);

// Checks every variable whose values are a fixed set (KDZ_BACKEND,
// KDZ_CLOCK, KDZ_MOUSE, KDZ_STICK, KDZ_SCALE, KDZ_FULLSCREEN); the first bad
// one ends the program.
void CheckEnvironment();

// KDZ_BACKEND ("sdl", "headless") and KDZ_CLOCK ("virtual", "real"): the
// value, or nullptr when not set. A bad value ends the program.
const char* EnvironmentChoice(const char* name);

// KDZ_MOUSE, KDZ_STICK, KDZ_FULLSCREEN ("0", "1"): `unset` when not set. A
// bad value ends the program.
bool EnvironmentFlag(const char* name, bool unset);

}  // namespace pc
