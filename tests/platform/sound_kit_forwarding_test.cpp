// Which machines pass kit calls across the shared memory on their own: a
// machine on memory another process made (a launcher's child) reaches the
// kit held there from its start, also after a restart; the process that
// made the memory answers only its own entry and never forwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/machine.h"
#include "platform/sound_kit_resident.h"
#include "tests/platform/kit_holder_support.h"

namespace {

using Op = pc::SoundKitFunctionTable;

class SoundKitForwardingTest : public KitHolderTest {
 protected:
  void SetUp() override {
    KitHolderTest::SetUp();
    SpawnHolder(false);
  }
  // Runs `body` in a process that did not make the memory; its exit status.
  template <class Body>
  int InAnotherProcess(Body body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }
};

TEST_F(SoundKitForwardingTest, AMachineOnHandedDownMemoryReachesTheKit) {
  int status = InAnotherProcess([this] {
    pc::StartMachine(Shared());
    return Call(Op::GetVersion).ax() == pc::kSoundKitVersion ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(SoundKitForwardingTest, ForwardingSurvivesARestartOfTheMachine) {
  int status = InAnotherProcess([this] {
    pc::StartMachine(Shared());
    pc::StopMachine();
    pc::StartMachine(Shared());
    return Call(Op::GetVersion).ax() == pc::kSoundKitVersion ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(SoundKitForwardingTest, ACopyOfTheDescriptorInAnotherProcessStillForwards) {
  int status = InAnotherProcess([this] {
    pc::MachineOptions o = Shared();
    o.sharedMemoryFd = dup(fd_);
    pc::StartMachine(o);
    return Call(Op::GetVersion).ax() == pc::kSoundKitVersion ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(SoundKitForwardingTest, TheProcessThatMadeTheMemoryDoesNotForward) {
  pc::StartMachine(Shared());
  ASSERT_NE(pc::GetRealVector(0x60), 0u) << "the holder's entry is visible here";
  pc::Regs r = Call(Op::GetVersion);
  EXPECT_NE(r.ax(), pc::kSoundKitVersion);
  // Nor through a copy of its own descriptor.
  pc::StopMachine();
  pc::MachineOptions o = Shared();
  const int copy = dup(fd_);
  o.sharedMemoryFd = copy;
  pc::StartMachine(o);
  EXPECT_NE(Call(Op::GetVersion).ax(), pc::kSoundKitVersion);
  pc::StopMachine();
  close(copy);
}

}  // namespace
