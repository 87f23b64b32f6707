// A window whose X server goes away (it ended, or the desktop session did):
// the program ends, as Xlib ends it, rather than wait for an answer that
// never comes while it closes its window. Needs Xvfb (tests/fixtures/host_needs.h).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "tests/fixtures/host_needs.h"
#include "tests/fixtures/process_end.h"

namespace {

// Reads one line (up to the newline) from a pipe; empty when it closed.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

TEST(SdlDisplayLossTest, AProgramWhoseDisplayGoesAwayEnds) {
  if (!fixtures::OnPath("Xvfb")) LACKING_ON_HOST("Xvfb (Debian's xvfb)");
  // The display server tells its number on a pipe once it takes clients.
  int told[2];
  ASSERT_EQ(pipe(told), 0);
  const pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    close(told[0]);
    const std::string fd = std::to_string(told[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(told[1]);
  const std::string number = ReadLine(told[0]);
  close(told[0]);
  if (number.empty()) {
    waitpid(server, nullptr, 0);
    LACKING_ON_HOST("an Xvfb that starts (Debian's xvfb)");
  }

  // The program: its window on that display, then waiting on it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(ready[0]);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    pc::StartMachine({.backend = "sdl", .program = true});
    const bool window = std::strcmp(pc::BackendName(), "sdl") == 0;
    const char answer = window ? 'w' : 'h';
    if (write(ready[1], &answer, 1) != 1 || !window) _exit(2);
    for (;;) pc::Idle();
  }
  close(ready[1]);
  char answer = 0;
  const bool heard = read(ready[0], &answer, 1) == 1;
  close(ready[0]);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  if (!heard || answer != 'w') {
    fixtures::WaitForEnd(program, 30000);
    LACKING_ON_HOST("SDL's X11 video driver, for a window on Xvfb (Debian's libsdl2)");
  }

  const int status = fixtures::WaitForEnd(program, 60000);
  if (status == -1) {
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    FAIL() << "the program went on after its display went away";
  }
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
}

}  // namespace
