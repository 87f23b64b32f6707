// The built launchers as programs: each runs its own child from its own
// folder with its guard word, ignores its arguments and returns the child's
// exit status. A stand-in child takes the place of the game here.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/guard_words.h"
#include "platform/environment.h"
#include "tests/fixtures/process_end.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int Spawn(const std::string& program, std::vector<std::string> args) {
  std::vector<char*> argv;
  std::string p = program;
  argv.push_back(p.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, p.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LauncherProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("launcher_program_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(GUNKS_PATH, dir_ / "gunks");
    fs::copy_file(SNDSETUP_PATH, dir_ / "sndsetup");
    fs::copy_file(KIT_TEST_CHILD, dir_ / "kdz");
    fs::copy_file(KIT_TEST_CHILD, dir_ / "setup");
    unsetenv("KDZ_AUDIO_WAV");
    setenv("KDZ_BACKEND", "headless", 1);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    for (const char* v : {"KIT_CHILD_MODE", "KIT_CHILD_GUARD", "KDZ_AUDIO_WAV", "KDZ_BACKEND", "KDZ_SCRIPT", "KIT_CHILD_READY_FD",
                          "KIT_CHILD_GO_FD"})
      unsetenv(v);
  }
  fs::path dir_;
};

TEST_F(LauncherProgramTest, EachBuildRunsItsOwnChildWithItsGuardWord) {
  setenv("KIT_CHILD_MODE", "args", 1);
  setenv("KIT_CHILD_GUARD", kGameGuardWord, 1);
  EXPECT_EQ(Spawn(dir_ / "gunks", {}), 0);
  EXPECT_EQ(Spawn(dir_ / "gunks", {"extra", "words"}), 0) << "the launcher's own arguments change nothing";
  EXPECT_EQ(Spawn(dir_ / "sndsetup", {}), 9) << "sndsetup hands on its own word";
  setenv("KIT_CHILD_GUARD", kSetupGuardWord, 1);
  EXPECT_EQ(Spawn(dir_ / "sndsetup", {}), 0);
}

TEST_F(LauncherProgramTest, TheLauncherEndsWithTheChildsExitStatus) {
  setenv("KIT_CHILD_MODE", "exit:42", 1);
  EXPECT_EQ(Spawn(dir_ / "gunks", {}), 42);
  fs::remove(dir_ / "kdz");
  EXPECT_EQ(Spawn(dir_ / "gunks", {}), 127) << "no child beside it; no search elsewhere";
}

// gunks started with its child in the "wait" mode: the child tells its id
// once it runs and ends when told to; the pipes tell the test when.
class WaitingLauncher {
 public:
  explicit WaitingLauncher(const fs::path& gunks) {
    if (pipe(ready_) != 0 || pipe(go_) != 0) return;
    // The test's own ends stay here; the others go to the launcher and on
    // to its child.
    fcntl(ready_[0], F_SETFD, FD_CLOEXEC);
    fcntl(go_[1], F_SETFD, FD_CLOEXEC);
    setenv("KIT_CHILD_MODE", "wait", 1);
    setenv("KIT_CHILD_READY_FD", std::to_string(ready_[1]).c_str(), 1);
    setenv("KIT_CHILD_GO_FD", std::to_string(go_[0]).c_str(), 1);
    std::string program = gunks.string();
    char* argv[] = {program.data(), nullptr};
    if (posix_spawn(&launcher_, program.c_str(), nullptr, nullptr, argv, environ) != 0) launcher_ = -1;
    close(ready_[1]);
    close(go_[0]);
    for (const char* v : {"KIT_CHILD_READY_FD", "KIT_CHILD_GO_FD"}) unsetenv(v);
    // The child's id, written once it runs; the launcher is waiting for it by then.
    std::string line;
    char c;
    while (launcher_ > 0 && read(ready_[0], &c, 1) == 1 && c != '\n') line += c;
    child_ = line.empty() ? -1 : pid_t(std::atoi(line.c_str()));
  }
  ~WaitingLauncher() {
    close(ready_[0]);
    close(go_[1]);
  }
  pid_t launcher() const { return launcher_; }
  pid_t child() const { return child_; }
  void LetTheChildEnd() { ASSERT_EQ(write(go_[1], "g", 1), 1); }
  // The launcher's end: its exit status, or -1 when a signal ended it. Its
  // process descriptor turns readable when it ends; the bound only turns a
  // launcher that waits on for ever into a failure.
  int LauncherStatus() {
    int status = fixtures::WaitForEnd(launcher_, 60000);
    if (status == -1) {
      kill(launcher_, SIGKILL);
      if (child_ > 0) kill(child_, SIGKILL);
      waitpid(launcher_, &status, 0);
      return -2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Whether the child has ended: the ready pipe gives its end once the
  // child and the launcher, its only writers, are gone. The bound only
  // turns a child that lives on into a failure instead of a hang.
  bool ChildEnded() {
    pollfd p{ready_[0], POLLIN, 0};
    if (poll(&p, 1, 60000) != 1) return false;
    char c;
    return read(ready_[0], &c, 1) == 0;
  }

 private:
  int ready_[2] = {-1, -1};
  int go_[2] = {-1, -1};
  pid_t launcher_ = -1;
  pid_t child_ = -1;
};

TEST_F(LauncherProgramTest, AnInterruptForTheLauncherDoesNotStopItsCleanUp) {
  // Like a terminal's Ctrl+C reaching the launcher while the game runs: the
  // launcher waits on, so the kit is shut down and the vector given back.
  WaitingLauncher run(dir_ / "gunks");
  ASSERT_GT(run.child(), 0);
  ASSERT_EQ(kill(run.launcher(), SIGINT), 0);
  run.LetTheChildEnd();
  EXPECT_EQ(run.LauncherStatus(), 5) << "the child's own status";
}

TEST_F(LauncherProgramTest, AnEndSignalForTheLauncherIsPassedOnAndItEndsWithTheChildsStatus) {
  for (int signal : {SIGTERM, SIGHUP}) {
    WaitingLauncher run(dir_ / "gunks");
    ASSERT_GT(run.child(), 0);
    ASSERT_EQ(kill(run.launcher(), signal), 0);
    EXPECT_EQ(run.LauncherStatus(), 128 + signal) << strsignal(signal) << ": the child ended by it";
    EXPECT_TRUE(run.ChildEnded()) << strsignal(signal);
  }
}

TEST_F(LauncherProgramTest, AChildWhoseLauncherDiesEndsToo) {
  WaitingLauncher run(dir_ / "gunks");
  ASSERT_GT(run.child(), 0);
  ASSERT_EQ(kill(run.launcher(), SIGKILL), 0);
  EXPECT_EQ(run.LauncherStatus(), -1);
  EXPECT_TRUE(run.ChildEnded()) << "no game left playing under init";
}

TEST_F(LauncherProgramTest, SndsetupSaysThereIsNoSetupProgram) {
  fs::remove(dir_ / "setup");
  const fs::path err = dir_ / "stderr.txt";
  std::string program = (dir_ / "sndsetup").string();
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 127);
  std::ifstream in(err);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("There is no setup program"), std::string::npos) << text;
  EXPECT_NE(text.find("dodooby"), std::string::npos) << text;
  EXPECT_EQ(text.find("Cannot run"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line";
}

TEST_F(LauncherProgramTest, TheChildIsNotLookedUpOnThePath) {
  // A "kdz" on the search path and in the current folder is not the one beside the launcher.
  fs::remove(dir_ / "kdz");
  fs::path other = dir_ / "elsewhere";
  fs::create_directories(other);
  fs::copy_file(KIT_TEST_CHILD, other / "kdz");
  std::string path = other.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", path.c_str(), 1);
  fs::path cwd = fs::current_path();
  fs::current_path(other);
  setenv("KIT_CHILD_MODE", "exit:0", 1);
  int status = Spawn(dir_ / "gunks", {});
  fs::current_path(cwd);
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(status, 127);
}

TEST_F(LauncherProgramTest, TheChildsSoundIsCapturedByTheLaunchersKit) {
  fs::path wav = dir_ / "out.wav";
  setenv("KDZ_AUDIO_WAV", wav.c_str(), 1);
  setenv("KIT_CHILD_MODE", "play", 1);
  ASSERT_EQ(Spawn(dir_ / "gunks", {}), 0);
  std::ifstream in(wav, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  // 140 ticks of the child: one second at 44,100 frames.
  EXPECT_EQ(bytes.size() - 44, 44100u * 4);
  int loud = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    int16_t s = int16_t(bytes[i] | (bytes[i + 1] << 8));
    loud += s > 4000 || s < -4000;
  }
  EXPECT_GT(loud, 1000);
}

// A capture that cannot be opened ends the launcher before its child runs
// (the child would end with 42); one whose writes fail ends the run with
// the output failure code.
TEST_F(LauncherProgramTest, ASoundCaptureThatCannotBeWrittenEndsTheRun) {
  fs::create_directories(dir_ / "folder");
  setenv("KIT_CHILD_MODE", "exit:42", 1);
  for (const fs::path& wav : {dir_ / "folder", dir_ / "no-such-folder" / "out.wav"}) {
    setenv("KDZ_AUDIO_WAV", wav.c_str(), 1);
    EXPECT_EQ(Spawn(dir_ / "gunks", {}), pc::kBadEnvironmentExit) << wav;
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
  // A fifo, with a reader or without, cannot take the sizes the WAV header
  // gets last: refused at once, never waited on.
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("KDZ_AUDIO_WAV", fifo.c_str(), 1);
  EXPECT_EQ(Spawn(dir_ / "gunks", {}), pc::kBadEnvironmentExit) << "no reader";
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Spawn(dir_ / "gunks", {}), pc::kBadEnvironmentExit) << "a reader";
  char byte;
  EXPECT_LE(read(reader, &byte, 1), 0) << "nothing was written to it";
  close(reader);
  // Opening /dev/full succeeds; every write to it fails.
  setenv("KDZ_AUDIO_WAV", "/dev/full", 1);
  setenv("KIT_CHILD_MODE", "play", 1);
  EXPECT_EQ(Spawn(dir_ / "gunks", {}), pc::kOutputFailedExit);
  // A capture that can be made leaves no file behind when no sound is played.
  setenv("KDZ_AUDIO_WAV", (dir_ / "unused.wav").c_str(), 1);
  setenv("KIT_CHILD_MODE", "exit:42", 1);
  EXPECT_EQ(Spawn(dir_ / "gunks", {}), 42);
  EXPECT_FALSE(fs::exists(dir_ / "unused.wav"));
}

// Loud samples (either channel) in [from, to) seconds of a 44.1 kHz stereo capture.
int Loud(const std::vector<uint8_t>& wav, double from, double to, int threshold) {
  int n = 0;
  for (size_t f = size_t(from * 44100); f < size_t(to * 44100); ++f) {
    size_t at = 44 + f * 4;
    if (at + 4 > wav.size()) break;
    for (int c = 0; c < 2; ++c) {
      int16_t s = int16_t(wav[at + 2 * c] | (wav[at + 2 * c + 1] << 8));
      n += s > threshold || s < -threshold;
    }
  }
  return n;
}

TEST_F(LauncherProgramTest, TheGamesEngineFindsTheKitAndTheCaptureHoldsItsSongAndEffect) {
  fs::remove(dir_ / "kdz");
  fs::copy_file(ENGINE_SOUND_CHILD, dir_ / "kdz");
  const fs::path game = fs::path(KDZ_BINARY_DIR) / "game";
  for (const char* archive : {"pukhpukh.pud", "tunebox.pud"}) fs::copy_file(game / archive, dir_ / archive);
  // Sound on (2), port 220h: music and effects.
  std::ofstream(dir_ / "dodooby") << "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1\n";
  fs::path wav = dir_ / "out.wav";
  setenv("KDZ_AUDIO_WAV", wav.c_str(), 1);
  // Headless, the game's own machine runs on a script: one without events.
  std::ofstream(dir_ / "script.txt") << "# no input\n";
  setenv("KDZ_SCRIPT", (dir_ / "script.txt").c_str(), 1);
  fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  int status = Spawn(dir_ / "gunks", {});
  fs::current_path(cwd);
  ASSERT_EQ(status, 0);
  std::ifstream in(wav, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  // Two seconds of ticks from the engine's timer: the song's second, half a
  // second of quiet once it is stopped, the effect.
  EXPECT_NEAR(double(bytes.size() - 44) / 4 / 44100, 2.0, 0.05);
  EXPECT_GT(Loud(bytes, 0.1, 0.9, 2000), 2000) << "the song";
  EXPECT_EQ(Loud(bytes, 1.2, 1.45, 300), 0) << "nothing after the song stopped";
  EXPECT_GT(Loud(bytes, 1.5, 1.6, 2000), 200) << "the effect";
}

}  // namespace
