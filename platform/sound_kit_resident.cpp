#include "platform/sound_kit_resident.h"

#include <linux/futex.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/real_mode_services.h"

namespace pc {
namespace {

// The call channel, right after the entry's paragraph.
constexpr char kChannelMagic[8] = {'S', 'T', 'K', 'C', 'H', 'A', 'N', '2'};
// kWaiting: a request whose caller has stopped spinning and sleeps on the
// word, so the answer must wake it.
constexpr uint32_t kIdle = 0, kRequest = 1, kDone = 2, kWaiting = 3;
// The caller spins this long for the answer before it sleeps: most calls
// are answered well within it, and a sleep costs two system calls and a
// wake-up.
constexpr auto kSpinFor = std::chrono::microseconds(30);
constexpr auto kServeSpinFor = std::chrono::microseconds(10);
// While ticks come, the holder takes them this often, all it has been given
// since, one after the other: a wake-up for every tick would cost more than
// the tick. Music and effects come out that much later, well within what the
// sound device keeps queued.
constexpr long kTickBatchNs = 20000000;
// The stop wakes the holder, but one that was just going to sleep misses
// that wake-up: it sleeps this long at most.
constexpr long kStopCheckNs = 250000000;

// Ticks are posted rather than called across: the caller counts them in
// `posted` and answers them itself with `tickAnswer`, what the holder's kit
// answers a tick with as it stands (it changes only with calls that are
// answered across, which are taken after every tick posted before them).
struct Channel {
  char magic[8];
  uint32_t state;   // futex word: kIdle, kRequest, kDone
  uint32_t holder;  // process id of the program holding the kit
  uint32_t eax, ebx, ecx, edx, esi, edi;
  uint16_t ds, es;
  uint32_t cflag;
  uint32_t posted;      // ticks posted so far (wraps)
  uint32_t tickAnswer;  // AX of a tick
  uint32_t holderIdle;  // 1: the holder sleeps until a tick is posted
  uint32_t unused;
};
static_assert(sizeof(Channel) == 64);
constexpr size_t kEntryBytes = kSoundKitEntrySize + sizeof(Channel);

Channel* ChannelAt(uint32_t entryLinear) { return reinterpret_cast<Channel*>(Linear(entryLinear + kSoundKitEntrySize)); }

void FutexWait(uint32_t* word, uint32_t expected, long ns) {
  timespec ts{0, ns};
  syscall(SYS_futex, word, FUTEX_WAIT, expected, &ts, nullptr, 0);
}
void FutexWake(uint32_t* word) { syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// This process's id, asked of the system once per process (a forked child
// asks again).
pid_t g_pid = 0;
void ForgetPid() { g_pid = 0; }
pid_t ThisProcess() {
  static const bool hooked = pthread_atfork(nullptr, nullptr, ForgetPid) == 0;
  (void)hooked;
  if (g_pid == 0) g_pid = getpid();
  return g_pid;
}

void PutRegs(Channel& c, const Regs& r) {
  c.eax = r.eax, c.ebx = r.ebx, c.ecx = r.ecx, c.edx = r.edx, c.esi = r.esi, c.edi = r.edi;
  c.ds = r.ds, c.es = r.es, c.cflag = r.cflag;
}
void GetRegs(const Channel& c, Regs& r) {
  r.eax = c.eax, r.ebx = c.ebx, r.ecx = c.ecx, r.edx = c.edx, r.esi = c.esi, r.edi = c.edi;
  r.ds = c.ds, r.es = c.es, r.cflag = c.cflag;
}

// The holder's side: one thread answering the child's calls.
struct Service {
  uint32_t entry = 0;  // far address, 0 when not installed
  std::atomic<bool> stop{false};
  std::thread thread;
  std::mutex ticks;    // one taker of posted ticks at a time
  uint32_t taken = 0;  // posted ticks taken so far (wraps with `posted`)
  Channel* channel = nullptr;  // while installed; under `ticks`
};
Service g_service;

bool IsPostableTick(const Regs& r) {
  return r.eax == uint32_t(SoundKitFunctionTable::Tick) && r.bx() == kSoundKitGuard;
}

void PublishTickAnswer(Channel* c) {
  std::atomic_ref<uint32_t>(c->tickAnswer).store(ResidentSoundKit().initialised() ? 1 : 0,
                                                 std::memory_order_release);
}

// Runs the ticks posted and not yet taken, in order; true when there were any.
bool TakePostedTicks(Channel* c) {
  std::lock_guard<std::mutex> hold(g_service.ticks);
  const uint32_t posted = std::atomic_ref<uint32_t>(c->posted).load(std::memory_order_seq_cst);
  if (posted == g_service.taken) return false;
  for (; g_service.taken != posted; ++g_service.taken) {
    Regs regs;
    regs.eax = uint32_t(SoundKitFunctionTable::Tick);
    regs.ebx = kSoundKitGuard;
    SoundKitDispatcher(regs);
  }
  return true;
}

void Serve(uint32_t entryLinear) {
  Channel* c = ChannelAt(entryLinear);
  std::atomic_ref<uint32_t> state(c->state);
  std::atomic_ref<uint32_t> idle(c->holderIdle);
  bool ticking = false;
  while (!g_service.stop.load()) {
    uint32_t s = state.load(std::memory_order_acquire);
    // A sound output that asks for sound when it wants it takes the ticks
    // itself; this thread then wakes for calls only.
    const bool fed = ResidentSoundKit().OutputFeeds();
    if (s != kRequest && s != kWaiting && !fed) {
      if (TakePostedTicks(c)) ticking = true;
      s = state.load(std::memory_order_acquire);
    }
    if (s != kRequest && s != kWaiting) {
      if (fed) {
        FutexWait(&c->state, s, kStopCheckNs);
        continue;
      }
      if (ticking) {
        // Ticks are coming: the next ones are taken a batch later.
        ticking = false;
        FutexWait(&c->state, s, kTickBatchNs);
        continue;
      }
      // Nothing came in a whole batch: sleep until a tick or a call comes. The flag is set before the
      // last look at the count and the state, as a caller counts or asks
      // before it looks at the flag, so that one of the two always sees the
      // other; a caller that finds it set clears it before the wake-up, so
      // a wake-up that comes before the sleep is not lost.
      idle.store(1, std::memory_order_seq_cst);
      const uint32_t after = state.load(std::memory_order_seq_cst);
      if (after != kRequest && after != kWaiting &&
          std::atomic_ref<uint32_t>(c->posted).load(std::memory_order_seq_cst) == g_service.taken) {
        FutexWait(&c->holderIdle, 1, kStopCheckNs);
      }
      idle.store(0, std::memory_order_seq_cst);
      continue;
    }
    // A call: every tick posted before it first.
    TakePostedTicks(c);
    Regs regs;
    GetRegs(*c, regs);
    SoundKitDispatcher(regs);
    PutRegs(*c, regs);
    PublishTickAnswer(c);
    // A caller still spinning sees the answer without a wake-up.
    if (state.exchange(kDone, std::memory_order_acq_rel) == kWaiting) FutexWake(&c->state);
    // Calls come in bursts (the sounds of a frame): the next one is looked
    // for briefly before the thread sleeps.
    const auto spinUntil = std::chrono::steady_clock::now() + kServeSpinFor;
    s = state.load(std::memory_order_acquire);
    for (int spins = 0; s != kRequest && s != kWaiting && !g_service.stop.load(std::memory_order_relaxed); ++spins) {
      if ((spins & 63) == 63 && std::chrono::steady_clock::now() >= spinUntil) break;
      CpuRelax();
      s = state.load(std::memory_order_acquire);
    }
  }
  TakePostedTicks(c);
}

// Wakes a holder that sleeps for want of ticks and calls; true when it did.
bool WakeIdleHolder(Channel* c) {
  std::atomic_ref<uint32_t> idle(c->holderIdle);
  if (idle.load(std::memory_order_seq_cst) == 0 || idle.exchange(0, std::memory_order_seq_cst) == 0) return false;
  FutexWake(&c->holderIdle);
  return true;
}

// The sound output wants sound: the ticks posted so far, unless another
// thread is taking them or is inside the kit (it may be closing this very
// output), in which case they are taken later.
void FeedOutput() {
  std::unique_lock<std::mutex> hold(g_service.ticks, std::try_to_lock);
  if (!hold.owns_lock() || g_service.channel == nullptr) return;
  const uint32_t posted = std::atomic_ref<uint32_t>(g_service.channel->posted).load(std::memory_order_seq_cst);
  while (g_service.taken != posted && ResidentSoundKit().TryTick()) ++g_service.taken;
}

// The posted ticks not yet taken, before the holder calls its kit itself.
void TakeTicksBeforeDirectCall() {
  if (g_service.entry == 0 || !MachineRunning()) return;
  TakePostedTicks(ChannelAt(FarToLinear(g_service.entry)));
}

}  // namespace

SoundKit& ResidentSoundKit() {
  static SoundKit kit;
  return kit;
}

void SoundKitDispatcher(Regs& regs) { ResidentSoundKit().Call(regs); }
uint16_t SoundKitShutdown() {
  TakeTicksBeforeDirectCall();
  return ResidentSoundKit().Shutdown();
}
uint16_t SoundKitStopTimer() {
  TakeTicksBeforeDirectCall();
  return ResidentSoundKit().StopTimer();
}

uint32_t InstallSoundKitEntry() {
  if (!MachineRunning()) return 0;
  RemoveSoundKitEntry();
  const uint32_t far = FarPointer(kSoundKitEntrySegment, kSoundKitEntryOffset);
  const uint32_t linear = FarToLinear(far);
  uint8_t* entry = Linear(linear);
  std::memset(entry, 0, kEntryBytes);
  std::memcpy(entry, kSoundKitEntryCode, sizeof kSoundKitEntryCode);
  Channel* c = ChannelAt(linear);
  c->holder = uint32_t(getpid());
  std::atomic_ref<uint32_t>(c->state).store(kIdle, std::memory_order_release);
  PublishTickAnswer(c);
  {
    std::lock_guard<std::mutex> hold(g_service.ticks);
    g_service.taken = 0;
    g_service.channel = c;
  }
  ResidentSoundKit().SetOutputFeed(FeedOutput);
  std::memcpy(c->magic, kChannelMagic, sizeof kChannelMagic);
  RegisterRealModeService(far, SoundKitDispatcher);
  g_service.entry = far;
  g_service.stop = false;
  g_service.thread = std::thread(Serve, linear);
  return far;
}

void RemoveSoundKitEntry() {
  if (g_service.entry == 0) return;
  g_service.stop = true;
  const uint32_t linear = FarToLinear(g_service.entry);
  if (g_service.thread.joinable()) {
    FutexWake(&ChannelAt(linear)->state);
    FutexWake(&ChannelAt(linear)->holderIdle);
    g_service.thread.join();
  }
  {
    std::lock_guard<std::mutex> hold(g_service.ticks);
    g_service.channel = nullptr;
  }
  if (MachineRunning()) {
    UnregisterRealModeService(g_service.entry);
    std::memset(Linear(linear), 0, kEntryBytes);
  }
  g_service.entry = 0;
}

bool ForwardSoundKitCall(uint32_t segoff, Regs& regs) {
  const uint32_t linear = FarToLinear(segoff);
  if (linear + kEntryBytes > kMemorySize) return false;
  if (std::memcmp(Linear(linear), kSoundKitEntryCode, sizeof kSoundKitEntryCode) != 0) return false;
  Channel* c = ChannelAt(linear);
  if (std::memcmp(c->magic, kChannelMagic, sizeof kChannelMagic) != 0) return false;
  const pid_t holder = pid_t(c->holder);
  if (holder <= 0 || holder == ThisProcess()) return false;
  if (IsPostableTick(regs)) {
    // Answered here and counted for the holder, which takes it in order
    // before the next call; woken only when it sleeps for want of ticks.
    regs.set_ax(uint16_t(std::atomic_ref<uint32_t>(c->tickAnswer).load(std::memory_order_acquire)));
    regs.cflag = 0;
    std::atomic_ref<uint32_t>(c->posted).fetch_add(1, std::memory_order_seq_cst);
    WakeIdleHolder(c);
    return true;
  }
  // Under the launcher the holder is this program's parent: once it is not,
  // the launcher has gone (it may linger unreaped, still answering kill).
  // Whether it is our parent is asked once per holder, not on every call.
  static pid_t knownHolder = 0;
  static bool parentHolds = false;
  if (holder != knownHolder) {
    knownHolder = holder;
    parentHolds = getppid() == holder;
  }
  auto holderGone = [holder] {
    return (parentHolds && getppid() != holder) || (kill(holder, 0) != 0 && errno == ESRCH);
  };
  // An operation whose last call outlasted the spin (a tick that renders
  // a song) goes straight to sleep, but spins again now and then in case
  // it has become quick.
  static uint8_t slow[256] = {};
  static uint32_t calls = 0;
  const uint8_t op = uint8_t(regs.eax);
  const bool spin = slow[op] == 0 || (++calls & 15) == 0;
  std::atomic_ref<uint32_t> state(c->state);
  PutRegs(*c, regs);
  state.store(kRequest, std::memory_order_seq_cst);
  if (!WakeIdleHolder(c)) FutexWake(&c->state);
  if (spin) {
    const auto spinUntil = std::chrono::steady_clock::now() + kSpinFor;
    for (int spins = 0; state.load(std::memory_order_acquire) != kDone; ++spins) {
      CpuRelax();
      if ((spins & 63) == 63 && std::chrono::steady_clock::now() >= spinUntil) break;
    }
    slow[op] = state.load(std::memory_order_acquire) != kDone;
  }
  for (;;) {
    uint32_t expected = kRequest;
    // Tell the holder we sleep; if it answered meanwhile, there is no need.
    if (!state.compare_exchange_strong(expected, kWaiting, std::memory_order_acq_rel) && expected == kDone) break;
    FutexWait(&c->state, kWaiting, 100000000);  // 100 ms
    if (state.load(std::memory_order_acquire) == kDone) break;
    if (holderGone()) {
      // The holder is gone: the call fails like a refused one.
      state.store(kIdle, std::memory_order_release);
      regs.set_ax(0);
      regs.cflag = 1;
      return true;
    }
  }
  GetRegs(*c, regs);
  state.store(kIdle, std::memory_order_release);
  return true;
}

void ConnectSoundKitChannel() { SetRealModeForwarder(ForwardSoundKitCall); }

}  // namespace pc
