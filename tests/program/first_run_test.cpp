// What a new player meets first: the installer leaves a game folder whose
// game plays with sound, and the programs started by hand on a machine
// without a display say so and end, instead of running where nobody sees
// them. On a machine without a sound device the game says so in one line
// and plays on; Ctrl+C, SIGTERM and SIGHUP end the game in its window
// cleanly, with 128 + the signal's number, and gunks passes that on.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/controls_file.h"
#include "launcher/guard_words.h"
#include "platform/machine.h"
#include "tests/fixtures/process_end.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts `args` in `folder` with our environment minus the variables that
// begin with one of `dropped`, plus `extra`; its standard error goes to
// stderr.txt there. With `ownGroup` it runs in a process group of its own,
// as a terminal starts a job. Its id, or -1.
pid_t Start(const fs::path& folder, std::vector<std::string> args, const std::vector<std::string>& dropped,
            const std::vector<std::string>& extra, bool ownGroup = false) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v(*e);
    if (std::none_of(dropped.begin(), dropped.end(), [&](const std::string& d) { return v.rfind(d, 0) == 0; }))
      env.push_back(v);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return spawned == 0 ? pid : -1;
}

struct Outcome {
  int code = -1;
  std::string err;
};

// Runs `program` in `folder` with our environment minus the displays, the
// desktop session's runtime folder and the machine layer's variables, plus
// `extra`.
Outcome RunWithoutDisplay(const fs::path& folder, const fs::path& program, const std::vector<std::string>& args,
                          std::vector<std::string> extra) {
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), args.begin(), args.end());
  // A desktop's video drivers, with no desktop to reach.
  extra.insert(extra.begin(), "SDL_VIDEODRIVER=x11,wayland");
  const pid_t pid =
      Start(folder, words, {"KDZ_", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER="}, extra);
  Outcome run;
  if (pid < 0) return run;
  // Whatever the program does, it ends by itself: a run that goes on is
  // the fault under test, and the suite's time limit reports it.
  int status = 0;
  waitpid(pid, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadText(folder / "stderr.txt");
  return run;
}

class FirstRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("first_run_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* program : {"kdz", "gunks"}) fs::copy_file(fs::path(KDZ_BINARY_DIR) / program, dir_ / program);
    for (const auto& e : fs::directory_iterator(fs::path(KDZ_BINARY_DIR) / "game"))
      if (e.path().extension() == ".pud") fs::copy_file(e.path(), dir_ / e.path().filename());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FirstRunTest, WithoutADisplayOrAScriptTheProgramsSaySoInOneLineAndEnd) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    std::vector<std::string> env;
  } cases[] = {
      {"gunks", {}, {}},
      {"gunks", {"--help"}, {}},
      {"gunks", {}, {"KDZ_BACKEND=sdl"}},
      {"kdz", {}, {}},
      {"kdz", {}, {"WAYLAND_DISPLAY=kdz-none"}},  // a desktop session's display that is not there
  };
  for (const Case& c : cases) {
    const Outcome run = RunWithoutDisplay(dir_, dir_ / c.program, c.args, c.env);
    const std::string what = std::string(c.program) + (c.args.empty() ? "" : " " + c.args[0]) +
                             (c.env.empty() ? "" : " with " + c.env[0]);
    EXPECT_EQ(run.code, pc::kNoWindowExit) << what;
    EXPECT_EQ(run.err.rfind("kdz: no window can be opened", 0), 0u) << what << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": one line";
    EXPECT_FALSE(fs::exists(dir_ / "dodooby")) << what << ": the game did not start";
  }
}

// An X server on the loopback that refuses every client, as a server does
// that wants an authorization the client lacks: it answers the connection
// setup with a failure and its reason, which the X libraries print. It
// serves until it is destroyed; `display` names it.
class RefusingXServer {
 public:
  RefusingXServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(stop_, O_CLOEXEC) != 0)
      return;
    // Display n is reached at port 6000 + n.
    display = "127.0.0.1:" + std::to_string(int(ntohs(address.sin_port)) - 6000);
    server_ = std::thread([this] { Serve(); });
  }
  ~RefusingXServer() {
    if (server_.joinable()) {
      (void)!write(stop_[1], "x", 1);
      server_.join();
    }
    for (int fd : {listener_, stop_[0], stop_[1]})
      if (fd >= 0) close(fd);
  }
  std::string display;
  std::atomic<int> refused{0};

 private:
  static bool ReadAll(int fd, unsigned char* to, size_t n) {
    for (size_t got = 0; got < n;) {
      const ssize_t r = read(fd, to + got, n - got);
      if (r <= 0) return false;
      got += size_t(r);
    }
    return true;
  }
  void Serve() {
    for (;;) {
      pollfd p[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(p, 2, -1) < 0 || p[1].revents != 0) return;
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      // The setup request: byte order, then the lengths of the
      // authorization's name and data, each padded to four bytes.
      unsigned char head[12];
      if (ReadAll(client, head, sizeof head)) {
        const bool little = head[0] == 'l';
        auto word = [&](int at) { return little ? head[at] | head[at + 1] << 8 : head[at] << 8 | head[at + 1]; };
        std::vector<unsigned char> rest(size_t((word(6) + 3) / 4 * 4 + (word(8) + 3) / 4 * 4));
        if (ReadAll(client, rest.data(), rest.size())) {
          const std::string reason = "Authorization required, but no authorization protocol specified\n";
          const size_t padded = (reason.size() + 3) / 4 * 4;
          std::vector<unsigned char> reply(8 + padded, 0);
          reply[1] = static_cast<unsigned char>(reason.size());
          auto put = [&](int at, int v) {
            reply[size_t(at + (little ? 0 : 1))] = static_cast<unsigned char>(v & 0xFF);
            reply[size_t(at + (little ? 1 : 0))] = static_cast<unsigned char>(v >> 8);
          };
          put(2, 11);  // protocol 11.0
          put(6, int(padded / 4));
          std::copy(reason.begin(), reason.end(), reply.begin() + 8);
          if (write(client, reply.data(), reply.size()) == ssize_t(reply.size())) ++refused;
        }
      }
      close(client);
    }
  }
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::thread server_;
};

TEST_F(FirstRunTest, AnXDisplayThatRefusesTheGameIsOneLineOfItsOwn) {
  RefusingXServer server;
  ASSERT_FALSE(server.display.empty());
  for (const char* program : {"kdz", "gunks"}) {
    // The session bus's autolaunch goes through a display that is named;
    // a failed one leaks in libdbus, which the sanitizers would report.
    const Outcome run = RunWithoutDisplay(dir_, dir_ / program, {},
                                          {"DISPLAY=" + server.display, "DBUS_SESSION_BUS_ADDRESS=disabled:"});
    EXPECT_EQ(run.code, pc::kNoWindowExit) << program;
    EXPECT_EQ(run.err, "kdz: no window can be opened (the X display " + server.display +
                           " cannot be reached or refuses the connection); set KDZ_SCRIPT to run without one\n")
        << program;
  }
  EXPECT_GE(server.refused.load(), 2) << "the game asked the display";
}

TEST_F(FirstRunTest, AScriptRunsWithoutADisplay) {
  std::ofstream(dir_ / "script.txt") << "10 close 4\n";
  const Outcome run = RunWithoutDisplay(dir_, dir_ / "gunks", {}, {"KDZ_SCRIPT=" + (dir_ / "script.txt").string()});
  EXPECT_EQ(run.code, 4) << run.err;
  EXPECT_TRUE(fs::exists(dir_ / "dodooby")) << "the game started";
}

// Waits until "image.pud" is opened in the folder `events` watches: the
// game has started its engine and opens its archives. The bound only turns
// a game that never gets there into a failure.
bool PictureArchiveOpened(int events) {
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

// The game in its window, on SDL's dummy video driver (no display needed),
// with sound on and a sound device that no host has, asked to end by a
// signal once its engine runs.
TEST_F(FirstRunTest, ASignalEndsTheGameCleanlyWith128PlusItsNumberAndGunksPassesItOn) {
  std::ofstream(dir_ / "dodooby") << "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1";
  const std::vector<std::string> environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=alsa",
                                                "AUDIODEV=kdz-no-such-device"};
  struct Case {
    const char* what;
    bool throughGunks;
    int signal;
    bool wholeJob;  // the terminal's signals reach every process of its job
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
    const std::vector<std::string> args = c.throughGunks ? std::vector<std::string>{(dir_ / "gunks").string()}
                                                         : std::vector<std::string>{(dir_ / "kdz").string(), kGameGuardWord};
    const int events = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(inotify_add_watch(events, dir_.c_str(), IN_OPEN), 0);
    const pid_t job = Start(dir_, args, {"KDZ_", "SDL_", "AUDIODEV="}, environment, true);
    const bool running = job > 0 && PictureArchiveOpened(events);
    close(events);
    if (running) {
      EXPECT_EQ(kill(c.wholeJob ? -job : job, c.signal), 0) << c.what;
    }
    const int status = job > 0 ? fixtures::WaitForEnd(job, running ? 60000 : 0) : -1;
    if (status == -1) {
      if (job > 0) {
        kill(-job, SIGKILL);
        waitpid(job, nullptr, 0);
      }
      ADD_FAILURE() << c.what << (running ? ": the game went on" : ": the game did not start");
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": killed by signal " << WTERMSIG(status) << ", not ended cleanly";
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << c.what;
    // The launcher's sound kit looks for the sound device; the game alone
    // plays silent without asking.
    const std::string err = ReadText(dir_ / "stderr.txt");
    if (c.throughGunks) {
      EXPECT_EQ(err.rfind("kdz: no sound device found (", 0), 0u) << c.what << ": " << err;
      EXPECT_NE(err.find("); the game plays without sound\n"), std::string::npos) << c.what << ": " << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": one line: " << err;
    } else {
      EXPECT_EQ(err, "") << c.what;
    }
  }
}

// Runs scripts/install-game from the build folder into `gameDir`; its exit code.
int Install(const fs::path& gameDir) {
  std::string script = (fs::path(KDZ_SOURCE_DIR) / "scripts" / "install-game").string();
  std::string build = KDZ_BINARY_DIR, target = gameDir.string();
  char* argv[] = {script.data(), build.data(), target.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, script.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstallGameTest, AFolderWithoutControlsGetsSoundOnAndAnExistingFileIsKept) {
  const fs::path home = fs::path(::testing::TempDir()) / ("install_" + std::to_string(getpid()));
  fs::remove_all(home);
  const fs::path fresh = home / "fresh" / "kdz";  // its parents do not exist yet
  const fs::path own = home / "own";
  fs::create_directories(own);
  const std::string ownLine = "1 2 2 4 2 30 32 17 31 29 2 3 4 5 49 24 -1 -1 -1\n";
  std::ofstream(own / "dodooby") << ownLine;
  std::ofstream(own / "hahork!.zup") << "records";
  ASSERT_EQ(Install(fresh), 0);
  ASSERT_EQ(Install(own), 0);
  ASSERT_EQ(Install(fresh), 0) << "a second run";

  for (const fs::path& dir : {fresh, own}) {
    for (const char* file : {"kdz", "gunks", "image.pud", "scrndata.pud", "tunebox.pud", "pukhpukh.pud"})
      EXPECT_TRUE(fs::exists(dir / file)) << dir << " " << file;
  }
  // Only what differs from the build's is written again: a damaged archive
  // is refreshed, a program that is the build's already is left alone.
  std::ofstream(fresh / "image.pud") << "damaged";
  const fs::file_time_type stamp = fs::last_write_time(fresh / "kdz") - std::chrono::hours(1);
  fs::last_write_time(fresh / "kdz", stamp);
  ASSERT_EQ(Install(fresh), 0);
  EXPECT_EQ(ReadText(fresh / "image.pud"), ReadText(fs::path(KDZ_BINARY_DIR) / "game" / "image.pud"));
  EXPECT_EQ(fs::last_write_time(fresh / "kdz"), stamp);
  EXPECT_EQ(ReadText(own / "dodooby"), ownLine) << "never touched";
  EXPECT_EQ(ReadText(own / "hahork!.zup"), "records");
  // The game's default line with sound on, read as the game reads it.
  std::string soundOn = ControlsDefaultLine;
  soundOn[0] = '2';
  EXPECT_EQ(ReadText(fresh / "dodooby"), soundOn);
  const fs::path cwd = fs::current_path();
  fs::current_path(fresh);
  pc::StartMachine({});
  EXPECT_EQ(ReadControlsFile(), 1);
  EXPECT_TRUE(MusicOn());
  EXPECT_TRUE(EffectsOn());
  pc::StopMachine();
  fs::current_path(cwd);
  fs::remove_all(home);
}

}  // namespace
