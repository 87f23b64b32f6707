// The machine clock: events in time order, delivered at wait points.
#include <algorithm>
#include <chrono>

#include "platform/machine_state.h"

namespace pc {
namespace detail {

uint64_t HostNow() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

namespace {

uint64_t RetraceEnd() {
  const Machine& m = M();
  if (m.refresh == 0 || !RetraceEdgesDue()) return kNever;
  uint64_t end = RefreshStart(m.refresh - 1) + kRetraceNs;
  return end > m.now ? end : kNever;
}

uint64_t RefreshTime() { return RetraceEdgesDue() ? RefreshStart(M().refresh) : kNever; }

// Unwatched refreshes pass without an event of their own; the count of
// refreshes is kept up with the clock, so that a program that looks at the
// status port again finds the refresh of its time.
void CatchUpRefresh() {
  Machine& m = M();
  if (RetraceEdgesDue()) return;
  uint64_t k = uint64_t((unsigned __int128)m.now * 70 / kNsPerSecond);
  while (RefreshStart(k) <= m.now) ++k;
  if (k > m.refresh) m.refresh = k;
}

uint64_t ScriptTime() {
  const Machine& m = M();
  return m.backend ? m.backend->NextInputTime() : kNever;
}

// The first event, with the timer's next tick taken at `tick`.
uint64_t FirstEventTime(uint64_t tick) {
  uint64_t t = std::min({tick, RefreshTime(), RetraceEnd(), NextKeyTime(), ScriptTime()});
  return std::max(t, M().now);
}

// Real time: while the picture stands still, the timer's ticks gather and
// are taken together, one wake-up at most every kStillTickBatchNs instead
// of one for every tick. Nothing on the screen waits for them, the sound
// output takes the ticks in batches about that long anyway, other events
// keep their times and host input still ends the wait at once. A program
// that waits for a key on a still picture (a pause, a menu) then costs a
// fraction of play, whose picture changes every few ticks.
uint64_t RealTimeWake() {
  const Machine& m = M();
  uint64_t tick = NextTickTime();
  if (m.now - m.shown.time >= kStillPictureNs) tick = std::max(tick, m.lastWake + kStillTickBatchNs);
  return FirstEventTime(tick);
}

}  // namespace

uint64_t NextEventTime() { return FirstEventTime(NextTickTime()); }

// Runs every event due up to `target` in time order (ticks, scripted or
// host input, keyboard bytes, the refresh), then sets the clock to target.
// Handlers may wait and so re-enter this; the clock never goes back.
void AdvanceTo(uint64_t target) {
  Machine& m = M();
  if (!m.running) return;
  if (m.realTime && m.backend) {
    // Host input is fetched at most once a millisecond: port-polling loops
    // pass through here on every read.
    uint64_t host = HostNow();
    if (host - m.lastHostPoll >= kHostPollNs) {
      m.lastHostPoll = host;
      m.backend->Poll(m.now, Sink());
    }
  }
  for (;;) {
    uint64_t tick = NextTickTime();
    uint64_t script = ScriptTime();
    uint64_t key = NextKeyTime();
    uint64_t refresh = RefreshTime();
    uint64_t first = std::min({tick, script, key, refresh});
    if (first > target) break;
    m.now = std::max(m.now, first);
    if (tick == first) {
      ++m.pitCount;
      RaiseTick();
    } else if (script == first) {
      m.backend->Poll(m.now, Sink());
    } else if (key == first) {
      KeyByteDue();
    } else {
      ++m.refresh;
      PresentIfChanged();
    }
    Deliver();
    if (!m.running) return;
  }
  m.now = std::max(m.now, target);
  CatchUpRefresh();
}

// The virtual clock keeps every refresh, so that its timing never depends
// on what the program looks at; in real time the refresh and the end of
// its retrace wake the machine only while the program polls the status port.
bool RetraceEdgesDue() {
  const Machine& m = M();
  return !m.realTime || m.now < m.retraceWatchedUntil;
}

void WatchRetrace() {
  Machine& m = M();
  m.retraceWatchedUntil = m.now + kRetraceWatchNs;
}

// Real time: the host's time since the start. A machine that has fallen
// far behind (the process was stopped or starved) skips the gap instead of
// delivering every tick it missed in one burst.
uint64_t HostMachineTime() {
  Machine& m = M();
  uint64_t host = HostNow() - m.hostStart;
  if (host > m.now + kMaxLagNs) {
    m.hostStart += host - m.now - kMaxLagNs;
    host = m.now + kMaxLagNs;
  }
  return host;
}

void ChargeBusRead() {
  Machine& m = M();
  uint64_t target = m.now + kBusReadNs;
  if (m.realTime) target = std::max(target, HostMachineTime());
  AdvanceTo(target);
}

}  // namespace detail

void Idle() {
  detail::Machine& m = detail::M();
  if (!m.running) return;
  if (!m.realTime) {
    detail::AdvanceTo(detail::NextEventTime());
    return;
  }
  const uint64_t wake = detail::RealTimeWake();
  uint64_t host = detail::HostMachineTime();
  if (wake > host && m.backend) m.backend->Wait(wake - host);
  host = detail::HostMachineTime();
  m.lastWake = host;
  // Everything due by now, however late, and then whatever woke the wait,
  // as it is fetched: a key that ends a long wait comes after the ticks
  // that fell due before it.
  m.lastHostPoll = detail::HostNow();
  detail::AdvanceTo(std::max(m.now, host));
  m.lastHostPoll = 0;
  detail::AdvanceTo(m.now);
  if (m.running) detail::PresentIfChanged();
}

uint64_t Now() { return detail::M().now; }

}  // namespace pc
