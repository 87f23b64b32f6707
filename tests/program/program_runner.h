// Runs a built program headless on the virtual clock in a folder of its
// own, with an optional input script, and collects what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramOutcome {
  int code = -1;  // exit code; -1 when it did not end by itself
  std::string out;
  std::string err;
};

// A program started and not yet waited for.
struct StartedProgram {
  int pid = -1;  // -1 when it could not be started
  std::filesystem::path program, out, err;
};

// Starts `program` with `args` in `folder` (its current directory), with
// KDZ_SCRIPT set to `script` when that is not empty, and waits at most
// `seconds` of real time for it to end; a program still running then is
// killed and reported as a test failure. With `frames` given, the program
// writes its frame file there (KDZ_FRAMES).
ProgramOutcome RunProgramIn(const std::filesystem::path& folder, const std::filesystem::path& program,
                            const std::vector<std::string>& args, const std::filesystem::path& script,
                            int seconds, const std::filesystem::path& frames = {});

// The same in two steps, so that several programs can run at once: what
// each prints goes to "stdout<tag>.txt" and "stderr<tag>.txt" in `folder`.
StartedProgram StartProgramIn(const std::filesystem::path& folder, const std::filesystem::path& program,
                              const std::vector<std::string>& args, const std::filesystem::path& script,
                              const std::filesystem::path& frames = {}, const std::string& tag = "");
ProgramOutcome WaitForProgram(const StartedProgram& started, int seconds);
