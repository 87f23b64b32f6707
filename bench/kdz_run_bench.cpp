// The whole program on the virtual clock: kdz headless plays one scripted
// attempt of a busy challenge (100 scenery actors, the heroine behind a
// wall, 20 creatures walking between walls, a finish pad and a survival
// clock), reached through the player selection and the main menu and left
// with Esc and the quit box. Each figure is a median of several runs of the
// child process (user + system CPU time, from the operating system):
//   frames_per_cpu_second  frames of play per CPU second: the run with
//                          10,100 frames of play less the same run with 100,
//                          so start-up, menus and the way out cancel out
//   startup_cpu_ms         start-up to the first picture: a run closed at
//                          the first tick
//   peak_memory_kb         peak resident memory of the long run
// WholeRun runs without output files; WholeRunWithFrameFile also writes the
// frame-hash file (KDZ_FRAMES) of every run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

constexpr int32_t kFrames = 10000;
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

struct Usage {
  double cpu = 0;
  long peakKb = 0;
};

// Runs kdz in `dir` with `script`; false when it could not run or failed.
bool RunKdz(const fs::path& dir, const fs::path& script, const fs::path& frames, Usage& usage) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("KDZ_", 0) != 0) env.emplace_back(*e);
  }
  env.emplace_back("KDZ_BACKEND=headless");
  env.emplace_back("KDZ_CLOCK=virtual");
  env.emplace_back("KDZ_SCRIPT=" + script.string());
  if (!frames.empty()) env.emplace_back("KDZ_FRAMES=" + frames.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = (dir / "kdz").string();
  std::string word = kGameGuardWord;
  char* argv[] = {program.data(), word.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage r{};
  wait4(pid, &status, 0, &r);
  usage.cpu = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
  usage.peakKb = r.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void WriteScript(const fs::path& path, int32_t frames) {
  std::ofstream s(path);
  s << "100 press 1\n200 press a\n300 press enter\n400 press up\n500 press up\n600 press enter\n";
  for (int t = 700; t < kPlayStart; t += 50) s << t << " press space\n";
  const int32_t end = kPlayStart + frames * kTicksPerFrame;
  s << end << " down esc\n" << end + 30 << " up esc\n";
  s << end + 600 << " press esc\n" << end + 700 << " press y\n" << end + 800 << " press space\n";
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

constexpr int32_t kShortFrames = 100;
constexpr int kRuns = 5;

void Run(benchmark::State& state, bool frameFile) {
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
  WriteScript(dir / "long.txt", kShortFrames + kFrames);
  WriteScript(dir / "short.txt", kShortFrames);
  std::ofstream(dir / "start.txt") << "1 close\n";
  const fs::path frames = frameFile ? dir / "frames.txt" : fs::path();

  std::vector<double> play, startup;
  long peakKb = 0;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      Usage start, shortRun, longRun;
      fs::remove(dir / "hahork!.zup");
      const bool ok = RunKdz(dir, dir / "start.txt", frames, start) &&
                      RunKdz(dir, dir / "short.txt", frames, shortRun) &&
                      RunKdz(dir, dir / "long.txt", frames, longRun);
      if (!ok) {
        state.SkipWithError("kdz did not end normally");
        break;
      }
      startup.push_back(start.cpu);
      play.push_back(longRun.cpu - shortRun.cpu);
      peakKb = std::max(peakKb, longRun.peakKb);
    }
  }
  const double playCpu = Median(play);
  state.counters["frames_per_cpu_second"] = playCpu > 0 ? kFrames / playCpu : 0;
  state.counters["startup_cpu_ms"] = Median(startup) * 1e3;
  state.counters["peak_memory_kb"] = double(peakKb);
  fs::remove_all(dir);
}

void WholeRun(benchmark::State& state) { Run(state, false); }
void WholeRunWithFrameFile(benchmark::State& state) { Run(state, true); }

BENCHMARK(WholeRun)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeRunWithFrameFile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
