// Scripted input of the headless machine: reading a long script and
// delivering every event of it on the virtual clock. The cost must grow in
// proportion to the script's length (a soak or a long replay holds tens of
// thousands of events).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/script.h"
#include "platform/machine.h"

namespace {

// One pointer move per tick, and the tick of the last one.
std::string MouseScript(int64_t events, bool reversed) {
  std::string text;
  for (int64_t i = 0; i < events; ++i) {
    const int64_t tick = reversed ? events - i : i + 1;
    text += std::to_string(tick) + " mouse " + std::to_string(tick % 320) + " " + std::to_string(tick % 200) + "\n";
  }
  return text;
}

void RunMouseScript(benchmark::State& state, bool reversed) {
  const int64_t events = state.range(0);
  const std::string script = MouseScript(events, reversed);
  for (auto _ : state) {
    pc::StartMachine({});
    std::string error;
    if (!pc::headless::LoadScript(script, &error)) {
      state.SkipWithError(error.c_str());
      pc::StopMachine();
      break;
    }
    pc::headless::RunUntil(pc::headless::TickTime(uint64_t(events) + 1));
    pc::StopMachine();
  }
  state.SetItemsProcessed(state.iterations() * events);
}

// Events in the order of their ticks, as recorded scripts hold them.
void BM_MouseScriptInOrder(benchmark::State& state) { RunMouseScript(state, false); }
// The same events given last first: every one is added before those already queued.
void BM_MouseScriptReversed(benchmark::State& state) { RunMouseScript(state, true); }

BENCHMARK(BM_MouseScriptInOrder)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MouseScriptReversed)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
