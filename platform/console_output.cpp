// The program's standard output and standard error as the PC's console:
// what the program prints still reaches the host's streams at once, and
// while a text mode is set it is also written onto the text screen at the
// cursor, as DOS's console device puts it there. So the screens a program
// prints (a fatal error, a refusal) are on the text screen too, where a
// window shows them.
#include "platform/console_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/machine_state.h"
#include "platform/text_screen.h"

namespace pc::detail {
namespace {

// The host's streams the console stands in for, and the console's own.
FILE* g_hostStdout = nullptr;
FILE* g_hostStderr = nullptr;
FILE* g_consoleOut = nullptr;
FILE* g_consoleErr = nullptr;
// The text screen as the console last left it, and whether it is valid.
uint8_t g_consoleScreen[4000];
bool g_consoleScreenKept = false;
// A UTF-8 sequence cut between two writes.
char32_t g_pending = 0;
int g_pendingLeft = 0;

// Code page 437 for a Unicode code point; '?' for one the page lacks.
uint8_t ToCp437(char32_t u) {
  if (u < 0x80) return uint8_t(u);
  for (int c = 0x80; c < 0x100; ++c)
    if (Cp437ToUnicode(uint8_t(c)) == u) return uint8_t(c);
  return '?';
}

void PutOnScreen(uint8_t c) {
  Regs r;
  r.set_ah(0x0E);
  r.set_al(c);
  Int86(0x10, r);
}

// One byte of UTF-8 towards the screen; a newline is carriage return and
// line feed, as DOS's text-mode output makes it.
void Echo(uint8_t byte) {
  char32_t u;
  if (g_pendingLeft > 0 && (byte & 0xC0) == 0x80) {
    g_pending = g_pending << 6 | (byte & 0x3F);
    if (--g_pendingLeft > 0) return;
    u = g_pending;
  } else if (byte >= 0xF0) {
    g_pending = byte & 0x07;
    g_pendingLeft = 3;
    return;
  } else if (byte >= 0xE0) {
    g_pending = byte & 0x0F;
    g_pendingLeft = 2;
    return;
  } else if (byte >= 0xC0) {
    g_pending = byte & 0x1F;
    g_pendingLeft = 1;
    return;
  } else {
    g_pendingLeft = 0;
    u = byte;
  }
  if (u == '\n') PutOnScreen('\r');
  PutOnScreen(ToCp437(u));
}

// Writes to the host descriptor in `cookie`, then onto the screen.
ssize_t WriteConsole(void* cookie, const char* data, size_t size) {
  const int fd = int(reinterpret_cast<intptr_t>(cookie));
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  const Machine& m = M();
  if (m.running && m.videoMode != 0x13) {
    for (size_t i = 0; i < size; ++i) Echo(uint8_t(data[i]));
    std::memcpy(g_consoleScreen, Memory() + kTextMemory, sizeof g_consoleScreen);
    g_consoleScreenKept = true;
  }
  return ssize_t(size);
}

FILE* OpenConsole(int fd) {
  cookie_io_functions_t io{};
  io.write = WriteConsole;
  FILE* console = fopencookie(reinterpret_cast<void*>(intptr_t(fd)), "w", io);
  // Unbuffered: each piece lands on the screen in the mode it was printed in.
  if (console) setvbuf(console, nullptr, _IONBF, 0);
  return console;
}

}  // namespace

void AttachConsole() {
  if (g_consoleOut) return;
  FILE* out = OpenConsole(STDOUT_FILENO);
  FILE* err = OpenConsole(STDERR_FILENO);
  if (!out || !err) {
    if (out) std::fclose(out);
    if (err) std::fclose(err);
    return;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  g_hostStdout = stdout;
  g_hostStderr = stderr;
  g_consoleOut = out;
  g_consoleErr = err;
  stdout = out;
  stderr = err;
  g_consoleScreenKept = false;
  g_pendingLeft = 0;
}

void DetachConsole() {
  if (!g_consoleOut) return;
  stdout = g_hostStdout;
  stderr = g_hostStderr;
  std::fclose(g_consoleOut);
  std::fclose(g_consoleErr);
  g_consoleOut = g_consoleErr = nullptr;
}

bool ScreenIsConsoleOutput(const uint8_t* text) {
  return g_consoleScreenKept && text && std::memcmp(text, g_consoleScreen, sizeof g_consoleScreen) == 0;
}

}  // namespace pc::detail
