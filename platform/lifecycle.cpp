// Starting and stopping the machine, choosing its backend and clock, and
// the program's exit.
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console_output.h"
#include "platform/environment.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine_state.h"
#include "platform/real_mode_services.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sound_kit_resident.h"
#include "platform/text_screen.h"

namespace pc {
namespace detail {

Machine& M() {
  static Machine machine;
  return machine;
}

namespace {

bool g_exitHooked = false;

// The shared memory objects this process made (CreateSharedMemory), known
// by their file identity so that a copy of the descriptor still counts.
// A process that maps one of its own holds the kit; any other memory was
// handed down by a launcher.
struct CreatedMemory {
  pid_t creator;
  dev_t device;
  ino_t inode;
};
constexpr int kMaxCreatedMemory = 16;
CreatedMemory g_created[kMaxCreatedMemory];
int g_createdCount = 0;

void RememberCreated(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return;
  CreatedMemory entry{getpid(), st.st_dev, st.st_ino};
  for (int i = 0; i < g_createdCount; ++i) {
    if (g_created[i].device == st.st_dev && g_created[i].inode == st.st_ino) {
      g_created[i] = entry;
      return;
    }
  }
  // When full, the oldest record gives way.
  if (g_createdCount == kMaxCreatedMemory) {
    for (int i = 1; i < kMaxCreatedMemory; ++i) g_created[i - 1] = g_created[i];
    --g_createdCount;
  }
  g_created[g_createdCount++] = entry;
}

bool CreatedHere(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  const pid_t self = getpid();
  for (int i = 0; i < g_createdCount; ++i) {
    if (g_created[i].creator == self && g_created[i].device == st.st_dev && g_created[i].inode == st.st_ino) {
      return true;
    }
  }
  return false;
}

void AtExit() {
  if (M().running && M().program) StopMachine();
}

// Start-up date and time of day: a fixed day in virtual time, the host's
// local clock (like a PC's CMOS clock) in real time.
void SetStartDate(bool realTime) {
  Machine& m = M();
  if (!realTime) {
    m.year = 1994;
    m.month = 6;
    m.day = 1;
    SetBiosTicks(kTicksPerDay / 2);  // noon
    return;
  }
  time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  m.year = uint16_t(local.tm_year + 1900);
  m.month = uint8_t(local.tm_mon + 1);
  m.day = uint8_t(local.tm_mday);
  uint64_t seconds = uint64_t(local.tm_hour) * 3600 + uint64_t(local.tm_min) * 60 + uint64_t(local.tm_sec);
  SetBiosTicks(uint32_t(seconds * kPitHz / 65536));
}

}  // namespace
}  // namespace detail

void StartMachine(const MachineOptions& options) {
  using namespace detail;
  if (M().running) StopMachine();
  Machine& m = M();
  m = Machine{};

  bool fromEnvironment = options.backend == nullptr;
  // A value the README does not give ends the program here, before it runs.
  if (fromEnvironment) CheckEnvironment();
  const char* asked = options.backend ? options.backend : EnvironmentChoice("KDZ_BACKEND");
  // A player's run opens a window; a scripted run, a test or a launcher
  // runs headless.
  const bool scripted = fromEnvironment && EnvironmentValue("KDZ_SCRIPT");
  const bool player = options.program && !scripted;
  std::string backendName = asked ? asked : (player ? "sdl" : "headless");
  if (player && fromEnvironment && backendName == "headless") {
    // Asked to run without a window, the program would wait for ever for
    // input nobody can give.
    std::fprintf(stderr, "kdz: KDZ_BACKEND=headless runs without a window; set KDZ_SCRIPT to give it input\n");
    std::exit(kNoWindowExit);
  }
  std::string why;
  if (backendName == "sdl") {
    m.backend = MakeSdlBackend(options.title, &why);
  } else if (backendName != "headless") {
    why = "unknown backend '" + backendName + "'";
  }
  if (!m.backend && backendName != "headless") {
    // Nothing to show and nothing to play: a program without a window and
    // without a script would run on unseen, so it ends here.
    if (player) {
      std::fprintf(stderr, "kdz: no window can be opened (%s); set KDZ_SCRIPT to run without one\n", why.c_str());
      std::exit(kNoWindowExit);
    }
    std::fprintf(stderr, "kdz: %s, running headless\n", why.c_str());
  }
  if (!m.backend) m.backend = MakeHeadlessBackend(fromEnvironment ? HeadlessConfigFromEnvironment() : HeadlessConfig{});

  // A window that could not be opened still leaves a player's run on the
  // real-time clock.
  bool realTime = m.backend->PrefersRealTime() || backendName == "sdl";
  if (const char* clock = fromEnvironment ? EnvironmentChoice("KDZ_CLOCK") : nullptr) {
    realTime = std::strcmp(clock, "real") == 0;
  }
  if (options.realTime) realTime = true;
  m.realTime = realTime;
  m.program = options.program;

  int fd = options.sharedMemoryFd;
  if (fd < 0 && fromEnvironment && EnvironmentValue("KDZ_MEMORY_FD")) {
    char* end = nullptr;
    long v = std::strtol(EnvironmentValue("KDZ_MEMORY_FD"), &end, 10);
    if (end && *end == 0 && v >= 0 && v < 65536) fd = int(v);
  }
  bool shared = fd >= 0 && MapShared(fd);
  if (fd >= 0 && !shared) std::fprintf(stderr, "kdz: cannot map the shared real-mode memory, using private memory\n");
  m.sharedFd = shared ? fd : -1;
  InitMemory(shared);

  ResetPorts();
  ResetInterrupts();
  ResetBios();
  SetStartDate(realTime);
  // Memory handed down by a launcher: calls to a kit it holds cross over
  // to it. The process that made the memory holds the kit itself and
  // answers its own entry, so it never forwards.
  if (shared && !CreatedHere(fd)) SetRealModeForwarder(ForwardSoundKitCall);
  m.mousePresent = m.backend->HasPointer();
  m.hostStart = HostNow();
  m.now = 0;
  m.running = true;
  if (m.program) AttachConsole();
  if (m.program && !g_exitHooked) {
    g_exitHooked = true;
    std::atexit(AtExit);
  }
}

void StopMachine() {
  using namespace detail;
  Machine& m = M();
  if (!m.running) return;
  Picture last = CurrentPicture();
  if (m.program) {
    // What the console printed onto the screen is on the terminal already.
    const bool printed = ScreenIsConsoleOutput(last.text);
    DetachConsole();
    const std::string text = last.text ? TextScreenToUtf8(last.text) : std::string();
    if (!printed) {
      std::fflush(stdout);
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fflush(stdout);
    }
    if (!text.empty()) m.backend->KeepTextScreen(last);
  }
  m.backend->Finish(last);
  m.running = false;
  m.backend.reset();
  ClearRealModeServices();
  ResetVectors();
  ReleaseMemory();
}

bool MachineRunning() { return detail::M().running; }

bool EnvironmentClockIsVirtual() {
  // A launcher asks for its child, which refuses a bad value itself.
  if (const char* clock = EnvironmentValue("KDZ_CLOCK")) return std::strcmp(clock, "real") != 0;
  // As StartMachine chooses for the program's own machine: the window's
  // backend runs in real time, the headless one on the virtual clock, and
  // without KDZ_BACKEND the program takes a window unless it has a script.
  if (const char* backend = EnvironmentValue("KDZ_BACKEND")) return std::strcmp(backend, "sdl") != 0;
  return EnvironmentValue("KDZ_SCRIPT") != nullptr;
}

const char* BackendName() {
  const detail::Machine& m = detail::M();
  return m.running && m.backend ? m.backend->Name() : "";
}

int CreateSharedMemory() {
  int fd = memfd_create("kdz-real-mode", 0);  // no close-on-exec: children inherit it
  if (fd < 0) return -1;
  if (ftruncate(fd, kMemorySize) != 0) {
    close(fd);
    return -1;
  }
  detail::RememberCreated(fd);
  return fd;
}

const char* ProgramPath() {
  static char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) n = 0;
  path[n] = 0;
  for (char* p = path; *p; ++p) {
    if (*p == '/') *p = '\\';
  }
  return path;
}

bool ProbeMemory(size_t bytes) {
  // The machine offers at most 1 GiB to a program; beyond that the answer
  // is no without asking the host.
  if (bytes > (size_t(1) << 30)) return false;
  void* p = std::malloc(bytes);
  if (!p) return false;
  std::free(p);
  return true;
}

}  // namespace pc
