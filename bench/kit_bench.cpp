// The sound kit: what a call from the game to the launcher's kit costs, and
// what mixing costs per second of sound with all 16 voices busy and a song.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "platform/sound_kit.h"
#include "platform/sound_kit_resident.h"
#include "tests/fixtures/sound_kit_images.h"

namespace {

using Op = pc::SoundKitFunctionTable;

// The kit held by another process sharing the real-mode memory, as under the
// launcher; this process calls it the way the game does.
void BM_KitCallRoundTrip(benchmark::State& state) {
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
  for (auto _ : state) {
    pc::Regs r;
    r.eax = uint16_t(Op::GetVersion);
    r.ebx = pc::kSoundKitGuard;
    pc::Int86(0x60, r);
    benchmark::DoNotOptimize(r.eax);
    if (r.ax() != pc::kSoundKitVersion) {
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
BENCHMARK(BM_KitCallRoundTrip)->Unit(benchmark::kMicrosecond);

// Output that goes nowhere but still has to be rendered.
struct DiscardSink final : pc::AudioSink {
  int SampleRate() const override { return pc::kAudioSinkRate; }
  void Write(const int16_t*, size_t) override {}
};

// One iteration: one second of sound (140 ticks) with 16 looping voices and
// a busy song through the synthesizer.
void BM_KitMixOneSecond(benchmark::State& state) {
  pc::StartMachine({});
  {
    pc::SoundKit kit([] { return std::make_unique<DiscardSink>(); });
    pc::SoundKitHardwareRequest request{};
    request.port = 0x220;
    pc::SoundKitHardwareDescription d{};
    pc::SoundKitSettings s{};
    s.useMusic = 1;
    s.useDigitized = 8;
    s.maxSounds = 16;
    kit.Detect(request, d);
    kit.Init(d, s);
    kit.WaitForSynth();  // the SoundFont loads in the background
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

}  // namespace

BENCHMARK_MAIN();
