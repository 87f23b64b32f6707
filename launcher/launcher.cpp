#include "launcher/launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/audio_sink.h"
#include "platform/machine.h"
#include "platform/sound_kit_synth.h"
#include "platform/sound_kit_resident.h"

extern char** environ;

namespace {

constexpr int kFirstVector = 0x60;
constexpr int kLastVector = 0x66;
constexpr uint8_t kIret = 0xCF;

void Trace(const std::function<void(const char*)>& trace, const char* step) {
  if (trace) trace(step);
}

// The real-mode vectors through DOS (functions 35h and 25h).
uint32_t DosGetVector(int v) {
  pc::Regs r;
  r.set_ah(0x35);
  r.set_al(uint8_t(v));
  pc::Int86(0x21, r);
  return uint32_t(r.es) << 16 | r.bx();
}

void DosSetVector(int v, uint32_t handler) {
  pc::Regs r;
  r.set_ah(0x25);
  r.set_al(uint8_t(v));
  r.ds = uint16_t(handler >> 16);
  r.set_dx(uint16_t(handler));
  pc::Int86(0x21, r);
}

}  // namespace

uint16_t FindFreeVector() {
  for (int v = kFirstVector; v <= kLastVector; ++v) {
    const uint32_t handler = DosGetVector(v);
    if (handler == 0) return uint16_t(v);
    const uint32_t code = pc::SegOff(uint16_t(handler >> 16), uint16_t(handler));
    if (*pc::Linear(code) == kIret) return uint16_t(v);
  }
  return 0;
}

int RunChild(const std::string& childPath, const char* guardWord, int memoryFd) {
  // The child's environment: ours, with the memory descriptor set.
  std::string memory = "KDZ_MEMORY_FD=" + std::to_string(memoryFd);
  std::vector<char*> envp;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::strncmp(*e, "KDZ_MEMORY_FD=", 14) != 0) envp.push_back(*e);
  envp.push_back(memory.data());
  envp.push_back(nullptr);
  std::string program = childPath;
  std::string guard = guardWord;
  char* argv[] = {program.data(), guard.data(), nullptr};

  // Like system(): the launcher ignores the terminal's interrupt and quit
  // keys while it waits, so that it lives to clean up; the child gets them.
  struct sigaction ignore {}, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, envp.data());
  posix_spawnattr_destroy(&attr);
  int result = 127;
  if (rc != 0) {
    std::fprintf(stderr, "Cannot run %s: %s\n", program.c_str(), std::strerror(rc));
  } else {
    int status = 0;
    pid_t w;
    do {
      w = waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    if (w == pid) {
      if (WIFEXITED(status))
        result = WEXITSTATUS(status);
      else if (WIFSIGNALED(status))
        result = 128 + WTERMSIG(status);
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

int RunLauncher(const std::string& childPath, const char* guardWord, int memoryFd,
                const std::function<void(const char*)>& trace) {
  // A free vector, or nothing at all is done.
  const uint16_t vector = FindFreeVector();
  if (vector == 0) {
    std::printf("Unable to find unused interrupt vector!\n");
    std::fflush(stdout);
    return 255;
  }
  // Keep the old handler, point the vector at the kit's entry.
  const uint32_t previous = DosGetVector(vector);
  Trace(trace, "install");
  const uint32_t entry = pc::InstallSoundKitEntry();
  DosSetVector(vector, entry);
  // The child, whatever becomes of it.
  Trace(trace, "child");
  const int status = RunChild(childPath, guardWord, memoryFd);
  // Release what the child left behind, then the vector.
  Trace(trace, "shutdown");
  pc::SoundKitShutdown();
  Trace(trace, "stop-timer");
  pc::SoundKitStopTimer();
  Trace(trace, "restore");
  DosSetVector(vector, previous);
  pc::RemoveSoundKitEntry();
  return status;
}

std::string LauncherFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  std::string s(path);
  size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : s.substr(0, slash));
}

int LauncherMain(const ChildCommand& child) {
  // The SoundFont takes a while to load: it loads while the child starts,
  // so that the game's sound start-up is answered at once.
  if (pc::AudioSinkWanted()) pc::LoadSoundKitSynthInBackground(pc::kAudioSinkRate);
  const int fd = pc::CreateSharedMemory();
  if (fd < 0) {
    std::fprintf(stderr, "Cannot create the shared real-mode memory: %s\n", std::strerror(errno));
    return 255;
  }
  pc::MachineOptions options;
  options.backend = "headless";  // the launcher shows nothing itself
  options.sharedMemoryFd = fd;
  pc::StartMachine(options);
  const int status = RunLauncher(LauncherFolder() + "/" + child.program, child.guardWord, fd);
  pc::StopMachine();
  close(fd);
  return status;
}
