// The real kdz given the machine layer's variables with values it cannot
// use: it ends at once with one line on standard error and the README's
// exit code, before the game starts. Its folder holds no archives, so a
// run that does start ends at the fatal-error screen (exit code 255).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/guard_words.h"
#include "platform/environment.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "tests/fixtures/process_end.h"
#include "tests/program/program_runner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFatalErrorExit = 255;

using Outcome = ProgramOutcome;  // code -1: it did not end by itself

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class KdzEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("kdz_environment_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(fs::path(KDZ_BINARY_DIR) / "kdz", dir_ / "kdz");
    script_ = dir_ / "script.txt";
    WriteScript("1000 close 7\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteScript(const std::string& text) { std::ofstream(script_) << text; }

  // Runs kdz with the guard word in its folder with our environment less
  // the machine layer's variables, plus `variables` (of two of a name, the
  // later counts). A run that does not
  // end within the bound is stopped and fails the test.
  Outcome Run(const std::vector<std::string>& variables) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("KDZ_", 0) != 0) env.emplace_back(*e);
    }
    for (const std::string& v : variables) {  // a later one of a name takes its place
      const std::string name = v.substr(0, v.find('=') + 1);
      std::erase_if(env, [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
      env.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = (dir_ / "kdz").string(), guard = kGameGuardWord;
    char* argv[] = {program.data(), guard.data(), nullptr};
    const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    Outcome run;
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start kdz";
      return run;
    }
    // A bound, not a measure: a run that waits on for ever fails here.
    int status = fixtures::WaitForEnd(pid, 120000);
    if (status == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "kdz did not end";
      status = -1;
    }
    run.code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
  }

  std::string Script() const { return "KDZ_SCRIPT=" + script_.string(); }

  fs::path dir_;
  fs::path script_;
};

size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// Each variable of the README's table with a value outside it, and values
// inside it (an empty value counts as unset) that let the run start.
TEST_F(KdzEnvironmentTest, AValueOutsideAVariablesTableEndsTheRunWithOneLineNamingIt) {
  struct Case {
    std::string variable;
    bool taken;
  } cases[] = {
      {"KDZ_BACKEND=window", false}, {"KDZ_BACKEND=Headless", false}, {"KDZ_CLOCK=REAL", false},
      {"KDZ_CLOCK=fast", false},     {"KDZ_MOUSE=yes", false},        {"KDZ_MOUSE=2", false},
      {"KDZ_STICK=2", false},        {"KDZ_STICK=on", false},         {"KDZ_SCALE=0", false},
      {"KDZ_SCALE=17", false},       {"KDZ_SCALE=3x", false},         {"KDZ_SCALE=abc", false},
      {"KDZ_SCALE= 3", false},       {"KDZ_SCALE=-2", false},         {"KDZ_FULLSCREEN=yes", false},
      {"KDZ_FULLSCREEN=2", false},
      {"KDZ_CLOCK=virtual", true},   {"KDZ_CLOCK=", true},            {"KDZ_MOUSE=0", true},
      {"KDZ_STICK=1", true},         {"KDZ_SCALE=16", true},          {"KDZ_SCALE=1", true},
      {"KDZ_FULLSCREEN=0", true},    {"KDZ_FULLSCREEN=1", true},      {"KDZ_BACKEND=", true},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> env = {"KDZ_BACKEND=headless", "KDZ_CLOCK=virtual", Script(), c.variable};
    const Outcome run = Run(env);
    const std::string name = c.variable.substr(0, c.variable.find('='));
    if (c.taken) {
      EXPECT_EQ(run.code, kFatalErrorExit) << c.variable << ": " << run.err;
      continue;
    }
    EXPECT_EQ(run.code, pc::kBadEnvironmentExit) << c.variable;
    EXPECT_EQ(Lines(run.err), 1u) << c.variable << ": " << run.err;
    EXPECT_EQ(run.err.rfind("kdz: " + name + " ", 0), 0u) << c.variable << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.variable << ": the game did not start";
  }
}

TEST_F(KdzEnvironmentTest, HeadlessWithoutAScriptSaysSoAndEndsWithThree) {
  const Outcome run = Run({"KDZ_BACKEND=headless"});
  EXPECT_EQ(run.code, pc::kNoWindowExit);
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find("KDZ_SCRIPT"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
}

// A script that is not a regular file is refused at once: a fifo is neither
// waited on nor read.
TEST_F(KdzEnvironmentTest, AScriptThatIsNotARegularFileEndsTheRunWithTwo) {
  const fs::path folder = dir_ / "folder", fifo = dir_ / "fifo", missing = dir_ / "missing.txt";
  fs::create_directories(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const fs::path& script : {folder, fifo, missing}) {
    const Outcome run = Run({"KDZ_BACKEND=headless", "KDZ_SCRIPT=" + script.string()});
    EXPECT_EQ(run.code, pc::headless::kBadScriptExit) << script;
    EXPECT_EQ(Lines(run.err), 1u) << script << ": " << run.err;
    EXPECT_NE(run.err.find(script.string()), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << script;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A script larger than any a run could play is refused before it is read:
// at once, whatever its size (sparse files of 17 MB and 2 GB take no room).
TEST_F(KdzEnvironmentTest, AScriptLargerThanItsBoundIsRefusedBeforeItIsRead) {
  for (const off_t size : {off_t(pc::headless::kScriptBytesMost) + 1, off_t(2) << 30}) {
    const fs::path script = dir_ / "huge.txt";
    fs::remove(script);
    { std::ofstream(script) << "1000 close 7\n"; }
    ASSERT_EQ(truncate(script.c_str(), size), 0);
    const Outcome run = Run({"KDZ_BACKEND=headless", "KDZ_SCRIPT=" + script.string()});
    EXPECT_EQ(run.code, pc::headless::kBadScriptExit) << size;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(std::to_string(size) + " bytes, larger than the 16777216 bytes a script may hold"),
              std::string::npos)
        << run.err;
  }
}

// A screenshot that cannot be saved ends the run as a frame file that
// cannot be written ends it: with one line naming it and the output
// failure code, never as a run that did what it was asked. Without the
// archives the program ends at once on its fatal-error screen, which the
// shots then take; with them, the shot comes while it runs.
TEST_F(KdzEnvironmentTest, AShotThatCannotBeWrittenEndsTheRunWithTheOutputFailureCode) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  for (const bool archives : {false, true}) {
    if (archives) {
      for (const auto& e : fs::directory_iterator(fs::path(KDZ_BINARY_DIR) / "game")) {
        if (e.path().extension() == ".pud") fs::copy_file(e.path(), dir_ / e.path().filename());
      }
    }
    for (const fs::path& shot : {dir_ / "no-such-folder" / "shot.png", dir_ / "fifo", fs::path("/dev/full")}) {
      SCOPED_TRACE(shot.string() + (archives ? ", while the game runs" : ", after its end"));
      WriteScript("100 shot " + shot.string() + "\n1000 close 7\n");
      const Outcome run = Run({"KDZ_BACKEND=headless", "KDZ_CLOCK=virtual", Script()});
      EXPECT_EQ(run.code, pc::kOutputFailedExit);
      EXPECT_NE(run.err.find("kdz: cannot write " + shot.string()), std::string::npos) << run.err;
      EXPECT_EQ(Lines(run.err), archives ? 1u : 2u) << run.err << "(the fatal error's line, then this one)";
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
}

TEST_F(KdzEnvironmentTest, AScriptValueOutsideItsRangeEndsTheRunWithTwo) {
  for (const char* line : {"5 mouse 320 0", "5 mouse -1 0", "5 mouse 0 200", "5 mouse 0 -1", "5 stick 0 1.5 0",
                           "5 stick 1 0 -1.5", "5 stick 0 nan 0", "5 press 0xe080"}) {
    WriteScript(std::string(line) + "\n1000 close 7\n");
    const Outcome run = Run({"KDZ_BACKEND=headless", "KDZ_CLOCK=virtual", Script()});
    EXPECT_EQ(run.code, pc::headless::kBadScriptExit) << line;
    EXPECT_NE(run.err.find("line 1"), std::string::npos) << line << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << line;
  }
  // The edges of the ranges are taken.
  WriteScript("5 mouse 319 199\n5 mouse 0 0\n5 stick 1 -1 1\n5 press 0xe048\n");
  EXPECT_EQ(Run({"KDZ_BACKEND=headless", "KDZ_CLOCK=virtual", Script()}).code, kFatalErrorExit);
}

TEST_F(KdzEnvironmentTest, AFrameFileThatCannotBeOpenedEndsTheRunWithTwoBeforeItStarts) {
  fs::create_directories(dir_ / "folder");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);  // nobody reads it
  for (const fs::path& frames : {dir_ / "folder", dir_ / "no-such-folder" / "frames.txt", dir_ / "fifo"}) {
    const Outcome run = Run({"KDZ_BACKEND=headless", "KDZ_CLOCK=virtual", Script(), "KDZ_FRAMES=" + frames.string()});
    EXPECT_EQ(run.code, pc::kBadEnvironmentExit) << frames;
    EXPECT_EQ(Lines(run.err), 1u) << frames << ": " << run.err;
    EXPECT_NE(run.err.find("KDZ_FRAMES"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << frames << ": the game did not start";
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
}

// /dev/full takes the file's opening and refuses every write.
TEST_F(KdzEnvironmentTest, AFrameFileWhoseWriteFailsEndsTheRunWithTheOutputFailureCode) {
  const Outcome run = Run({"KDZ_BACKEND=headless", "KDZ_CLOCK=virtual", Script(), "KDZ_FRAMES=/dev/full"});
  EXPECT_EQ(run.code, pc::kOutputFailedExit);
  EXPECT_EQ(Lines(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find("KDZ_FRAMES"), std::string::npos) << run.err;
}

}  // namespace
