#include "launcher/launcher.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "launcher/guard_words.h"
#include "platform/audio_sink.h"
#include "platform/environment.h"
#include "platform/machine.h"
#include "platform/program_folder.h"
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

namespace {

// The running child, for the handler that passes the launcher's end
// signals on to it; 0 while there is none.
volatile sig_atomic_t g_child = 0;

void PassOnToChild(int signal) {
  const pid_t child = pid_t(g_child);
  if (child > 0) kill(child, signal);
}

// The sound capture could not be written: the run is ended as a request
// to end the launcher would end it.
void EndChildForTheCapture() { PassOnToChild(SIGTERM); }

// The launcher's signal dispositions while its child runs, and back.
class ChildSignals {
 public:
  ChildSignals() {
    // Like system(): the terminal's interrupt and quit keys reach the child
    // (same process group); the launcher ignores them, so that it lives to
    // clean up.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
    // A request to end the launcher (SIGTERM, or SIGHUP from a closing
    // terminal) is the child's to answer: it is passed on, and the launcher
    // waits for the child and cleans up as after any end.
    struct sigaction pass {};
    pass.sa_handler = PassOnToChild;
    sigemptyset(&pass.sa_mask);
    pass.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &pass, &oldTerm_);
    sigaction(SIGHUP, &pass, &oldHup_);
  }
  ~ChildSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGHUP, &oldHup_, nullptr);
  }

 private:
  struct sigaction oldInt_ {}, oldQuit_ {}, oldTerm_ {}, oldHup_ {};
};

}  // namespace

int RunChild(const std::string& childPath, const char* guardWord, int memoryFd, const char* missingText,
             const std::function<void()>& started) {
  // Everything the child needs is made before the fork: between fork and
  // exec the child may call only what is safe in a signal handler.
  std::string memory = "KDZ_MEMORY_FD=" + std::to_string(memoryFd);
  std::vector<char*> envp;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::strncmp(*e, "KDZ_MEMORY_FD=", 14) != 0) envp.push_back(*e);
  envp.push_back(memory.data());
  envp.push_back(nullptr);
  std::string program = childPath;
  std::string guard = guardWord;
  char* argv[] = {program.data(), guard.data(), nullptr};

  ChildSignals signals;
  // The passed-on signals wait until the child's id is known, so that none
  // arriving around the start is lost.
  sigset_t passed, oldMask;
  sigemptyset(&passed);
  sigaddset(&passed, SIGTERM);
  sigaddset(&passed, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &passed, &oldMask);
  // The child reports a failed exec through this pipe; a successful exec
  // closes it unwritten.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    std::fprintf(stderr, "Cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
  }
  const pid_t launcher = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaction(s, &defaults, nullptr);
    // A child whose launcher dies ends too, rather than play on unseen
    // under init; a launcher already gone by now counts as dying.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != launcher) _exit(127);
    sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    execve(program.c_str(), argv, envp.data());
    const int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  const int forkError = errno;
  if (pid > 0) g_child = pid;
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  close(report[1]);
  int result = 127;
  if (pid < 0) {
    std::fprintf(stderr, "Cannot run %s: %s\n", program.c_str(), std::strerror(forkError));
  } else {
    if (started) started();
    int execError = 0;
    ssize_t n;
    do {
      n = read(report[0], &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    if (n == ssize_t(sizeof execError)) {
      if (execError == ENOENT && missingText != nullptr) {
        std::fprintf(stderr, "%s\n", missingText);
      } else {
        std::fprintf(stderr, "Cannot run %s: %s\n", program.c_str(), std::strerror(execError));
      }
    }
    int status = 0;
    pid_t w;
    do {
      w = waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    if (w == pid && n != ssize_t(sizeof execError)) {
      if (WIFEXITED(status))
        result = WEXITSTATUS(status);
      else if (WIFSIGNALED(status))
        result = 128 + WTERMSIG(status);
    }
  }
  g_child = 0;
  close(report[0]);
  return result;
}

int RunLauncher(const std::string& childPath, const char* guardWord, int memoryFd,
                const std::function<void(const char*)>& trace, const char* missingText,
                const std::function<void()>& childStarted) {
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
  const int status = RunChild(childPath, guardWord, memoryFd, missingText, childStarted);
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

std::string LauncherFolder() { return pc::ProgramFolder(); }

int LauncherMain(const ChildCommand& child) {
  // The game's sound plays where its picture shows: on the sound device
  // when it opens its window by default.
  pc::SetSoundFollowsGameWindow(std::strcmp(child.guardWord, kGameGuardWord) == 0);
  // A capture that cannot be made is known before the child runs.
  if (!pc::CheckSoundCapture()) return pc::kBadEnvironmentExit;
  pc::SetSoundCaptureFailureHandler(EndChildForTheCapture);
  const int fd = pc::CreateSharedMemory();
  if (fd < 0) {
    std::fprintf(stderr, "Cannot create the shared real-mode memory: %s\n", std::strerror(errno));
    return 255;
  }
  pc::MachineOptions options;
  options.backend = "headless";  // the launcher shows nothing itself
  options.sharedMemoryFd = fd;
  pc::StartMachine(options);
  // The SoundFont takes a while to load: it loads while the child runs, so
  // that the game's sound start-up is answered at once. It starts only once
  // the child has: loading the synthesizer's libraries holds the dynamic
  // loader, which starting a thread (the kit's) waits for.
  auto loadSoundFont = [] {
    if (pc::AudioSinkWanted()) pc::LoadSoundKitSynthInBackground(pc::kAudioSinkRate);
  };
  const int status =
      RunLauncher(LauncherFolder() + "/" + child.program, child.guardWord, fd, nullptr, child.missingText, loadSoundFont);
  pc::StopMachine();
  close(fd);
  pc::ReleaseSoundCapture();
  // The capture's last header and close happen in the kit's shut-down,
  // after the child: a failure there counts too.
  return pc::SoundCaptureFailed() ? pc::kOutputFailedExit : status;
}
