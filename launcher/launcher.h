// The sound launcher: finds a free software-interrupt vector from 60h to
// 66h, puts the sound kit's resident entry on it, runs one child program
// with its guard word, and afterwards shuts the kit down, removes the kit's
// timer hook and gives the vector back.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The first vector from 60h to 66h that is null or whose handler begins
// with IRET (CFh), or 0 when none is free.
uint16_t FindFreeVector();

// One build's child: a program file in the launcher's own folder and the
// guard word it gets as its only argument.
struct ChildCommand {
  const char* program;
  const char* guardWord;
  // Said instead of the usual message when the program is not there.
  const char* missingText = nullptr;
};

// Runs `childPath` with `guardWord` as its only argument: started directly
// (no shell, no search path), with the real-mode memory descriptor
// `memoryFd` handed down as KDZ_MEMORY_FD. Returns the child's exit status;
// 128 + the signal number when a signal ended it; 127 when it could not be
// started (a message on standard error says why: `missingText`, when given,
// for a program that is not there). While the child runs, SIGINT and SIGQUIT
// are ignored here and SIGTERM and SIGHUP are passed on to the child; the
// child gets SIGTERM should this process die before it.
int RunChild(const std::string& childPath, const char* guardWord, int memoryFd,
             const char* missingText = nullptr);

// The launcher's run on a running machine whose real-mode memory is the
// shared object `memoryFd`: find the vector, install the entry, run the
// child, clean up. `trace`, when given, hears each step's name as it runs
// ("install", "child", "shutdown", "stop-timer", "restore"). Returns 255
// when no vector is free, else the child's exit status.
int RunLauncher(const std::string& childPath, const char* guardWord, int memoryFd,
                const std::function<void(const char*)>& trace = nullptr, const char* missingText = nullptr);

// The whole program: the shared real-mode memory, the machine, RunLauncher
// with the child beside the launcher's own executable.
int LauncherMain(const ChildCommand& child);

// The folder of the running executable.
std::string LauncherFolder();
