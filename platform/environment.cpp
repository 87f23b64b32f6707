/*
 * Reads the machine layer's environment variables and ends the program on a value it cannot use. A
 * table gives each fixed-choice variable exactly two allowed values. EnvironmentChoice checks a
 * variable against that table, and EnvironmentFlag reads such a value as "1" or not.
 * CheckEnvironment runs the check for every table entry and for KDZ_SCALE, so a bad value is
 * refused there rather than when it is first read.
 */
#include "platform/environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace pc {
namespace {

// Exactly two values per variable: the loop in EnvironmentChoice and the list Refuse prints both
// rely on that count.
struct Choices {
  const char* name;
  const char* values[2];
};

// The variables whose values are a fixed set, as the README's table gives them.
constexpr Choices kChoices[] = {
    {"KDZ_BACKEND", {"sdl", "headless"}}, {"KDZ_CLOCK", {"virtual", "real"}}, {"KDZ_MOUSE", {"0", "1"}},
    {"KDZ_STICK", {"0", "1"}},            {"KDZ_FULLSCREEN", {"0", "1"}},
};

// Never returns, which is why EnvironmentChoice can end on this call without a return.
[[noreturn]] void Refuse(const char* name, const char* value, const char* values) {
  // The value as given, on the one line whatever it holds.
  std::string shown(value);
  // Control characters become '?', so "a\nb" prints as 'a?b' and the message stays on one line.
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  std::fprintf(stderr, "kdz: %s is '%s'; its values are %s\n", name, shown.c_str(), values);
  std::exit(kBadEnvironmentExit);
}

// A name that is not in the table gives nullptr, and its value then passes through unchecked.
const Choices* Find(const char* name) {
  for (const Choices& c : kChoices) {
    if (std::strcmp(c.name, name) == 0) return &c;
  }
  return nullptr;
}

// Gives 0 when the variable is unset, otherwise 1 to 16; "0", "17" or "4x" are refused.
int EnvironmentScale() {
  const char* v = EnvironmentValue("KDZ_SCALE");
  if (v == nullptr) return 0;
  const int scale = WindowScaleFromText(v);
  if (scale == 0) Refuse("KDZ_SCALE", v, "1 to 16");
  return scale;
}

}  // namespace

const char* EnvironmentValue(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != 0 ? v : nullptr;
}

const char* EnvironmentChoice(const char* name) {
  const char* v = EnvironmentValue(name);
  const Choices* choices = Find(name);
  // A variable that is unset, empty or not in the table is returned without any check.
  if (v == nullptr || choices == nullptr) return v;
  for (const char* allowed : choices->values) {
    if (std::strcmp(v, allowed) == 0) return v;
  }
  Refuse(name, v, (std::string(choices->values[0]) + ", " + choices->values[1]).c_str());
}

bool EnvironmentFlag(const char* name, bool unset) {
  const char* v = EnvironmentChoice(name);
  // Any set value other than "1" has already passed the check as "0", so it reads as false.
  return v == nullptr ? unset : std::strcmp(v, "1") == 0;
}

void CheckEnvironment() {
  // The returned values are dropped; only the refusal inside each check matters.
  for (const Choices& c : kChoices) EnvironmentChoice(c.name);
  EnvironmentScale();
}

}  // namespace pc
