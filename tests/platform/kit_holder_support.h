// A process that holds the sound kit on shared real-mode memory, for tests of
// what crosses that memory: the test makes the memory, a forked holder
// starts its machine on it and puts the kit's entry on vector 60h.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/machine.h"
#include "platform/sound_kit_resident.h"

class KitHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fd_ = pc::CreateSharedMemory();
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    if (holder_ > 0) {
      kill(holder_, SIGKILL);
      waitpid(holder_, nullptr, 0);
    }
    pc::StopMachine();
    close(fd_);
  }
  pc::MachineOptions Shared() const {
    pc::MachineOptions o;
    o.backend = "headless";
    o.sharedMemoryFd = fd_;
    return o;
  }
  // Forks the holder and waits until its entry is in place; with `thenExit`
  // it goes at once, leaving the entry behind.
  void SpawnHolder(bool thenExit) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    holder_ = fork();
    ASSERT_GE(holder_, 0);
    if (holder_ == 0) {
      pc::StartMachine(Shared());
      pc::SetRealVector(0x60, pc::InstallSoundKitEntry());
      char c = 1;
      if (write(ready[1], &c, 1) != 1 || thenExit) _exit(0);
      for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    close(ready[1]);
    if (thenExit) {
      waitpid(holder_, nullptr, 0);
      holder_ = -1;
    }
  }
  static pc::Regs Call(pc::SoundKitFunctionTable op, uint16_t cx = 0) {
    pc::Regs r;
    r.eax = uint16_t(op);
    r.ebx = pc::kSoundKitGuard;
    r.ecx = cx;
    pc::Int86(0x60, r);
    return r;
  }
  int fd_ = -1;
  pid_t holder_ = -1;
};
