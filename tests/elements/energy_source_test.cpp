// The energy sources: refilling a weapon with down in front of a ready
// source, the bounds of the count, the range, and the recharger that starts
// a spent source up again.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "elements/fixtures/energy_source.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// Each test builds a screen with a heroine and energy sources, runs it update by update while
// holding inputs, and checks the sources' states, the weapon counts and what was logged to
// `services`. The logs in `services.sounds` and `services.counters` keep growing through a test,
// so `UseSource` clears them just before the down frame it presses. Range and recharge tests call
// the collision handlers directly, after first naming the pair through `CurrentPairSelf` (the
// source or recharger) and `CurrentPairOther` (the heroine). `NewAttempt` is checked for putting
// every source back into its start-up.
constexpr int8_t kStarting = 0, kReady = 3, kSpent = 4;
// A source starts up in 7 frames of 2 updates.
constexpr int32_t kStartUpdates = 14;

// Fixture whose `LoadSource` must run before `UseSource`, since `UseSource` waits on the `source`
// slot that loading fills in.
class EnergySourceTest : public PlayTest {
 protected:
  // A heroine standing in front of an ENGY_OUT at (100, 136) with these words.
  void LoadSource(int32_t shots, int32_t weapon, std::vector<int32_t> ammo = {0, 0, 0, 0}) {
    TestScreen screen;
    heroine = screen.Heroine(100, 126, 4, std::move(ammo));
    source = screen.Add(kEngyOut, 100, 136, 3, {shots, weapon});
    Load(screen);
  }
  // Runs until the source is ready and has seen her, then one frame of down.
  void UseSource() {
    // Ready at the end of its start-up, it touches her in the same update.
    ASSERT_EQ(FramesUntil([&] { return Accepts(source, kReady, InputDown); }, 40), kStartUpdates);
    // Clearing the logs here drops anything from start-up, so the checks that follow see only what
    // the single down frame produced.
    services.sounds.clear();
    services.counters.clear();
    // Down is held for exactly one frame and then released, so a still-held down cannot be read
    // again by a later update.
    Hold({InputDown});
    Frame();
    Release();
  }
  // A state's input row marks an input as taken with a flag of 0; a state with no row counts as
  // taking nothing.
  bool Accepts(int32_t slot, int8_t state, int32_t input) {
    const OnOffMovement* row = Actor(slot)->InputRow(state);
    return row != nullptr && row->flags[input] == 0;
  }
  SingleActor* Source() { return Actor(source); }

  int32_t heroine = 0;
  int32_t source = 0;
};

// One source word: the weapon slot it fills, the sound that refill plays and the x where the
// status counter is drawn.
struct WeaponCase {
  int32_t word;
  int32_t slot;
  int32_t sound;
  int32_t counterX;
};

class EnergyWeaponTest : public EnergySourceTest, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(EnergyWeaponTest, DownRefillsTheWeaponOfItsWord) {
  const WeaponCase c = GetParam();
  LoadSource(10, c.word, {1, 2, 3, 4});
  EXPECT_EQ(Source()->VarB, c.slot);
  UseSource();
  EXPECT_EQ(Source()->GetState(), kSpent);
  const int32_t before[4] = {1, 2, 3, 4};
  for (int32_t m = 0; m < kWeaponCount; ++m) {
    // Only the slot the word maps to gains the 10 shots; the other slots keep their loaded counts
    // of 1 to 4.
    EXPECT_EQ(weapons[m].GetCount(), before[m] + (m == c.slot ? 10 : 0)) << m;
  }
  EXPECT_EQ(services.sounds, std::vector<int32_t>{c.sound});
  ASSERT_EQ(services.counters.size(), 1u);
  // The counter reports the new count at its x; for word 2 that is slot 1 going from 2 + 10 = 12,
  // drawn at x 206.
  EXPECT_EQ(services.counters[0], std::make_pair(before[c.slot] + 10, c.counterX));
  EXPECT_FALSE(Accepts(source, kReady, InputDown));
  // Spent, it stays spent: down does nothing more.
  Hold({InputDown});
  Frames(30);
  EXPECT_EQ(Source()->GetState(), kSpent);
  EXPECT_EQ(weapons[c.slot].GetCount(), before[c.slot] + 10);
}

// Counter x steps by 48 for each slot: 158, 206, 254, 302. Words 0, 3 and -26 all land in slot 2.
INSTANTIATE_TEST_SUITE_P(Words, EnergyWeaponTest,
                         ::testing::Values(WeaponCase{1, 0, 25, 158}, WeaponCase{2, 1, 21, 206},
                                           WeaponCase{26, 3, 18, 302}, WeaponCase{0, 2, 44, 254},
                                           WeaponCase{3, 2, 44, 254}, WeaponCase{-26, 2, 44, 254}));

struct CountCase {
  int32_t count;
  int32_t shots;
  int32_t result;
};

class EnergyCountTest : public EnergySourceTest, public ::testing::WithParamInterface<CountCase> {};

// The count stays within what the status bar shows, whatever the words:
// no sum wraps, and no refill leaves a count below empty.
TEST_P(EnergyCountTest, TheCountStaysWithinZeroToNinetyNine) {
  const CountCase c = GetParam();
  LoadSource(c.shots, 1, {c.count, 0, 0, 0});
  UseSource();
  EXPECT_EQ(weapons[0].GetCount(), c.result);
  ASSERT_EQ(services.counters.size(), 1u);
  EXPECT_EQ(services.counters[0].first, c.result);
  EXPECT_EQ(services.sounds, std::vector<int32_t>{25});
}

// Traced sums: 95 + 10 is capped at 99, 99 + INT32_MAX stays at 99 instead of wrapping, 5 - 10 and
// 50 + INT32_MIN floor at 0, and 30 - 10 gives 20.
INSTANTIATE_TEST_SUITE_P(Sums, EnergyCountTest,
                         ::testing::Values(CountCase{95, 10, 99}, CountCase{40, 0, 40}, CountCase{0, 99, 99},
                                           CountCase{99, INT32_MAX, 99}, CountCase{5, -10, 0},
                                           CountCase{50, INT32_MIN, 0}, CountCase{30, -10, 20}));

TEST_F(EnergySourceTest, DownIsTakenFromFourLeftToEightRightOfTheSource) {
  LoadSource(5, 1);
  Source()->SetState(kReady);
  for (const auto& [x, taken] : {std::pair{95, false}, std::pair{96, true}, std::pair{108, true},
                                 std::pair{109, false}, std::pair{100, true}}) {
    Actor(heroine)->SetX(x);
    // Each call rewrites both the down flag and the accepted count, so nothing from the previous x
    // in the loop carries over.
    CurrentPairSelf = source;
    CurrentPairOther = heroine;
    EXPECT_EQ(CheckHeroineAtEnergySource(), -1);
    EXPECT_EQ(Accepts(source, kReady, InputDown), taken) << x;
    EXPECT_EQ(Source()->acceptedInputs[kReady], taken ? 1 : 0) << x;
  }
}

TEST_F(EnergySourceTest, DownHeldWhileWalkingInIsUsedTheFrameAfterItIsTaken) {
  TestScreen screen;
  heroine = screen.Heroine(60, 126, 4, {3, 0, 0, 0});
  source = screen.Add(kEngyOut, 100, 136, 3, {10, 1});
  Load(screen);
  Frames(kStartUpdates + 1);
  ASSERT_EQ(Source()->GetState(), kReady);
  Hold({InputRight, InputDown});
  // Walking right from x 60 is first taken at x 96, the left edge of the range. The source is
  // still ready in that update and is used one frame later.
  EXPECT_LT(FramesUntil([&] { return Accepts(source, kReady, InputDown); }, 30), 30);
  EXPECT_EQ(Actor(heroine)->GetX(), 96);
  EXPECT_EQ(Source()->GetState(), kReady);
  Frame();
  EXPECT_EQ(Source()->GetState(), kSpent);
  // 3 loaded shots + 10 from the source = 13.
  EXPECT_EQ(weapons[0].GetCount(), 13);
}

TEST_F(EnergySourceTest, OneDownUsesEverySourceInRange) {
  TestScreen screen;
  heroine = screen.Heroine(100, 126, 4, {3, 0, 0, 0});
  const int32_t first = screen.Add(kEngyOut, 100, 136, 3, {10, 1});
  const int32_t second = screen.Add(kEngyOut, 104, 136, 3, {20, 1});
  Load(screen);
  Frames(kStartUpdates + 1);
  Hold({InputDown});
  Frame();
  EXPECT_EQ(Actor(first)->GetState(), kSpent);
  EXPECT_EQ(Actor(second)->GetState(), kSpent);
  // Both sources, 4 pixels apart, are in range of the same down: 3 + 10 + 20 = 33.
  EXPECT_EQ(weapons[0].GetCount(), 33);
}

TEST_F(EnergySourceTest, TheDownFlagKeepsItsLastValueWhenSheLeaves) {
  LoadSource(10, 1);
  Frames(kStartUpdates + 1);
  ASSERT_TRUE(Accepts(source, kReady, InputDown));
  // She steps away out of touch: the source still takes down.
  Actor(heroine)->SetX(200);
  Frames(3);
  // Only a touch in range sets the flag; leaving it does not clear it, so down is still taken from
  // x 200.
  EXPECT_TRUE(Accepts(source, kReady, InputDown));
  Hold({InputDown});
  Frame();
  EXPECT_EQ(Source()->GetState(), kSpent);
}

// The laser record builds the recharger first and the source in the very next slot, which is why
// `source` is `recharger + 1`.
class EnergyRechargeTest : public EnergySourceTest {
 protected:
  // ENGY_LZR: the source at (100, 136), the recharger at (200, 150 - 9).
  void LoadLaser() {
    TestScreen screen;
    heroine = screen.Heroine(60, 126, 4, {0, 0, 0, 0});
    // Words: 5 shots, word 26 (slot 3, so `VarB` is 3), and the recharger at x 200 with y 150 - 9
    // = 141.
    recharger = screen.Add(kEngyLzr, 100, 136, 3, {5, 26, 200, 150});
    source = recharger + 1;
    Load(screen);
  }
  int32_t recharger = 0;
};

TEST_F(EnergyRechargeTest, TheBuilderPlacesTheRechargerAndTheSource) {
  LoadLaser();
  const SingleActor* r = Actor(recharger);
  EXPECT_EQ(r->GetX(), 200);
  EXPECT_EQ(r->GetY(), 141);
  EXPECT_EQ(r->GetState(), 0);
  EXPECT_EQ(r->StateRecord(0)->animation[0]->id, 124);
  EXPECT_EQ(r->StateRecord(0)->collisionClass[0], 1);
  EXPECT_EQ(Source()->GetX(), 100);
  EXPECT_EQ(Source()->GetY(), 136);
  EXPECT_EQ(Source()->GetState(), kStarting);
  EXPECT_EQ(Source()->VarA, 5);
  EXPECT_EQ(Source()->VarB, 3);
  EXPECT_EQ(Source()->StateRecord(kStarting)->collisionOff[0], 1);
  EXPECT_EQ(Source()->StateRecord(kReady)->collisionOff[0], 0);
  EXPECT_EQ(Source()->StateRecord(kReady)->collisionClass[0], 4);
  EXPECT_EQ(Source()->StateRecord(kSpent)->collisionOff[0], 1);
  EXPECT_EQ(Source()->rowsMade, 1);
  EXPECT_EQ(Source()->acceptedInputs[kReady], 0);
}

struct RechargeCase {
  int32_t dx;       // her x - the recharger's x
  int8_t before;    // the source's state
  int8_t after;
};

class EnergyRechargeRangeTest : public EnergyRechargeTest, public ::testing::WithParamInterface<RechargeCase> {};

TEST_P(EnergyRechargeRangeTest, OnlyASpentSourceInRangeStartsUpAgain) {
  const RechargeCase c = GetParam();
  LoadLaser();
  Source()->SetState(c.before);
  Actor(heroine)->SetX(200 + c.dx);
  CurrentPairSelf = recharger;
  CurrentPairOther = heroine;
  EXPECT_EQ(RechargeEnergySource(), -1);
  EXPECT_EQ(Source()->GetState(), c.after);
}

// Cases bound the recharger's reach to dx -9 through -2. Only a spent source is sent back to
// starting; ready and starting sources stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Bounds, EnergyRechargeRangeTest,
    ::testing::Values(RechargeCase{-10, kSpent, kSpent}, RechargeCase{-9, kSpent, kStarting},
                      RechargeCase{-2, kSpent, kStarting}, RechargeCase{-1, kSpent, kSpent},
                      RechargeCase{-9, kReady, kReady}, RechargeCase{-2, kReady, kReady},
                      RechargeCase{-9, kStarting, kStarting}, RechargeCase{-5, kStarting, kStarting}));

TEST_F(EnergyRechargeTest, WalkingOverTheRechargerRestartsASpentSource) {
  LoadLaser();
  Actor(heroine)->SetX(100);
  UseSource();
  ASSERT_EQ(Source()->GetState(), kSpent);
  EXPECT_EQ(weapons[3].GetCount(), 5);
  // She walks right across the recharger.
  Hold({InputRight});
  EXPECT_LT(FramesUntil([&] { return Source()->GetState() == kStarting; }, 60), 60);
  const int32_t x = Actor(heroine)->GetX();
  EXPECT_GE(x, 191);
  // These bounds follow from the range cases: 200 - 9 = 191 and 200 - 2 = 198.
  EXPECT_LE(x, 198);
  Release();
  // The restart runs the full 14-update start-up again.
  EXPECT_EQ(FramesUntil([&] { return Source()->GetState() == kReady; }), kStartUpdates);
  EXPECT_LT(Source()->GetAnimation()->currentFrame, 10);
}

TEST_F(EnergyRechargeTest, EveryAttemptStartsTheSourceUpAgain) {
  LoadLaser();
  Actor(heroine)->SetX(100);
  UseSource();
  // Freezing the source and switching down on first shows that `NewAttempt` undoes both.
  Source()->SetFrozen(1);
  Source()->SetInputResponse(kReady, InputDown, 0);
  NewAttempt();
  EXPECT_EQ(Source()->GetState(), kStarting);
  EXPECT_EQ(Source()->frozen, 0);
  EXPECT_FALSE(Accepts(source, kReady, InputDown));
  EXPECT_EQ(Source()->acceptedInputs[kReady], 0);
  const int32_t frame = Actor(recharger)->GetAnimation()->currentFrame;
  EXPECT_GE(frame, 0);
  // Only checks that the recharger's animation is at some frame from 0 to 6 after the attempt.
  EXPECT_LT(frame, 7);
}

TEST_F(EnergySourceTest, AnOutSourceIsBackAtTheNextAttempt) {
  LoadSource(10, 1);
  UseSource();
  NewAttempt();
  EXPECT_EQ(Source()->GetState(), kStarting);
  EXPECT_FALSE(Accepts(source, kReady, InputDown));
  // Back in starting, the source again takes the full start-up before it is ready.
  EXPECT_EQ(FramesUntil([&] { return Source()->GetState() == kReady; }), kStartUpdates);
}

}  // namespace
}  // namespace play_test
