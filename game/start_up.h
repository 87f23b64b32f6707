// The program's start-up: the launcher's guard word, the memory probe, the
// picture archive beside the program, the engine, the video checks, the
// palette, the suspended page-flip slot, the two archives and the
// introduction; then the game runs until its end.
#pragma once
#include <cstdint>
#include <string>

// The memory the game asks for before it starts.
constexpr size_t kMemoryProbeBytes = 2000000;

// True for exactly one argument equal to the launcher's guard word.
bool GuardWordAccepted(int argc, const char* const* argv);

// The picture archive's name beside a program path in DOS form: its drive
// and directory followed by "image.pud" (bare "image.pud" when the path has
// neither). Any length.
std::string BuildImagePath(const char* programPath);

// The boxed one-line message of the refusals, as printed.
std::string MessageBox(const char* message);

// The whole program after the static initialisers: its exit code.
int GameMain(int argc, const char* const* argv);
