#include "platform/sdl/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace pc {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

constexpr size_t kCount = std::size(kEndSignals);

volatile sig_atomic_t g_pending = 0;
volatile sig_atomic_t g_wakeWrite = -1;
struct sigaction g_earlier[kCount];

void OnEndSignal(int signal) {
  // The first decides: a terminal that closes sends SIGHUP to the game and
  // to its launcher, which passes its own on.
  if (g_pending != 0) return;
  g_pending = signal;
  const int saved = errno;
  const ssize_t written = write(g_wakeWrite, "", 1);
  (void)written;
  errno = saved;
}

}  // namespace

EndSignals::EndSignals() {
  g_pending = 0;
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  g_wakeWrite = wake_[1];
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kEndSignals) sigaddset(&action.sa_mask, s);
  // The program's other calls go on through the signal; the window's wait
  // is woken by the pipe.
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kCount; ++i) sigaction(kEndSignals[i], &action, &g_earlier[i]);
}

EndSignals::~EndSignals() {
  for (size_t i = 0; i < kCount; ++i) sigaction(kEndSignals[i], &g_earlier[i], nullptr);
  g_wakeWrite = -1;
  for (int fd : wake_) {
    if (fd >= 0) close(fd);
  }
}

int EndSignals::Pending() const { return g_pending; }

}  // namespace pc
