// The game in its window, asked to end by a signal: the terminal's Ctrl+C
// (SIGINT to the whole job), SIGTERM or SIGHUP to gunks or to kdz. It ends
// cleanly, as when its window is closed, with 128 + the signal's number as
// its exit code, and gunks ends with the game's. Its window is on SDL's
// dummy video driver, so no display is needed; its sound, asked for on a
// sound device that is not there, is one line of the game's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/guard_words.h"
#include "tests/fixtures/process_end.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class EndSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("end_signal_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* program : {"kdz", "gunks"}) fs::copy_file(fs::path(KDZ_BINARY_DIR) / program, dir_ / program);
    for (const auto& e : fs::directory_iterator(fs::path(KDZ_BINARY_DIR) / "game"))
      if (e.path().extension() == ".pud") fs::copy_file(e.path(), dir_ / e.path().filename());
    // Sound on: music and effects.
    std::ofstream(dir_ / "dodooby") << "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts `args` in the game folder as a terminal starts a job: in a
  // process group of its own. Returns its id once the game has opened its
  // picture archive, that is, once its engine has started; -1 when it
  // could not be started or did not get that far.
  pid_t StartJob(std::vector<std::string> args) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v(*e);
      if (v.rfind("KDZ_", 0) == 0 || v.rfind("SDL_", 0) == 0 || v.rfind("AUDIODEV=", 0) == 0) continue;
      env.push_back(v);
    }
    env.emplace_back("SDL_VIDEODRIVER=dummy");
    // A sound device that no host has.
    env.emplace_back("SDL_AUDIODRIVER=alsa");
    env.emplace_back("AUDIODEV=kdz-no-such-device");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const int opened = inotify_init1(IN_CLOEXEC);
    if (opened < 0 || inotify_add_watch(opened, dir_.c_str(), IN_OPEN) < 0) return -1;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    const bool started = spawned == 0 && ArchiveOpened(opened);
    close(opened);
    if (spawned == 0 && !started) {
      kill(-pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    return started ? pid : -1;
  }

  std::string Stderr() const {
    std::ifstream in(dir_ / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;

 private:
  // Waits for the game to open "image.pud"; the bound only turns a game
  // that never gets there into a failure.
  static bool ArchiveOpened(int events) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      pollfd p{events, POLLIN, 0};
      if (poll(&p, 1, 60000) != 1) return false;
      const ssize_t n = read(events, buffer, sizeof buffer);
      if (n <= 0) return false;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len > 0 && std::strcmp(e->name, "image.pud") == 0) return true;
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
  }
};

TEST_F(EndSignalTest, TheGameEndsCleanlyWith128PlusTheSignalAndGunksPassesItOn) {
  const std::string soundLine = "kdz: no sound device found (";
  struct Case {
    const char* what;
    bool throughGunks;
    int signal;
    bool wholeJob;  // the terminal's signals reach every process of the job
  } cases[] = {
      {"Ctrl+C in the terminal of gunks", true, SIGINT, true},
      {"SIGTERM to gunks", true, SIGTERM, false},
      {"SIGHUP to gunks", true, SIGHUP, false},
      {"the terminal of gunks closed", true, SIGHUP, true},
      {"Ctrl+C in the terminal of kdz", false, SIGINT, true},
      {"SIGTERM to kdz", false, SIGTERM, false},
      {"SIGHUP to kdz", false, SIGHUP, false},
  };
  for (const Case& c : cases) {
    const pid_t job = c.throughGunks ? StartJob({(dir_ / "gunks").string()})
                                     : StartJob({(dir_ / "kdz").string(), kGameGuardWord});
    ASSERT_GT(job, 0) << c.what << ": the game did not start";
    ASSERT_EQ(kill(c.wholeJob ? -job : job, c.signal), 0) << c.what;
    const int status = fixtures::WaitForEnd(job, 60000);
    if (status == -1) {
      kill(-job, SIGKILL);
      waitpid(job, nullptr, 0);
      ADD_FAILURE() << c.what << ": the game went on";
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": ended by signal " << WTERMSIG(status) << ", not cleanly";
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << c.what;
    // The launcher's sound kit looked for the sound device; the game alone
    // plays silent without asking.
    const std::string err = Stderr();
    if (c.throughGunks) {
      EXPECT_EQ(err.rfind(soundLine, 0), 0u) << c.what << ": " << err;
      EXPECT_NE(err.find("); the game plays without sound\n"), std::string::npos) << c.what << ": " << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": one line: " << err;
    } else {
      EXPECT_EQ(err, "") << c.what;
    }
  }
}

}  // namespace
