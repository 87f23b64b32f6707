/*
 * Starts a program as a child process with posix_spawn and collects what it printed. The child's
 * standard output and error go to files in its folder, it runs with that folder as its working
 * directory, and its environment is this process's own with the KDZ_ variables replaced.
 * StartProgramIn returns a StartedProgram holding the pid and the two file paths, and
 * WaitForProgram must be given it later to reap the child and read the files back. RunProgramIn
 * chains the two calls. A failed spawn leaves the pid at -1, which WaitForProgram turns into code
 * -1 with empty output.
 */
#include "tests/program/program_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

// The process environment, which ChildEnvironment filters into the child's envp.
extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The child's environment: ours without the machine layer's variables,
// then the headless backend on the virtual clock and the script.
std::vector<std::string> ChildEnvironment(const fs::path& script, const fs::path& frames) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // rfind with position 0 is a starts-with test, so every inherited KDZ_ variable is dropped and
    // cannot clash with the ones appended below.
    if (std::string(*e).rfind("KDZ_", 0) != 0) env.emplace_back(*e);
  }
  env.emplace_back("KDZ_BACKEND=headless");
  env.emplace_back("KDZ_CLOCK=virtual");
  // An empty path leaves the variable unset rather than set to an empty value.
  if (!script.empty()) env.emplace_back("KDZ_SCRIPT=" + script.string());
  if (!frames.empty()) env.emplace_back("KDZ_FRAMES=" + frames.string());
  return env;
}

}  // namespace

StartedProgram StartProgramIn(const fs::path& folder, const fs::path& program, const std::vector<std::string>& args,
                              const fs::path& script, const fs::path& frames, const std::string& tag) {
  StartedProgram started;
  started.program = program;
  // The tag keeps the files of programs sharing a folder apart: tag "-first" gives
  // stdout-first.txt, and the default empty tag gives stdout.txt.
  started.out = folder / ("stdout" + tag + ".txt");
  started.err = folder / ("stderr" + tag + ".txt");
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv and envp point into the strings of words and env, so those vectors must stay alive and
  // unresized until posix_spawn returns.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = ChildEnvironment(script, frames);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are opened in the child, and truncated so that output from an earlier run
  // in the same folder is not read back.
  posix_spawn_file_actions_addopen(&actions, 1, started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The program finds its archives and records file in its current directory.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  // argv[0] is both the file executed and the program's own first argument; posix_spawn does no
  // PATH search.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  // The file actions are released whether or not the spawn worked.
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // A nonfatal test failure; started goes back with pid still -1.
    ADD_FAILURE() << "cannot start " << program;
    return started;
  }
  started.pid = pid;
  return started;
}

ProgramOutcome WaitForProgram(const StartedProgram& started, int seconds) {
  ProgramOutcome run;
  if (started.pid < 0) return run;
  const pid_t pid = started.pid;
  int status = 0;
  bool ended = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // With WNOHANG, waitpid returns 0 while the child runs, so this polls every 20 ms until the
  // child is reaped or the deadline passes.
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      // SIGKILL followed by a blocking waitpid reaps the child, so none is left behind after a
      // timeout.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << started.program << " did not end within " << seconds << " s";
      ended = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The code is -1 after a timeout and also when the child died from a signal, since WIFEXITED is
  // then false.
  run.code = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The output is read even after a kill, so failure messages can show what the program printed.
  run.out = ReadText(started.out);
  run.err = ReadText(started.err);
  return run;
}

ProgramOutcome RunProgramIn(const fs::path& folder, const fs::path& program, const std::vector<std::string>& args,
                            const fs::path& script, int seconds, const fs::path& frames) {
  return WaitForProgram(StartProgramIn(folder, program, args, script, frames), seconds);
}
