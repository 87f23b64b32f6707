// The sound launcher: the free-vector search, the refusal when none is
// free, and the run of a real child process that reaches the kit through the
// shared real-mode memory, with the clean-up after it whatever it did.
#include "launcher/launcher.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "launcher/guard_words.h"
#include "platform/machine.h"
#include "platform/sound_kit_resident.h"

namespace {

constexpr uint32_t kBusyCode = 0x7000;  // a handler that does something
constexpr uint32_t kIretCode = 0x7100;  // a handler that only returns

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fd_ = pc::CreateSharedMemory();
    ASSERT_GE(fd_, 0);
    pc::MachineOptions o;
    o.backend = "headless";
    o.sharedMemoryFd = fd_;
    pc::StartMachine(o);
    *pc::Linear(kBusyCode) = 0xFB;  // sti, then whatever follows
    *pc::Linear(kIretCode) = 0xCF;
    unsetenv("KDZ_AUDIO_WAV");
    unsetenv("KIT_CHILD_TICKS");
  }
  void TearDown() override {
    pc::StopMachine();
    close(fd_);
    unsetenv("KIT_CHILD_MODE");
    unsetenv("KDZ_AUDIO_WAV");
  }
  static void Vectors(std::initializer_list<uint32_t> handlers) {
    int v = 0x60;
    for (uint32_t h : handlers) pc::SetRealVector(v++, h);
  }
  static std::vector<uint8_t> VectorTable() { return std::vector<uint8_t>(pc::Linear(0), pc::Linear(0) + 0x400); }
  int Run(const char* mode, std::vector<std::string>* trace = nullptr, const std::string& child = KIT_TEST_CHILD) {
    setenv("KIT_CHILD_MODE", mode, 1);
    return RunLauncher(child, kGameGuardWord, fd_, [trace](const char* step) {
      if (trace) trace->push_back(step);
    });
  }
  int fd_ = -1;
};

constexpr uint32_t kBusy = kBusyCode >> 4 << 16;                 // 0700:0000
constexpr uint32_t kIret = (kIretCode >> 4) << 16;               // 0710:0000
constexpr uint32_t kBusyOffsetOnly = kBusyCode;                  // 0000:7000
constexpr uint32_t kIretOffsetOnly = kIretCode;                  // 0000:7100

// ---- FindFreeVector --------------------------------------------------------------

TEST_F(LauncherTest, FindFreeVectorTakesTheFirstNullOrIretVector) {
  struct Case {
    std::vector<uint32_t> handlers;  // 60h.. in order
    uint16_t expected;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, 0x60},
      {{kBusy, 0, 0, 0, 0, 0, 0}, 0x61},
      {{kBusy, kIret, 0, 0, 0, 0, 0}, 0x61},
      {{kBusy, kBusy, kBusy, kBusy, kBusy, kBusy, 0}, 0x66},
      {{kBusy, kBusy, kBusy, kBusy, kBusy, kBusy, kIret}, 0x66},
      // Segment 0 with an offset, or offset 0 with a segment: not null; free
      // only when the code there is an IRET.
      {{kBusyOffsetOnly, kBusy, kIretOffsetOnly, 0, 0, 0, 0}, 0x62},
      {{kBusyOffsetOnly, kIret, 0, 0, 0, 0, 0}, 0x61},
      {{kBusy, kBusy, kBusy, kBusy, kBusy, kBusy, kBusyOffsetOnly}, 0},
  };
  for (const Case& c : cases) {
    for (int v = 0; v < 7; ++v) pc::SetRealVector(0x60 + v, c.handlers[size_t(v)]);
    EXPECT_EQ(FindFreeVector(), c.expected) << "case expecting " << std::hex << c.expected;
  }
  // 67h is outside the range, even when free.
  Vectors({kBusy, kBusy, kBusy, kBusy, kBusy, kBusy, kBusy});
  pc::SetRealVector(0x67, 0);
  EXPECT_EQ(FindFreeVector(), 0);
}

// ---- No free vector ---------------------------------------------------------------

TEST_F(LauncherTest, NoFreeVectorPrintsTheMessageAndRunsNothing) {
  Vectors({kBusy, kBusy, kBusyOffsetOnly, kBusy, kBusy, kBusy, kBusy});
  auto before = VectorTable();
  std::vector<std::string> trace;
  testing::internal::CaptureStdout();
  int status = Run("exit:0", &trace);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 255);
  EXPECT_EQ(out, "Unable to find unused interrupt vector!\n");
  EXPECT_TRUE(trace.empty()) << "no step after the search";
  EXPECT_EQ(VectorTable(), before);
}

// ---- The run and its clean-up -----------------------------------------------------

TEST_F(LauncherTest, CleanUpRunsOnceInOrderWhateverTheChildDid) {
  struct Case {
    const char* mode;
    std::string child;
    int status;
  } cases[] = {
      {"exit:0", KIT_TEST_CHILD, 0},
      {"exit:3", KIT_TEST_CHILD, 3},
      {"kill", KIT_TEST_CHILD, 128 + SIGKILL},
      {"exit:0", std::string(KIT_TEST_CHILD) + ".missing", 127},
  };
  const std::vector<std::string> order = {"install", "child", "shutdown", "stop-timer", "restore"};
  for (const Case& c : cases) {
    Vectors({kBusy, kIret, 0, 0, 0, 0, 0});
    auto before = VectorTable();
    std::vector<std::string> trace;
    EXPECT_EQ(Run(c.mode, &trace, c.child), c.status) << c.mode;
    EXPECT_EQ(trace, order) << c.mode;
    EXPECT_EQ(pc::GetRealVector(0x61), kIret) << "back on the IRET handler";
    EXPECT_EQ(VectorTable(), before);
    EXPECT_FALSE(pc::ResidentSoundKit().initialised());
  }
}

TEST_F(LauncherTest, AnEndSignalGoesToTheChildAndTheCleanUpStillRunsInOrder) {
  const std::vector<std::string> order = {"install", "child", "shutdown", "stop-timer", "restore"};
  for (int signal : {SIGTERM, SIGHUP}) {
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    fcntl(go[1], F_SETFD, FD_CLOEXEC);
    setenv("KIT_CHILD_READY_FD", std::to_string(ready[1]).c_str(), 1);
    setenv("KIT_CHILD_GO_FD", std::to_string(go[0]).c_str(), 1);
    // The signal comes to this process, the launcher, once the child runs.
    // A child that lives on is let go after a bound, so that the test fails
    // rather than hangs.
    std::thread sender([&] {
      char c;
      if (read(ready[0], &c, 1) != 1) return;
      close(ready[1]);  // the child's copy is the last writer now
      kill(getpid(), signal);
      pollfd p{ready[0], POLLIN, 0};
      while (poll(&p, 1, 60000) == 1 && read(ready[0], &c, 1) > 0) {
      }
      if (p.revents == 0) {
        ssize_t sent = write(go[1], "g", 1);
        (void)sent;
      }
    });
    std::vector<std::string> trace;
    EXPECT_EQ(Run("wait", &trace), 128 + signal) << strsignal(signal);
    sender.join();
    EXPECT_EQ(trace, order) << strsignal(signal);
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the launcher's own handling ends with the child";
    for (int fd : {ready[0], go[0], go[1]}) close(fd);
    unsetenv("KIT_CHILD_READY_FD");
    unsetenv("KIT_CHILD_GO_FD");
  }
}

TEST_F(LauncherTest, TheChildGetsExactlyTheGuardWord) {
  setenv("KIT_CHILD_GUARD", kGameGuardWord, 1);
  EXPECT_EQ(Run("args"), 0);
  setenv("KIT_CHILD_GUARD", "other", 1);
  EXPECT_EQ(Run("args"), 9);
  unsetenv("KIT_CHILD_GUARD");
}

TEST_F(LauncherTest, TheChildReachesTheKitThroughTheSharedMemory) {
  // The vector the child finds is the one the launcher installed.
  Vectors({kBusy, kBusy, 0, 0, 0, 0, 0});
  std::vector<std::string> trace;
  EXPECT_EQ(Run("play", &trace), 0);
  EXPECT_EQ(pc::GetRealVector(0x62), 0u);
  EXPECT_FALSE(pc::ResidentSoundKit().initialised()) << "the child shut it down itself";
  // The launcher's own shut-down then found nothing to release.
  EXPECT_EQ(pc::SoundKitShutdown(), 0);
}

TEST_F(LauncherTest, TheLauncherShutsDownAKitTheChildLeftRunning) {
  std::string wav = ::testing::TempDir() + "launcher_capture.wav";
  std::remove(wav.c_str());
  setenv("KDZ_AUDIO_WAV", wav.c_str(), 1);
  setenv("KIT_CHILD_TICKS", "70", 1);
  EXPECT_EQ(Run("leave"), 0);
  EXPECT_FALSE(pc::ResidentSoundKit().initialised());
  // The capture was closed by the shut-down: its header counts the half
  // second the child ticked, and the sound is in it.
  std::ifstream in(wav, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  uint32_t dataBytes;
  std::memcpy(&dataBytes, &bytes[40], 4);
  EXPECT_EQ(dataBytes, bytes.size() - 44);
  EXPECT_NEAR(double(dataBytes / 4), 70 * 44100.0 / 140, 1.0);
  int loud = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    int16_t s = int16_t(bytes[i] | (bytes[i + 1] << 8));
    loud += s > 4000 || s < -4000;
  }
  EXPECT_GT(loud, 1000);
  std::remove(wav.c_str());
}

TEST_F(LauncherTest, TheKitsOwnTimerIsRemovedAfterTheChild) {
  pc::InterruptHandler before = pc::GetVect(8);
  EXPECT_EQ(Run("timer"), 0);
  EXPECT_FALSE(pc::ResidentSoundKit().timerHooked());
  EXPECT_EQ(pc::GetVect(8), before);
}

}  // namespace
