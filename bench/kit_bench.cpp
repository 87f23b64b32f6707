// The sound kit: what a call from the game to the launcher's kit costs,
// what mixing costs per second of sound (16 voices busy and a song; eight
// of the data set's effects and its song), what starting an effect costs,
// and how loud the data set's songs come out.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound_device.h"
#include "engine/wave_file_support.h"
#include "game/challenge_tables.h"
#include "game/introduction.h"
#include "platform/machine.h"
#include "platform/sound_kit.h"
#include "platform/sound_kit_resident.h"
#include "tests/fixtures/sound_kit_images.h"
#include "tests/fixtures/sound_kit_start.h"

namespace {

using Op = pc::SoundKitFunctionTable;

// The kit held by another process sharing the real-mode memory, as under the
// launcher; this process calls it the way the game does: a call that is
// answered across (the version), and the tick of every timer interrupt,
// which is counted for the holder and not waited for.
void KitCall(benchmark::State& state, Op op) {
  const int fd = pc::CreateSharedMemory();
  int ready[2];
  if (fd < 0 || pipe(ready) != 0) {
    state.SkipWithError("no shared memory");
    return;
  }
  pid_t holder = fork();
  if (holder == 0) {
    pc::MachineOptions o;
    o.backend = "headless";
    o.sharedMemoryFd = fd;
    pc::StartMachine(o);
    pc::SetRealVector(0x60, pc::InstallSoundKitEntry());
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(1);
    for (;;) pause();
  }
  char c = 0;
  if (read(ready[0], &c, 1) != 1) {
    state.SkipWithError("the kit's holder did not start");
    return;
  }
  pc::MachineOptions o;
  o.backend = "headless";
  o.sharedMemoryFd = fd;
  pc::StartMachine(o);
  pc::ConnectSoundKitChannel();
  const uint16_t expected = op == Op::GetVersion ? pc::kSoundKitVersion : 0;
  for (auto _ : state) {
    pc::Regs r;
    r.eax = uint16_t(op);
    r.ebx = pc::kSoundKitGuard;
    pc::Int86(0x60, r);
    benchmark::DoNotOptimize(r.eax);
    if (r.ax() != expected || r.cflag != 0) {
      state.SkipWithError("no answer from the kit");
      break;
    }
  }
  pc::StopMachine();
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  close(fd);
}
void BM_KitCallRoundTrip(benchmark::State& state) { KitCall(state, Op::GetVersion); }
void BM_KitTickPosted(benchmark::State& state) { KitCall(state, Op::Tick); }
BENCHMARK(BM_KitCallRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitTickPosted)->Unit(benchmark::kMicrosecond);

// Output that goes nowhere but still has to be rendered.
struct DiscardSink final : pc::AudioSink {
  int SampleRate() const override { return pc::kAudioSinkRate; }
  void Write(const int16_t*, size_t) override {}
};

// The kit is started with its synthesizer loaded, so that what is timed is
// the mixing and the song, never the loading.
using kit_images::StartKit;

// One iteration: one second of sound (140 ticks) with 16 looping voices and
// a busy song through the synthesizer.
void BM_KitMixOneSecond(benchmark::State& state) {
  pc::StartMachine({});
  {
    pc::SoundKit kit([] { return std::make_unique<DiscardSink>(); });
    StartKit(kit);
    std::vector<int16_t> samples(8000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i * 37) % 2000 - 1000);
    auto wave = kit_images::Wave(samples, 11025);
    for (int v = 0; v < 16; ++v) kit.PlaySound(wave.data(), wave.size(), 0, 100, 0);
    using namespace kit_images;
    std::vector<Ev> events;
    for (int bar = 0; bar < 16; ++bar) {
      for (uint8_t ch = 0; ch < 4; ++ch) events.push_back(NoteOn(0, ch, uint8_t(48 + ch * 7 + bar % 5)));
      events.push_back({0, {0x99, 36, 100}});
      for (uint8_t ch = 0; ch < 4; ++ch) events.push_back(NoteOff(ch == 0 ? 48 : 0, ch, uint8_t(48 + ch * 7 + bar % 5)));
    }
    auto song = Song({Track(events)});
    kit.PlayMusic(song.data(), song.size(), 0);
    for (auto _ : state) {
      for (int t = 0; t < 140; ++t) kit.Tick();
    }
    state.counters["voices"] = kit.VoicesPlaying();
  }
  pc::StopMachine();
}
BENCHMARK(BM_KitMixOneSecond)->Unit(benchmark::kMillisecond);

// Item n of an archive of the built data set (the game folder beside this
// program) whose items lie back to back at `sizes`; empty when it is not built.
std::vector<uint8_t> BuiltItem(const char* archive, const int32_t* sizes, int n) {
  namespace fs = std::filesystem;
  const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
  std::ifstream in(self.parent_path() / "game" / archive, std::ios::binary);
  const std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)), {});
  size_t offset = 0;
  for (int i = 0; i < n; ++i) offset += size_t(sizes[i]);
  const size_t size = size_t(sizes[n]);
  if (all.size() < offset + size) return {};
  return std::vector<uint8_t>(all.begin() + long(offset), all.begin() + long(offset + size));
}
std::vector<uint8_t> BuiltSong(int n) { return BuiltItem("tunebox.pud", SongSizes, n); }
std::vector<uint8_t> BuiltEffect(int n) { return BuiltItem("pukhpukh.pud", EffectSizes, n); }
std::vector<uint8_t> BuiltTitleSong() { return BuiltSong(kTitleSong); }

// 6,271 note-ons all at the song's first tick and nothing after: a song of
// no length that the parser takes.
std::vector<uint8_t> FloodingSong() {
  using namespace kit_images;
  std::vector<Ev> events;
  for (int i = 0; i < 6271; ++i) events.push_back(NoteOn(0, uint8_t(i % 16), uint8_t(24 + i % 80)));
  return Song({Track(events)});
}

// Seconds of CPU-bound work for `ticks` kit ticks with `song` looping.
double TicksWithSong(const std::vector<uint8_t>& song, int ticks) {
  pc::SoundKit kit([] { return std::make_unique<DiscardSink>(); });
  StartKit(kit);
  kit.PlayMusic(song.data(), song.size(), 0);
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < ticks; ++t) kit.Tick();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One iteration: 4,000 ticks (28.6 s of sound) with the flooding song, and
// as many with the built data set's title song. Reported: both times and
// their ratio, which stays near 1 while no song can flood the synthesizer.
void BM_KitFloodingSongAgainstABuiltSong(benchmark::State& state) {
  const std::vector<uint8_t> built = BuiltTitleSong();
  if (built.empty()) {
    state.SkipWithError("the data set is not built");
    return;
  }
  const std::vector<uint8_t> flooding = FloodingSong();
  pc::StartMachine({});
  double builtSeconds = 0;
  double floodingSeconds = 0;
  for (auto _ : state) {
    builtSeconds += TicksWithSong(built, 4000);
    floodingSeconds += TicksWithSong(flooding, 4000);
  }
  pc::StopMachine();
  const double n = double(state.iterations());
  state.counters["built_s"] = builtSeconds / n;
  state.counters["flooding_s"] = floodingSeconds / n;
  state.counters["flooding_vs_built"] = floodingSeconds / builtSeconds;
}
BENCHMARK(BM_KitFloodingSongAgainstABuiltSong)->Unit(benchmark::kMillisecond)->Iterations(3);

// Output that keeps what a listener would measure: the peak, the samples
// at full scale, and the sum of squares.
struct MeasuringSink final : pc::AudioSink {
  int SampleRate() const override { return pc::kAudioSinkRate; }
  void Write(const int16_t* s, size_t frames) override {
    for (size_t i = 0; i < 2 * frames; ++i) {
      const int v = std::abs(int(s[i]));
      peak = std::max(peak, v);
      clipped += v >= 32767;
      squares += double(s[i]) * s[i];
    }
    samples += 2 * frames;
  }
  double PeakDb() const { return 20 * std::log10(std::max(peak, 1) / 32768.0); }
  double RmsDb() const { return 10 * std::log10(squares / double(std::max<size_t>(samples, 1)) / (32768.0 * 32768.0) + 1e-20); }
  int peak = 0;
  size_t clipped = 0;
  double squares = 0;
  size_t samples = 0;
};

// The songs a player hears: the presentation's, the title's and menus', and
// those of the five challenges.
std::vector<int> HeardSongs() {
  std::vector<int> songs = {kPresentsSong, kTitleSong};
  for (int32_t position = 0; position < ChallengesPerGame; ++position)
    songs.push_back(ChallengeAt(position).song & 0xFF);
  return songs;
}

// A kit started as StartKit does, at the levels a new player starts with,
// its output measured.
struct MeasuredKit {
  MeasuredKit() {
    StartKit(kit);
    const SoundDevice device;
    kit.SetLevel(Op::SetMasterLevel, uint16_t(device.MasterLevel));
    kit.SetLevel(Op::SetMusicLevel, uint16_t(device.MusicLevel));
    kit.SetLevel(Op::SetDigitizedLevel, uint16_t(device.EffectsLevel));
  }
  MeasuringSink* sink = nullptr;  // made by the kit's start
  pc::SoundKit kit{[this] {
    auto made = std::make_unique<MeasuringSink>();
    sink = made.get();
    return made;
  }};
};

// One iteration: one second of sound (140 ticks) of the data set at its
// default levels: the third challenge's song and eight effects of the
// game's (shots, impacts, a roar and a loop) all playing from the start.
// Reported with the peak and the samples at full scale a second.
void BM_KitMixEightEffectsAndMusic(benchmark::State& state) {
  const std::vector<uint8_t> song = BuiltSong(ChallengeAt(2).song & 0xFF);
  std::vector<std::vector<uint8_t>> effects;
  for (int n : {19, 20, 22, 24, 36, 39, 45, 52}) effects.push_back(BuiltEffect(n));
  if (song.empty() || effects.back().empty()) {
    state.SkipWithError("the data set is not built");
    return;
  }
  pc::StartMachine({});
  {
    MeasuredKit measured;
    pc::SoundKit& kit = measured.kit;
    kit.PlayMusic(song.data(), song.size(), 0);
    for (const auto& e : effects) kit.PlaySound(e.data(), e.size(), 0, 1000, 0);
    for (auto _ : state) {
      for (int t = 0; t < 140; ++t) kit.Tick();
    }
    state.counters["voices"] = kit.VoicesPlaying();
    state.counters["peak_dBFS"] = measured.sink->PeakDb();
    state.counters["clipped_per_s"] =
        benchmark::Counter(double(measured.sink->clipped), benchmark::Counter::kAvgIterations);
  }
  pc::StopMachine();
}
BENCHMARK(BM_KitMixEightEffectsAndMusic)->Unit(benchmark::kMillisecond);

// One iteration: each of the 53 effects of the data set played once, by a
// freshly started kit (what a voice costs to start, decoding included), or
// `again` by one that has played them all before (what it costs in play).
void PlayEveryEffect(benchmark::State& state, bool again) {
  std::vector<std::vector<uint8_t>> effects;
  for (int n = 0; n < kEffectCount; ++n) effects.push_back(BuiltEffect(n));
  if (effects.back().empty()) {
    state.SkipWithError("the data set is not built");
    return;
  }
  auto started = [] {
    auto kit = std::make_unique<pc::SoundKit>([] { return std::make_unique<DiscardSink>(); },
                                              [](int) { return nullptr; });
    StartKit(*kit);  // no synthesizer to wait for
    return kit;
  };
  auto playAll = [&effects](pc::SoundKit& kit) {
    for (const auto& e : effects) benchmark::DoNotOptimize(kit.PlaySound(e.data(), e.size(), 1, 65535, 0));
  };
  pc::StartMachine({});
  {
    auto warm = started();
    playAll(*warm);
    for (auto _ : state) {
      if (again) {
        playAll(*warm);
      } else {
        auto kit = started();
        playAll(*kit);
      }
    }
  }
  pc::StopMachine();
}
void BM_KitFirstPlayOfEveryEffect(benchmark::State& state) { PlayEveryEffect(state, false); }
void BM_KitPlayOfEveryEffectAgain(benchmark::State& state) { PlayEveryEffect(state, true); }
BENCHMARK(BM_KitFirstPlayOfEveryEffect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitPlayOfEveryEffectAgain)->Unit(benchmark::kMicrosecond);

// Not a timing: the loudness of every song a player hears, alone through
// the kit at the default levels over its first 30 seconds (RMS and peak in
// dB of full scale), and how far the loudest lies from the quietest.
void BM_KitSongLoudness(benchmark::State& state) {
  pc::StartMachine({});
  for (auto _ : state) {
    double lowest = 0, highest = -200;
    for (int n : HeardSongs()) {
      const std::vector<uint8_t> song = BuiltSong(n);
      if (song.empty()) {
        state.SkipWithError("the data set is not built");
        break;
      }
      MeasuredKit measured;
      measured.kit.PlayMusic(song.data(), song.size(), 0);
      for (int t = 0; t < 30 * 140; ++t) measured.kit.Tick();
      const double rms = measured.sink->RmsDb();
      state.counters["rms_dBFS_song_" + std::to_string(n)] = rms;
      state.counters["peak_dBFS_song_" + std::to_string(n)] = measured.sink->PeakDb();
      lowest = std::min(lowest, rms);
      highest = std::max(highest, rms);
    }
    state.counters["rms_spread_dB"] = highest - lowest;
  }
  pc::StopMachine();
}
BENCHMARK(BM_KitSongLoudness)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
