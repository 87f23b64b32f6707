// What a new player meets first: the installer leaves a game folder whose
// game plays with sound, and the programs started by hand on a machine
// without a display say so and end, instead of running where nobody sees
// them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/controls_file.h"
#include "platform/machine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string err;
};

// Runs `program` in `folder` with our environment minus the display and the
// machine layer's variables, plus `extra`.
Outcome RunWithoutDisplay(const fs::path& folder, const fs::path& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v(*e);
    if (v.rfind("KDZ_", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        v.rfind("SDL_VIDEODRIVER=", 0) == 0)
      continue;
    env.push_back(v);
  }
  // A desktop's video driver, with no desktop to reach.
  env.emplace_back("SDL_VIDEODRIVER=x11");
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const fs::path err = folder / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const fs::path old = fs::current_path();
  fs::current_path(folder);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  fs::current_path(old);
  posix_spawn_file_actions_destroy(&actions);
  Outcome run;
  if (spawned != 0) return run;
  // Whatever the program does, it ends by itself: a run that goes on is
  // the fault under test, and the suite's time limit reports it.
  int status = 0;
  waitpid(pid, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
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

TEST_F(FirstRunTest, AScriptRunsWithoutADisplay) {
  std::ofstream(dir_ / "script.txt") << "10 close 4\n";
  const Outcome run = RunWithoutDisplay(dir_, dir_ / "gunks", {}, {"KDZ_SCRIPT=" + (dir_ / "script.txt").string()});
  EXPECT_EQ(run.code, 4) << run.err;
  EXPECT_TRUE(fs::exists(dir_ / "dodooby")) << "the game started";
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

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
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
