/*
 * Tests the keyboard interrupt hook and the reads of KeyBoardSupport on a headless machine. The
 * fixture starts the machine and installs the hook. On tear-down it releases the hook before
 * stopping the machine. Bytes schedules raw scan-code bytes at millisecond offsets, and the
 * backend delivers them as time runs forward, whether through RunUntil or while a blocking GetKey
 * waits. The tests then read LastScanCode, KeyStates, the returned characters and the elapsed
 * clock.
 */
#include <gtest/gtest.h>

#include "engine/keyboard_interrupt.h"
#include "engine/keyboard_support.h"
#include "engine/static_init.h"
#include "platform/headless/script.h"
#include "platform/machine.h"

namespace {

// Clock units per millisecond, so pc::Now() counts nanoseconds: an offset of 5 ms is 5 * kMs =
// 5,000,000 units.
constexpr uint64_t kMs = 1000000;

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::MachineOptions options;
    options.backend = "headless";
    pc::StartMachine(options);
    InitKeyboardStatics();
    // Reset so a test can tell whether any byte reached the hook, since -1 means none has arrived
    // since set-up.
    LastScanCode = -1;
  }
  // The hook is released first, so vector 9 gets its old handler back while the machine still
  // exists.
  void TearDown() override {
    ReleaseKeyboardStatics();
    pc::StopMachine();
  }

  // Keyboard bytes at the given milliseconds from now.
  static void Bytes(std::initializer_list<std::pair<uint64_t, uint8_t>> bytes) {
    // All offsets count from one clock reading, so {{1, 0xE0}, {2, 72}} delivers the prefix 1 ms
    // and the code 2 ms after this call, in that order.
    const uint64_t now = pc::Now();
    for (const auto& [ms, byte] : bytes) pc::headless::KeyByteAt(now + ms * kMs, byte);
  }

  KeyBoardSupport support;
};

struct AsciiCase {
  int32_t code;
  int32_t value;
};

class ToAsciiTable : public ::testing::TestWithParam<AsciiCase> {};

// ToAscii is called here with no machine started.
TEST_P(ToAsciiTable, Value) {
  KeyBoardSupport support;
  EXPECT_EQ(support.ToAscii(GetParam().code), GetParam().value) << "scan code " << GetParam().code;
}

// The cases are grouped as follows. Code 0, negative codes and codes from 256 up give -1, as do
// 29, 42, 54, 56 and 58. Letters come back as capitals. Codes 128 to 255 read like their code
// minus 128, so 172 gives 'Z' like 44, and 200 gives '/' like 72.
INSTANTIATE_TEST_SUITE_P(
    Codes, ToAsciiTable,
    ::testing::Values(AsciiCase{0, -1}, AsciiCase{-5, -1}, AsciiCase{1, 27}, AsciiCase{2, '1'},
                      AsciiCase{10, '9'}, AsciiCase{11, '0'}, AsciiCase{12, '-'}, AsciiCase{13, '='},
                      AsciiCase{14, 8}, AsciiCase{15, 9}, AsciiCase{16, 'Q'}, AsciiCase{25, 'P'},
                      AsciiCase{26, '['}, AsciiCase{27, ']'}, AsciiCase{28, 13}, AsciiCase{29, -1},
                      AsciiCase{30, 'A'}, AsciiCase{38, 'L'}, AsciiCase{39, ';'}, AsciiCase{40, ','},
                      AsciiCase{41, '`'}, AsciiCase{42, -1}, AsciiCase{43, '\\'}, AsciiCase{44, 'Z'},
                      AsciiCase{50, 'M'}, AsciiCase{51, ','}, AsciiCase{52, '.'}, AsciiCase{53, '/'},
                      AsciiCase{54, -1}, AsciiCase{55, -1}, AsciiCase{56, -1}, AsciiCase{57, ' '},
                      AsciiCase{58, -1}, AsciiCase{59, 59}, AsciiCase{60, 60}, AsciiCase{61, 61},
                      AsciiCase{62, 62}, AsciiCase{63, -1}, AsciiCase{71, -1}, AsciiCase{72, '/'},
                      AsciiCase{73, '+'}, AsciiCase{74, -1}, AsciiCase{75, ','}, AsciiCase{76, -1},
                      AsciiCase{77, '-'}, AsciiCase{78, -1}, AsciiCase{79, -1}, AsciiCase{80, '.'},
                      AsciiCase{81, '*'}, AsciiCase{82, -1}, AsciiCase{83, -1}, AsciiCase{84, -1},
                      AsciiCase{87, -1}, AsciiCase{88, -1}, AsciiCase{127, -1}, AsciiCase{128, -1},
                      AsciiCase{144, 'Q'}, AsciiCase{172, 'Z'}, AsciiCase{200, '/'}, AsciiCase{255, -1},
                      AsciiCase{256, -1}, AsciiCase{100000, -1}));

// All 256 KeyStates entries start at 1. A press sets its entry to 0, and the release (code + 128,
// here 158) sets it back. After an E0 prefix the next code is recorded as itself, so entry 72
// changes and entry 96 stays 1.
TEST_F(KeyboardTest, TheHookRecordsPressesReleasesAndPrefixes) {
  EXPECT_EQ(KeyboardHookOff, 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(KeyStates[i], 1) << i;
  Bytes({{1, 30}});
  pc::headless::RunUntil(pc::Now() + 5 * kMs);
  EXPECT_EQ(LastScanCode, 30);
  EXPECT_EQ(KeyStates[30], 0);
  Bytes({{1, 30 + 128}});
  pc::headless::RunUntil(pc::Now() + 5 * kMs);
  EXPECT_EQ(LastScanCode, 158);
  EXPECT_EQ(KeyStates[30], 1);
  // The grey Up key: E0 prefix, then the keypad's own code.
  Bytes({{1, 0xE0}, {2, 72}});
  pc::headless::RunUntil(pc::Now() + 5 * kMs);
  EXPECT_EQ(LastScanCode, 72);
  EXPECT_EQ(KeyStates[72], 0);
  EXPECT_EQ(KeyStates[96], 1);
}

// Bytes taken by the hook never reach the BIOS buffer, so pc::KeyAvailable finds nothing.
TEST_F(KeyboardTest, TheHookKeepsBytesFromTheBiosBuffer) {
  Bytes({{1, 16}, {2, 16 + 128}});
  pc::headless::RunUntil(pc::Now() + 5 * kMs);
  EXPECT_FALSE(pc::KeyAvailable());
}

// Traced: 42, then 0xE0, then 170 (42 + 128) are passed over. The press of 16 at 40 ms gives 'Q'
// only once its release arrives at 200 ms, and LastScanCode is back at -1 afterwards.
TEST_F(KeyboardTest, GetKeySkipsLeftShiftReleasesAndPrefixesAndWaitsForTheRelease) {
  Bytes({{10, 42}, {20, 0xE0}, {30, 170}, {40, 16}, {200, 16 + 128}});
  const uint64_t start = pc::Now();
  EXPECT_EQ(support.GetKey(), 'Q');
  EXPECT_GE(pc::Now() - start, 200 * kMs);
  EXPECT_EQ(LastScanCode, -1);
}

// For 75, GetKey returns on the press, long before the release at 500 ms. GetKeyReleased waits for
// 77's release before giving '-'.
TEST_F(KeyboardTest, LeftAndRightReturnOnThePressButGetKeyReleasedWaits) {
  Bytes({{10, 75}, {500, 75 + 128}});
  uint64_t start = pc::Now();
  EXPECT_EQ(support.GetKey(), ',');
  EXPECT_LT(pc::Now() - start, 100 * kMs);

  Bytes({{10, 77}, {500, 77 + 128}});
  start = pc::Now();
  EXPECT_EQ(support.GetKeyReleased(), '-');
  EXPECT_GE(pc::Now() - start, 500 * kMs);
}

TEST_F(KeyboardTest, TheGreyArrowReadsLikeTheKeypadArrow) {
  Bytes({{10, 0xE0}, {11, 77}, {400, 0xE0}, {401, 77 + 128}});
  EXPECT_EQ(support.GetKey(), '-');
}

// Codes 54 and 29 are waited on until their release, 300 ms in for 54, and then give -1.
TEST_F(KeyboardTest, ModifiersReturnNoCharacterAfterTheirRelease) {
  Bytes({{10, 54}, {300, 54 + 128}});
  const uint64_t start = pc::Now();
  EXPECT_EQ(support.GetKey(), -1);
  EXPECT_GE(pc::Now() - start, 300 * kMs);
  Bytes({{10, 29}, {20, 29 + 128}});
  EXPECT_EQ(support.GetKey(), -1);
}

// The press and release of 30 are recorded before GetKey starts, yet GetKey returns the later 'Z'.
TEST_F(KeyboardTest, ABytePendingBeforeTheWaitIsNotTaken) {
  Bytes({{1, 30}, {2, 30 + 128}});
  pc::headless::RunUntil(pc::Now() + 5 * kMs);
  ASSERT_NE(LastScanCode, -1);
  Bytes({{10, 44}, {20, 44 + 128}});
  EXPECT_EQ(support.GetKey(), 'Z');
}

// KeyboardHookOff is 1 while no hook is in place. ReleaseKeyboardStatics puts back exactly the
// handler found before InitKeyboardStatics.
TEST(KeyboardHookLife, InterruptNineIsTakenAndGivenBack) {
  pc::MachineOptions options;
  options.backend = "headless";
  pc::StartMachine(options);
  const pc::InterruptHandler before = pc::GetVect(9);
  EXPECT_EQ(KeyboardHookOff, 1);
  InitKeyboardStatics();
  EXPECT_EQ(pc::GetVect(9), &KeyboardInterrupt);
  EXPECT_EQ(KeyboardHookOff, 0);
  ReleaseKeyboardStatics();
  EXPECT_EQ(pc::GetVect(9), before);
  EXPECT_EQ(KeyboardHookOff, 1);
  pc::StopMachine();
}

// An empty handler that fills vector 9 with something other than the hook.
void OtherKeyboardHandler() {}

// RemoveKeyboardHook returns 0 each time. Once vector 9 holds another handler, neither a second
// call nor the KeyboardHook destructor touches it, so the test restores the vector itself.
TEST(KeyboardHookLife, TheHookCanBeRemovedWithoutItsObjectAndOnlyOnce) {
  pc::MachineOptions options;
  options.backend = "headless";
  pc::StartMachine(options);
  const pc::InterruptHandler before = pc::GetVect(9);
  {
    KeyboardHook hook;
    EXPECT_EQ(pc::GetVect(9), &KeyboardInterrupt);
    EXPECT_EQ(RemoveKeyboardHook(), 0);
    EXPECT_EQ(pc::GetVect(9), before);
    EXPECT_EQ(KeyboardHookOff, 1);
    pc::SetVect(9, OtherKeyboardHandler);
    EXPECT_EQ(RemoveKeyboardHook(), 0);
    EXPECT_EQ(pc::GetVect(9), &OtherKeyboardHandler) << "a vector the hook no longer holds is left alone";
  }
  EXPECT_EQ(pc::GetVect(9), &OtherKeyboardHandler) << "by the destructor too";
  pc::SetVect(9, before);
  pc::StopMachine();
}

// With the hook gone, both reads give the BIOS's lower-case character instead of ToAscii's
// capital.
TEST_F(KeyboardTest, WithTheHookRemovedTheDosKeyReadIsReturnedUnchanged) {
  ReleaseKeyboardStatics();
  EXPECT_EQ(KeyboardHookOff, 1);
  Bytes({{10, 16}, {20, 16 + 128}});
  EXPECT_EQ(support.GetKey(), 'q');  // the DOS read, not the table's capital
  Bytes({{10, 30}, {20, 30 + 128}});
  EXPECT_EQ(support.GetKeyReleased(), 'a');
}

}  // namespace
