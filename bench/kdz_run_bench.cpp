// The whole program on the virtual clock: kdz headless plays one scripted
// attempt of a busy challenge (100 scenery actors, the heroine behind a
// wall, 20 creatures walking between walls, a finish pad and a survival
// clock) for 2,000 frames, reached through the player selection and the
// main menu and left with Esc and the quit box. Reported: frames per second
// of the child's CPU time (user + system, the menus and fades included) and
// its peak resident memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/element_type_table.h"
#include "launcher/guard_words.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_archive_builder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kFrames = 2000;
constexpr int32_t kTicksPerFrame = 6;
constexpr int32_t kPlayStart = 1200;

ScreenBuilder BusyScreen() {
  ScreenBuilder screen;
  for (int32_t i = 0; i < 100; ++i) screen.Scenery((i * 37) % 300, (i * 13) % 160, 100 + i % 50, 0, i % 10);
  screen.Object(kTypePela, 24, 126, 5, {0, 20, 10, 5, 5});
  screen.Object(62, 0, 118, 3, {}).Object(62, 60, 118, 3, {}).Object(62, 316, 118, 3, {});
  for (int32_t i = 0; i < 20; ++i) screen.Object(32, 80 + i * 11, 143, 5, {i % 2 + 1});
  screen.Object(18, 270, 145, 2, {});
  screen.Object(5, 150, 2, 6, {599, 22});
  return screen;
}

fs::path Kdz() {
  const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
  for (const fs::path& p : {self / "kdz", self.parent_path() / "kdz"}) {
    if (fs::exists(p)) return p;
  }
  return {};
}

void WholeRun(benchmark::State& state) {
  const fs::path kdz = Kdz();
  if (kdz.empty()) {
    state.SkipWithError("kdz is not built");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("kdz_run_bench_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(kdz, dir / "kdz");
  InitHeroineSlotCount();
  ImageArchiveBuilder::FromAnimationTable().WriteTo((dir / "image.pud").string());
  ScreenArchiveBuilder archive;
  archive.Screen(49, BusyScreen()).Screen(98, ScreenBuilder());
  archive.WriteTo((dir / "scrndata.pud").string());
  {
    std::ofstream s(dir / "script.txt");
    s << "100 press 1\n200 press a\n300 press enter\n400 press up\n500 press up\n600 press enter\n";
    for (int t = 700; t < kPlayStart; t += 50) s << t << " press space\n";
    const int32_t end = kPlayStart + kFrames * kTicksPerFrame;
    s << end << " down esc\n" << end + 30 << " up esc\n";
    s << end + 600 << " press esc\n" << end + 700 << " press y\n" << end + 800 << " press space\n";
  }
  setenv("KDZ_BACKEND", "headless", 1);
  setenv("KDZ_CLOCK", "virtual", 1);
  setenv("KDZ_SCRIPT", (dir / "script.txt").c_str(), 1);

  double cpu = 0;
  long peakKb = 0;
  for (auto _ : state) {
    std::string program = (dir / "kdz").string();
    std::string word = kGameGuardWord;
    char* argv[] = {program.data(), word.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("kdz could not be started");
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("kdz did not end normally");
      break;
    }
    cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    peakKb = usage.ru_maxrss;
  }
  state.counters["frames_per_cpu_second"] = cpu > 0 ? kFrames / cpu : 0;
  state.counters["peak_memory_kb"] = double(peakKb);
  fs::remove_all(dir);
}

BENCHMARK(WholeRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
