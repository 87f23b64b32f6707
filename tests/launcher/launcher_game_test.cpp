// The shipped pair: the real gunks runs the real kdz headless from a game
// folder. A script takes the game from its introduction through the player
// selection into the first challenge and out through the main menu's quit.
// The launcher's kit captures what the game played: run once with a card
// that has digitized sound and once with the FM-only card (388h), the two
// captures hold the same music, and differ exactly by the effects.
#include <gtest/gtest.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Ticks of 1/140 s; the capture renders 315 frames a tick.
constexpr int kFramesPerTick = 44100 / 140;
constexpr int kChallengeBegins = 4200;  // the key that begins the first attempt

const char kScript[] =
    "2000 press enter\n"  // the story
    "2400 press 1\n"      // player slot 1, a new name
    "2700 press a\n"
    "2720 press b\n"
    "2740 press enter\n"
    "3400 press up\n"     // main menu: NEW GAME
    "3420 press up\n"
    "3440 press enter\n"
    "4200 press enter\n"  // the challenge's title: begin
    "4600 down esc\n"     // leave the challenge
    "4620 up esc\n"
    "5100 press down\n"   // main menu: QUIT
    "5200 press down\n"
    "5300 press down\n"
    "5400 press enter\n"
    "5600 press y\n"
    "6000 press enter\n"
    "6400 press enter\n"
    "6800 press enter\n";

std::vector<int16_t> ReadCapture(const fs::path& wav) {
  std::ifstream in(wav, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) samples.push_back(int16_t(bytes[i] | (bytes[i + 1] << 8)));
  return samples;
}

class LauncherGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("launcher_game_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(GUNKS_PATH, dir_ / "gunks");
    fs::copy_file(KDZ_PROGRAM, dir_ / "kdz");
    for (const auto& e : fs::directory_iterator(fs::path(KDZ_BINARY_DIR) / "game"))
      if (e.path().extension() == ".pud") fs::copy_file(e.path(), dir_ / e.path().filename());
    std::ofstream(dir_ / "script.txt") << kScript;
    setenv("KDZ_BACKEND", "headless", 1);
    setenv("KDZ_SCRIPT", (dir_ / "script.txt").c_str(), 1);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    for (const char* v : {"KDZ_BACKEND", "KDZ_SCRIPT", "KDZ_AUDIO_WAV"}) unsetenv(v);
  }
  // Runs the game with the controls file's port index; returns the capture.
  std::vector<int16_t> Play(int portIndex, int* status) {
    std::ofstream(dir_ / "dodooby") << "2 " << portIndex << " 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1\n";
    fs::remove(dir_ / "hahork!.zup");
    fs::path wav = dir_ / ("capture" + std::to_string(portIndex) + ".wav");
    setenv("KDZ_AUDIO_WAV", wav.c_str(), 1);
    fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    std::string program = (dir_ / "gunks").string();
    char* argv[] = {program.data(), nullptr};
    pid_t pid;
    *status = -1;
    // The ordering screen the game prints at its end is not wanted here.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned == 0) {
      int s = 0;
      waitpid(pid, &s, 0);
      *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }
    fs::current_path(cwd);
    return ReadCapture(wav);
  }
  fs::path dir_;
};

TEST_F(LauncherGameTest, TheGameFindsTheKitAndTheCaptureHoldsItsSongsAndEffects) {
  int withEffects = -1, musicOnly = -1;
  std::vector<int16_t> a = Play(2, &withEffects);  // 220h
  std::vector<int16_t> b = Play(8, &musicOnly);    // 388h: music only
  ASSERT_EQ(withEffects, 0);
  ASSERT_EQ(musicOnly, 0);
  ASSERT_EQ(a.size(), b.size()) << "the same run on the virtual clock";
  ASSERT_GE(b.size(), size_t(2) * kFramesPerTick * 6000) << "the game ran to its quit";

  // The challenge's song from the first second of the attempt.
  int loud = 0;
  for (size_t i = size_t(2) * kFramesPerTick * (kChallengeBegins + 140); i < size_t(2) * kFramesPerTick * (kChallengeBegins + 280); ++i)
    loud += b[i] > 500 || b[i] < -500;
  EXPECT_GT(loud, 20000) << "of " << 2 * kFramesPerTick * 140 << " samples";

  // The effects: nothing differs before the first key, and the game's
  // clicks and sounds make the difference afterwards.
  size_t first = 0;
  while (first < a.size() && a[first] == b[first]) ++first;
  EXPECT_GE(first, size_t(2) * kFramesPerTick * 2000);
  size_t differing = 0;
  for (size_t i = first; i < a.size(); ++i) differing += a[i] != b[i];
  EXPECT_GT(differing, size_t(44100));
}

}  // namespace
