// The built-in behaviours of the message codes.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "scene_test_support.h"

namespace {

using scene_test::SceneFixture;

// A scene whose actors all have states 0 to 20 (one frame each, duration
// 10 + state) so that every state change is visible.
class BuiltInTest : public ::testing::Test {
 protected:
  void Build(int32_t n) {
    // The old fixture is destroyed before the new one is built, so two scenes never exist at once.
    f.reset();
    f = std::make_unique<SceneFixture>(n);
    for (int32_t a = 0; a < n; ++a) {
      // Each state gets three frame durations, 10 + s, 1 and 1. Frame 0 of state s therefore lasts
      // 10 + s.
      for (int8_t s = 20; s >= 0; --s) f->Give(a, s, 4, 4, 0, 1, {10 + s, 1, 1});
      f->Actor(a)->SetState(0);
    }
  }
  SingleActor* A(int32_t i) { return f->Actor(i); }
  std::unique_ptr<SceneFixture> f;
};

struct MoveCase {
  MessageCode code;
  int32_t dx, dy;
};

TEST_F(BuiltInTest, Moves) {
  Build(1);
  const MoveCase cases[] = {
      {Compound(MsgMoveLeft, 2), -2, 0}, {Compound(MsgMoveUp, 1), 0, -1}, {Compound(MsgMoveDown, 7), 0, 7},
      {Compound(MsgMoveRight, 300), 300, 0}, {Compound(MsgMoveRight, 0xFFFF), 0xFFFF, 0},
  };
  for (const MoveCase& c : cases) {
    A(0)->SetX(50);
    A(0)->SetY(60);
    // The first argument is the receiver and the second the sender. Built-in moves return -1.
    EXPECT_EQ(DispatchMessage(0, 0, c.code), -1);
    EXPECT_EQ(A(0)->GetX(), 50 + c.dx) << std::hex << c.code;
    EXPECT_EQ(A(0)->GetY(), 60 + c.dy) << std::hex << c.code;
  }
}

TEST_F(BuiltInTest, FlagsStateAndTicks) {
  Build(1);
  DispatchMessage(0, 0, Compound(MsgSetFrozen, 0x101));
  EXPECT_EQ(A(0)->frozen, 1);
  DispatchMessage(0, 0, Compound(MsgSetHidden, 1));
  EXPECT_EQ(A(0)->hidden, 1);
  DispatchMessage(0, 0, Compound(MsgSetHidden, 0));
  EXPECT_EQ(A(0)->hidden, 0);
  DispatchMessage(0, 0, Compound(MsgSetState, 0x104));  // low 8 bits
  EXPECT_EQ(A(0)->GetState(), 4);
  // 14 is frame 0's duration for state 4, which is 10 + 4.
  EXPECT_EQ(A(0)->GetTicksLeft(), 14);
  DispatchMessage(0, 0, Compound(MsgSetTicks, 1080));
  EXPECT_EQ(A(0)->GetTicksLeft(), 1080);
  DispatchMessage(0, 0, Compound(MsgSetState, 50));  // a state that is not built
  // State 50 was never built, so the state stays at 4.
  EXPECT_EQ(A(0)->GetState(), 4);
}

TEST_F(BuiltInTest, RandomFrameKeepsFrameZerosTicks) {
  Build(1);
  Srand(1);  // first value 16838: 16838 % 3 = 2
  DispatchMessage(0, 0, Compound(MsgSetStateRandomFrame, 5));
  EXPECT_EQ(A(0)->GetState(), 5);
  // 16838 % 3 = 2 picks frame 2 of state 5's three frames. The ticks stay at frame 0's 10 + 5 = 15
  // and not frame 2's 1.
  EXPECT_EQ(A(0)->GetAnimation()->currentFrame, 2);
  EXPECT_EQ(A(0)->GetTicksLeft(), 15);
}

TEST_F(BuiltInTest, VarMovesHappenOnce) {
  Build(1);
  A(0)->SetX(10);
  A(0)->SetVarD(5);
  DispatchMessage(0, 0, MsgAddVarDToX);
  DispatchMessage(0, 0, MsgAddVarDToX);
  // The second dispatch adds nothing, so x is 10 + 5 rather than 20.
  EXPECT_EQ(A(0)->GetX(), 15);
  A(0)->SetY(10);
  A(0)->SetVarC(-3);
  DispatchMessage(0, 0, MsgAddVarCToY);
  EXPECT_EQ(A(0)->GetY(), 7);
  // Each of these moves zeroes the variable it used.
  EXPECT_EQ(A(0)->VarC, 0);
  A(0)->SetVarC(40);
  DispatchMessage(0, 0, MsgSetYFromVarC);
  EXPECT_EQ(A(0)->GetY(), 40);
  EXPECT_EQ(A(0)->VarC, 0);
  A(0)->SetVarD(41);
  DispatchMessage(0, 0, MsgSetXFromVarD);
  EXPECT_EQ(A(0)->GetX(), 41);
  EXPECT_EQ(A(0)->VarD, 0);
}

struct GotoCase {
  const char* name;
  MessageCode code;
  int32_t stored;
  int32_t heroineX;  // -1: no heroine on the screen
  int8_t expected;
};

TEST_F(BuiltInTest, GotoStoredStates) {
  // With stored value 26, the actor at x = 100 goes to state 8 when the heroine is left of it and
  // to state 6 when she is level or to the right. 21, and 0x115 whose low byte is 21, choose at
  // random. Other values give their low byte as the state: 3, and 7 from 0x207.
  const GotoCase cases[] = {
      {"face heroine to the left", MsgGotoStateA, 26, 50, 8},
      {"face heroine level", MsgGotoStateA, 26, 100, 6},
      {"face heroine to the right", MsgGotoStateB, 26, 150, 6},
      {"random A reseeds with 666", MsgGotoStateA, 21, 0, 6},
      {"random A low byte", MsgGotoStateA, 0x115, 0, 6},
      {"plain state", MsgGotoStateA, 3, 0, 3},
      {"plain state B", MsgGotoStateB, 0x207, 0, 7},
      {"no heroine to face", MsgGotoStateA, 26, -1, 0},
  };
  for (const GotoCase& c : cases) {
    Build(2);
    if (c.heroineX >= 0) {
      HeroineSlot = 1;
      A(1)->SetX(c.heroineX);
    }
    A(0)->SetX(100);
    if (c.code == MsgGotoStateA) A(0)->SetVarA(c.stored);
    else A(0)->SetVarB(c.stored);
    EXPECT_EQ(DispatchMessage(0, 0, c.code), -1) << c.name;
    EXPECT_EQ(A(0)->GetState(), c.expected) << c.name;
    // Whichever variable held the stored state is 0 afterwards.
    EXPECT_EQ(c.code == MsgGotoStateA ? A(0)->VarA : A(0)->VarB, 0) << c.name;
  }
}

TEST_F(BuiltInTest, RandomFacingOfStateAReseedsEveryTime) {
  Build(1);
  Srand(666);
  Rand();
  // The second value after Srand(666) is kept. Going to state A with 21 reseeds with 666 and draws
  // once, so the next Rand must return it.
  const int32_t secondAfterReseed = Rand();
  Srand(99);
  A(0)->SetVarA(21);
  DispatchMessage(0, 0, MsgGotoStateA);
  EXPECT_EQ(Rand(), secondAfterReseed);
}

TEST_F(BuiltInTest, RandomFacingOfStateBUsesTheRunningSequence) {
  for (uint32_t seed = 1; seed < 40; ++seed) {
    Build(1);
    Srand(seed);
    // State B does not reseed. It takes the next value from the running sequence: under 5 modulo
    // 10 gives 8, else 6.
    const int8_t expected = Rand() % 10 < 5 ? 8 : 6;
    Srand(seed);
    A(0)->SetVarB(21);
    DispatchMessage(0, 0, MsgGotoStateB);
    EXPECT_EQ(A(0)->GetState(), expected) << seed;
  }
}

TEST_F(BuiltInTest, SetCurrentPairAndChallengeComplete) {
  // 13 actors, so that ids 7 and 12 exist.
  Build(13);
  DispatchMessage(7, 12, MsgSetCurrentPair);
  // The receiver (7) becomes the other and the sender (12) the self.
  EXPECT_EQ(CurrentPairOther, 7);
  EXPECT_EQ(CurrentPairSelf, 12);
  DispatchMessage(3, 3, MsgChallengeComplete);
  EXPECT_EQ(f->services.challengeWon, 1);
}

TEST_F(BuiltInTest, StepGoalCounterPassesTheSignedLowByte) {
  Build(1);
  for (int32_t n : {0, 1, 0xFF, 0x180}) DispatchMessage(0, 0, Compound(MsgStepGoalCounter, n));
  // Only the low byte passes, read as signed: 0xFF gives -1, and 0x180 leaves 0x80, which is -128.
  EXPECT_EQ(f->services.goalSteps, (std::vector<int8_t>{0, 1, -1, -128}));
}

TEST_F(BuiltInTest, PlaySoundSkipsUnloadedEffects) {
  Build(1);
  f->services.soundTable[5] = -1;
  DispatchMessage(0, 0, Compound(MsgPlaySound, 4));
  DispatchMessage(0, 0, Compound(MsgPlaySound, 5));
  DispatchMessage(0, 0, Compound(MsgPlaySound, 60));  // outside the table
  // Effect 5, marked -1 in the table, and 60, past its end, are both skipped. Only effect 4's
  // recording remains.
  EXPECT_EQ(f->services.played, (std::vector<int32_t>{104}));
}

struct CountdownCase {
  int32_t varB, varC;
  int32_t lostResult;
  int32_t result;
  int32_t varBAfter;
  std::vector<int32_t> played;
  int32_t won;
  size_t losses;
};

TEST_F(BuiltInTest, CountdownTickActsOnTheSender) {
  // Above 1, the sender's VarB drops by one, and 30, 15 and 1 play a sound (107, 106, 100). At 1
  // or below the count stays. VarC 22 then wins the challenge. Any other VarC loses an attempt,
  // and the dispatch returns whatever the services answer.
  const CountdownCase cases[] = {
      {31, 0, MsgStop, -1, 30, {107}, 0, 0},
      {16, 0, MsgStop, -1, 15, {106}, 0, 0},
      {12, 0, MsgStop, -1, 11, {}, 0, 0},
      {2, 0, MsgStop, -1, 1, {100}, 0, 0},
      {1, 22, MsgStop, -1, 1, {}, 1, 0},
      {1, 0, MsgStop, MsgStop, 1, {}, 0, 1},
      {1, 0, -1, -1, 1, {}, 0, 1},
      {0, 0, MsgStop, MsgStop, 0, {}, 0, 1},
  };
  for (const CountdownCase& c : cases) {
    Build(2);
    f->services.loseAttemptResult = c.lostResult;
    A(1)->SetVarB(c.varB);
    A(1)->SetVarC(c.varC);
    // Sent by the clock (1) to the receiver 0: it is the sender that counts.
    EXPECT_EQ(DispatchMessage(0, 1, MsgCountdownTick), c.result) << c.varB;
    EXPECT_EQ(A(1)->VarB, c.varBAfter) << c.varB;
    EXPECT_EQ(A(0)->VarB, 0);
    EXPECT_EQ(f->services.played, c.played) << c.varB;
    EXPECT_EQ(f->services.challengeWon, c.won) << c.varB;
    ASSERT_EQ(f->services.loseAttempts.size(), c.losses) << c.varB;
    if (c.losses > 0) {
      // The recorded loss carries 0.
      EXPECT_EQ(f->services.loseAttempts[0], 0);
    }
  }
}

struct TimerSwitchCase {
  MessageCode code;
  int32_t varB, varD;
  int32_t varBAfter;
  std::vector<std::pair<std::string, int32_t>> calls;
};

TEST_F(BuiltInTest, TimerSwitchesCountDownTheSenderThenSwitchItsFixtureAndStopItsClock) {
  using Calls = std::vector<std::pair<std::string, int32_t>>;
  const Calls off = {{"off", 6}, {"stop clock", 2}};
  const Calls on = {{"on", 6}, {"stop clock", 2}};
  // Above 1, each kind only counts the sender's VarB down. At 1 or 0 it switches fixture 6 off or
  // on by VarD and stops sender 2's clock. VarD 22 turns it off for every switch kind. TimerOpen
  // only stops the clock, whatever VarD holds.
  const TimerSwitchCase cases[] = {
      {MsgTimerSwitch, 3, 22, 2, {}},
      {MsgTimerSwitch, 2, 22, 1, {}},
      {MsgTimerSwitch, 1, 22, 1, off},
      {MsgTimerSwitch, 1, 23, 1, on},
      {MsgTimerSwitch, 1, 0, 1, on},
      {MsgTimerSwitch, 0, 22, 0, off},  // a spent count acts again
      {MsgTimerSwitchRelease, 1, 22, 1, off},
      {MsgTimerSwitchRelease, 1, 5, 1, on},
      {MsgTimerSwitchOpen2, 1, 22, 1, off},
      {MsgTimerSwitchOpen2, 4, 22, 3, {}},
      {MsgTimerSwitchOpen3, 1, 22, 1, off},
      {MsgTimerSwitchOpen3, 1, 1, 1, on},
      {MsgTimerOpen, 1, 22, 1, {{"stop clock", 2}}},
      {MsgTimerOpen, 1, 0, 1, {{"stop clock", 2}}},
      {MsgTimerOpen, 2, 0, 1, {}},
  };
  for (const TimerSwitchCase& c : cases) {
    Build(7);
    A(2)->SetVarB(c.varB);
    A(2)->SetVarD(c.varD);
    // Sent by the timer (2) to the receiver 0: it is the sender that counts.
    EXPECT_EQ(DispatchMessage(0, 2, c.code), -1) << c.code << " " << c.varB;
    EXPECT_EQ(A(2)->VarB, c.varBAfter) << c.code << " " << c.varB;
    EXPECT_EQ(A(0)->VarB, 0);
    EXPECT_EQ(f->services.fixtureCalls, c.calls) << c.code << " " << c.varB << " " << c.varD;
  }
  // No timer in the sender's slot: nothing at all.
  Build(2);
  // Build(2) leaves slot 5 empty, so the dispatch does nothing and still returns -1.
  EXPECT_EQ(DispatchMessage(0, 5, MsgTimerSwitch), -1);
  EXPECT_TRUE(f->services.fixtureCalls.empty());
}

// ---- Releasing creatures from a pad ---------------------------------------------

class ReleaseGunkTest : public BuiltInTest {
 protected:
  // Actors: 0 pad, 1 pad's timer, 2..4 creatures, 5 heroine.
  void SetUp() override {
    Build(6);
    // GunkPoolList is global. The local pool replaces it here and the old one is restored in
    // TearDown.
    savedPool = GunkPoolList;
    GunkPoolList = &pool;
    for (int32_t c = 2; c <= 4; ++c) {
      // Creatures 2 to 4 start ready, frozen and hidden, as if waiting on the pad.
      pool.Append(new PoolEntry{c, 1});
      A(c)->SetFrozen(1);
      A(c)->SetHidden(1);
    }
    A(0)->SetX(100);
    A(0)->SetY(80);
    A(0)->SetVarA(2);
    A(0)->SetVarB(9);
  }
  void TearDown() override {
    ClearPoolList(&pool);
    GunkPoolList = savedPool;
  }
  PoolList pool;
  PoolList* savedPool = nullptr;
};

TEST_F(ReleaseGunkTest, ReleasesTheFirstReadyCreatureAtThePad) {
  EXPECT_EQ(DispatchMessage(0, 0, MsgReleaseGunk), -1);
  // The creature appears at the pad's x and 5 below its y (80 + 5), in state 18, shown. It copies
  // the pad's VarB and leaves the pool as not ready.
  EXPECT_EQ(A(2)->GetX(), 100);
  EXPECT_EQ(A(2)->GetY(), 85);
  EXPECT_EQ(A(2)->GetState(), 18);
  EXPECT_EQ(A(2)->frozen, 0);
  EXPECT_EQ(A(2)->hidden, 0);
  EXPECT_EQ(A(2)->VarB, 9);
  EXPECT_EQ(pool[0]->ready, 0);
  // The pad's VarA counts its remaining creatures, here 2 down to 1.
  EXPECT_EQ(A(0)->VarA, 1);
  EXPECT_EQ(A(0)->GetState(), 0);
  // The last creature of the pad: the pad closes and its timer stops.
  EXPECT_EQ(DispatchMessage(0, 0, MsgReleaseGunk), -1);
  EXPECT_EQ(A(3)->GetState(), 18);
  // At VarA 1 the pad goes to state 4 with 40 ticks, not the 14 that state was built with. It
  // freezes its timer, actor 1, and VarA stays at 1.
  EXPECT_EQ(A(0)->GetState(), 4);
  EXPECT_EQ(A(0)->GetTicksLeft(), 40);
  EXPECT_EQ(A(0)->VarA, 1);
  EXPECT_EQ(A(1)->frozen, 1);
}

TEST_F(ReleaseGunkTest, HeroineStandingOnThePadHoldsTheCreaturesBack) {
  struct Case {
    int32_t hx, hy;
    bool released;
  };
  // The pad is at (100,80). Only a heroine at y = 68 with x from 84 to 112 holds the creatures
  // back; one column or row outside releases them.
  const Case cases[] = {
      {100, 68, false}, {84, 68, false}, {83, 68, true}, {112, 68, false},
      {113, 68, true},  {100, 67, true}, {100, 69, true},
  };
  for (const Case& c : cases) {
    // Each case rebuilds the scene and pool so that no case sees the last one's release.
    SetUp();
    HeroineSlot = 5;
    A(5)->SetX(c.hx);
    A(5)->SetY(c.hy);
    DispatchMessage(0, 0, MsgReleaseGunk);
    EXPECT_EQ(A(2)->GetState() == 18, c.released) << c.hx << "," << c.hy;
    TearDown();
  }
}

TEST_F(ReleaseGunkTest, NoHeroineOnTheScreenAndNoFreeCreature) {
  // With no heroine on the screen, nothing blocks the release.
  HeroineSlot = kNoHeroine;
  EXPECT_EQ(DispatchMessage(0, 0, MsgReleaseGunk), -1);
  EXPECT_EQ(A(2)->GetState(), 18);
  for (int32_t c = 0; c < 3; ++c) pool[c]->ready = 0;
  A(0)->SetVarA(5);
  EXPECT_EQ(DispatchMessage(0, 0, MsgReleaseGunk), -1);
  // No ready creature: the pad's count stays at 5.
  EXPECT_EQ(A(0)->VarA, 5);
}

// ---- Firing ----------------------------------------------------------------------------

class FireTest : public BuiltInTest {
 protected:
  // Actors: 0 heroine, 1 her effect object, 2..4 shots of every weapon.
  void SetUp() override {
    Build(5);
    HeroineSlot = 0;
    // EngineWeapons is global. It is swapped for four local weapons, each with shots 2 to 4 ready
    // and 10 rounds.
    savedWeapons = EngineWeapons;
    EngineWeapons = weapons;
    for (WeaponClass& w : weapons) {
      for (int32_t s = 2; s <= 4; ++s) w.poolList.Append(new PoolEntry{s, 1});
      w.SetCount(10);
    }
    for (int32_t s = 2; s <= 4; ++s) {
      A(s)->SetState(1);
      A(s)->SetHidden(1);
      A(s)->SetFrozen(1);
    }
    A(0)->SetX(100);
    A(0)->SetY(50);
  }
  void TearDown() override {
    for (WeaponClass& w : weapons) ClearPoolList(&w.poolList);
    EngineWeapons = savedWeapons;
    // Weapon 0 is selected again so that the next test starts from it.
    SelectWeapon(0);
  }
  WeaponClass weapons[4];
  WeaponClass* savedWeapons = nullptr;
};

TEST_F(FireTest, FlamerFacingLeftStartsAtHerX) {
  SelectWeapon(0);
  A(0)->SetState(3);
  EXPECT_EQ(DispatchMessage(0, 0, MsgFireWeapon), -1);
  SingleActor* shot = A(2);
  EXPECT_EQ(shot->GetState(), 1);
  EXPECT_EQ(shot->GetX(), 100);
  // The shot starts at the heroine's x and 17 below her y (50 + 17).
  EXPECT_EQ(shot->GetY(), 67);
  EXPECT_EQ(shot->frozen, 0);
  EXPECT_EQ(shot->hidden, 0);
  EXPECT_EQ(shot->VarA, 1);
  EXPECT_EQ(shot->VarD, 0);
  EXPECT_EQ(shot->VarF, 1);
  EXPECT_EQ(weapons[0].GetCount(), 9);
  EXPECT_EQ(weapons[0].poolList[0]->ready, 0);
  // The counter shows the 9 rounds left. The shot's pool entry is marked not ready.
  EXPECT_EQ(f->services.counters, (std::vector<std::pair<int32_t, int32_t>>{{9, 158}}));
  EXPECT_EQ(f->services.played, (std::vector<int32_t>{139}));
}

TEST_F(FireTest, MachineGunShowsTheEffectObjectAndKeepsTheShotHidden) {
  SelectWeapon(1);
  A(0)->SetState(2);
  DispatchMessage(0, 0, MsgFireWeapon);
  EXPECT_EQ(A(1)->GetState(), 2);
  // The effect object sits at 100 + 16 and 17 below. The shot stays hidden 4 to her left.
  EXPECT_EQ(A(1)->GetX(), 116);
  EXPECT_EQ(A(1)->GetY(), 50 + 17);
  EXPECT_EQ(A(1)->hidden, 0);
  EXPECT_EQ(A(2)->GetState(), 2);
  EXPECT_EQ(A(2)->GetX(), 96);
  EXPECT_EQ(A(2)->hidden, 1);
  EXPECT_EQ(f->services.played, (std::vector<int32_t>{122}));
}

TEST_F(FireTest, EffectObjectPlacementByHeroineState) {
  struct Case {
    int8_t heroineState, effectState;
    int32_t effectX;
  };
  // Heroine states 1 and 3 put the effect at 100 - 7 = 93 in the same state. States 0, 2 and 4 put
  // it at 116, with state 0 showing as effect state 4.
  for (const Case& c : {Case{1, 1, 93}, Case{3, 3, 93}, Case{2, 2, 116}, Case{0, 4, 116}, Case{4, 4, 116}}) {
    SetUp();
    SelectWeapon(1);
    A(0)->SetState(c.heroineState);
    DispatchMessage(0, 0, MsgFireWeapon);
    EXPECT_EQ(A(1)->GetState(), c.effectState) << int(c.heroineState);
    EXPECT_EQ(A(1)->GetX(), c.effectX) << int(c.heroineState);
    TearDown();
  }
}

TEST_F(FireTest, SoundsAndOffsetsOfTheOtherWeapons) {
  struct Case {
    int8_t slot;
    int32_t sound, x, y;
  };
  // Weapons 2 and 3 place the shot 24 left of her x and 15 or 16 below her y, and it is shown.
  for (const Case& c : {Case{2, 147, 76, 65}, Case{3, 120, 76, 66}}) {
    SetUp();
    SelectWeapon(c.slot);
    A(0)->SetState(2);
    DispatchMessage(0, 0, MsgFireWeapon);
    EXPECT_EQ(f->services.played, (std::vector<int32_t>{c.sound})) << int(c.slot);
    EXPECT_EQ(A(2)->GetX(), c.x);
    EXPECT_EQ(A(2)->GetY(), c.y);
    EXPECT_EQ(A(2)->hidden, 0);
    TearDown();
  }
}

TEST_F(FireTest, NoAmmunitionOnlyPlaysEffect13) {
  weapons[0].SetCount(0);
  DispatchMessage(0, 0, MsgFireWeapon);
  EXPECT_EQ(weapons[0].GetCount(), 0);
  EXPECT_EQ(weapons[0].poolList[0]->ready, 1);
  EXPECT_EQ(A(2)->frozen, 1);
  EXPECT_TRUE(f->services.counters.empty());
  // With no rounds, only the empty sound plays. No shot leaves and the counter is not updated.
  EXPECT_EQ(f->services.played, (std::vector<int32_t>{113}));
}

TEST_F(FireTest, LastShotShowsZeroThenOnlyTheEmptySound) {
  weapons[0].SetCount(1);
  DispatchMessage(0, 0, MsgFireWeapon);
  // The last round updates the counter to 0. The next try only plays the empty sound.
  EXPECT_EQ(f->services.counters.back(), std::make_pair(0, 158));
  EXPECT_EQ(weapons[0].GetCount(), 0);
  DispatchMessage(0, 0, MsgFireWeapon);
  EXPECT_EQ(f->services.played, (std::vector<int32_t>{139, 113}));
}

TEST_F(FireTest, NoReadyShotDoesNothingAtAll) {
  for (int32_t s = 2; s <= 4; ++s) weapons[0].SetActorReady(s, 0);
  DispatchMessage(0, 0, MsgFireWeapon);
  // With no ready shot, not even the empty sound plays and the count stays at 10.
  EXPECT_TRUE(f->services.played.empty());
  EXPECT_EQ(weapons[0].GetCount(), 10);
}

TEST_F(FireTest, ReturnToPoolMarksTheReceiverReady) {
  DispatchMessage(0, 0, MsgFireWeapon);
  ASSERT_EQ(weapons[0].poolList[0]->ready, 0);
  // The receiver, shot 2, is marked ready again in weapon 0's pool.
  DispatchMessage(2, 2, Compound(MsgReturnToWeaponPool, 0));
  EXPECT_EQ(weapons[0].poolList[0]->ready, 1);
  // There are only four weapons, so index 7 changes nothing.
  DispatchMessage(2, 2, Compound(MsgReturnToWeaponPool, 7));  // no such weapon: nothing
}

}  // namespace

namespace {

// The trigger rule over a run of frames: 1 = fire held, 0 = released.
struct TriggerCase {
  const char* name;
  uint8_t singleShot;
  // One entry per frame, in order.
  std::vector<int> fire;
  int32_t shots;
};

class TriggerTest : public FireTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, ShotsFiredOverFrames) {
  const TriggerCase& c = GetParam();
  SelectWeapon(0);
  A(0)->SetState(2);
  weapons[0].SetSingleShot(c.singleShot);
  for (int held : c.fire) {
    // In single-shot mode, a shot leaves only on a frame where fire is held after a release. In
    // repeating mode, every held frame fires, so {1,1,0,1,1} gives 2 shots and holding for 4
    // frames gives 4.
    weapons[0].ApplyTrigger(0, held != 0);
    // Spent shots come back at once so that the pool never runs dry.
    for (int32_t s = 2; s <= 4; ++s) weapons[0].SetActorReady(s, 1);
  }
  EXPECT_EQ(10 - weapons[0].GetCount(), c.shots);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TriggerTest,
    ::testing::Values(TriggerCase{"HoldSingleShot", 1, {1, 1, 1, 1}, 1},
                      TriggerCase{"PressReleasePress", 1, {1, 1, 0, 1, 1}, 2},
                      TriggerCase{"TapEveryOtherFrame", 1, {1, 0, 1, 0, 1, 0}, 3},
                      TriggerCase{"HoldRepeating", 0, {1, 1, 1, 1}, 4},
                      TriggerCase{"Idle", 1, {0, 0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FireTest, TriggerSetsTheLatchEvenWhenNoShotLeaves) {
  for (int32_t s = 2; s <= 4; ++s) weapons[0].SetActorReady(s, 0);
  weapons[0].ApplyTrigger(0, true);
  // The latch is set by the press even though no shot could leave. The release clears it.
  EXPECT_EQ(weapons[0].triggerLatch, 1);
  weapons[0].ApplyTrigger(0, false);
  EXPECT_EQ(weapons[0].triggerLatch, 0);
}

}  // namespace
