// The heroine's teleport pads: down on either pad sends her to the other,
// the pair's one effect object playing where she stood; facing sideways she
// first turns to the front with the pad armed.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "elements/characters/heroine.h"
#include "elements/fixtures/heroine_pads.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// Builds the heroine and one pad record whose params give the partner's position. The record fills
// three slots: the first pad, its partner at pad + 1 and the shared effect at pad + 2.
class PelaPadTest : public PlayTest {
 protected:
  // Pads at (100, 150) and (200, 80); she stands on the first (y 150 - 24).
  void LoadPads(int8_t state, int32_t x = 104, int32_t y = 126) {
    TestScreen screen;
    heroine = screen.Heroine(x, y, state);
    pad = screen.Add(kTypePelaPad, 100, 150, 2, {200, 80});
    Load(screen);
  }
  SingleActor* Her() { return Actor(heroine); }
  SingleActor* Effect() { return Actor(pad + 2); }
  // A slot accepts down when the down flag in its input row 0 is 0; a missing row counts as not
  // accepting.
  bool Accepts(int32_t slot) {
    const OnOffMovement* row = Actor(slot)->InputRow(0);
    return row != nullptr && row->flags[InputDown] == 0;
  }

  int32_t heroine = 0;
  int32_t pad = 0;
};

TEST_F(PelaPadTest, TheRecordBuildsTwoPadsAndAHiddenEffect) {
  LoadPads(0);
  EXPECT_EQ(Actor(pad)->VarA, 1);
  EXPECT_EQ(Actor(pad + 1)->VarA, 2);
  EXPECT_EQ(Actor(pad + 1)->GetX(), 200);
  EXPECT_EQ(Actor(pad + 1)->GetY(), 80);
  EXPECT_EQ(Actor(pad + 1)->GetAnimation()->id, 203);
  EXPECT_EQ(Effect()->GetAnimation()->id, 327);
  EXPECT_EQ(Effect()->hidden, 1);
  EXPECT_EQ(Effect()->frozen, 1);
  EXPECT_FALSE(Accepts(pad));
  EXPECT_FALSE(Accepts(pad + 1));
}

// Worked numbers: she arrives at the partner's x + 2 and y - 24, giving (202, 56). The effect
// shows at her old x - 1 and the pad's y - 24, giving (103, 126). She ends facing the front one
// pixel further right, at 203.
TEST_F(PelaPadTest, FacingTheFrontDownSendsHerToThePartnerPad) {
  LoadPads(0);
  Frame();
  EXPECT_TRUE(Accepts(pad));
  EXPECT_FALSE(Accepts(pad + 1));
  Hold({InputDown});
  Frame();
  EXPECT_EQ(Her()->GetState(), kHeroineTeleportIn);
  EXPECT_EQ(Her()->GetX(), 202);
  EXPECT_EQ(Her()->GetY(), 56);
  EXPECT_EQ(Effect()->GetX(), 103);
  EXPECT_EQ(Effect()->GetY(), 126);
  EXPECT_EQ(Effect()->hidden, 0);
  EXPECT_EQ(Effect()->frozen, 0);
  EXPECT_FALSE(Accepts(pad));
  EXPECT_FALSE(Accepts(pad + 1));
  EXPECT_EQ(Actor(pad)->GetState(), 0);
  // The effect plays once and hides and freezes itself; she has arrived,
  // one pixel to the right, facing the front.
  EXPECT_LT(FramesUntil([&] { return Effect()->hidden == 1; }, 40), 40);
  EXPECT_EQ(Effect()->frozen, 1);
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == kHeroineFront; }, 40), 40);
  EXPECT_EQ(Her()->GetX(), 203);
  EXPECT_EQ(std::count(services.sounds.begin(), services.sounds.end(), 26), 1);
}

// From state 4 at x 100, down only turns her, clears her VarA and arms the pad (state 18). After
// release the armed pad sends her within 20 updates with no second press, and the effect appears
// at 99.
TEST_F(PelaPadTest, WalkingOntoThePadDownTurnsHerAndTheArmedPadSendsHerWithoutASecondPress) {
  LoadPads(4, 100);
  Frame();
  Hold({InputDown});
  Frame();
  EXPECT_EQ(Her()->GetState(), kHeroineTurnRightToFront);
  EXPECT_EQ(Her()->VarA, 0);
  EXPECT_EQ(Actor(pad)->GetState(), 18);
  EXPECT_FALSE(Accepts(pad));
  Release();
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == kHeroineTeleportIn; }, 20), 20);
  EXPECT_EQ(Her()->GetX(), 202);
  EXPECT_EQ(Her()->GetY(), 56);
  EXPECT_EQ(Actor(pad)->GetState(), 0);
  EXPECT_FALSE(Accepts(pad));
  EXPECT_EQ(Effect()->GetX(), 99);
}

TEST_F(PelaPadTest, TheWayBackPlaysTheSameEffectAtTheSecondPad) {
  LoadPads(0);
  Frame();
  Hold({InputDown});
  Frame();
  Release();
  EXPECT_LT(FramesUntil([&] { return Her()->GetState() == kHeroineFront && Effect()->frozen == 1; }, 60), 60);
  // A touch after her arrival lets the partner take down again.
  Frame();
  // Back from (203, 56), she lands at (102, 126) beside the first pad, and the effect plays at
  // (202, 56).
  EXPECT_TRUE(Accepts(pad + 1));
  Hold({InputDown});
  Frame();
  EXPECT_EQ(Her()->GetState(), kHeroineTeleportIn);
  EXPECT_EQ(Her()->GetX(), 102);
  EXPECT_EQ(Her()->GetY(), 126);
  EXPECT_EQ(Effect()->GetX(), 202);
  EXPECT_EQ(Effect()->GetY(), 56);
  EXPECT_EQ(Effect()->hidden, 0);
}

// Down on the first pad, called directly, by her state and place.
struct UseCase {
  int8_t state;
  int32_t y;
  int8_t heroineAfter;
  int8_t padAfter;
  int32_t xAfter, yAfter;
};

class PelaPadUseTest : public PelaPadTest, public ::testing::WithParamInterface<UseCase> {};

// UsePelaPad is called directly with the pad as both self and other. VarA 7 shows whether the call
// clears her VarA, which the cases expect only when the pad arms.
TEST_P(PelaPadUseTest, DownByHerStateAndPlace) {
  const UseCase c = GetParam();
  LoadPads(0);
  Her()->SetState(c.state);
  Her()->SetY(c.y);
  Her()->VarA = 7;
  // The pad is set to take down before the call, and every case expects it not to afterwards.
  Actor(pad)->SetInputResponse(0, InputDown, 0);
  CurrentPairSelf = pad;
  CurrentPairOther = pad;
  EXPECT_EQ(UsePelaPad(), -1);
  EXPECT_EQ(Her()->GetState(), c.heroineAfter);
  EXPECT_EQ(Her()->GetX(), c.xAfter);
  EXPECT_EQ(Her()->GetY(), c.yAfter);
  EXPECT_EQ(Her()->VarA, c.padAfter == 18 ? 0 : 7);
  EXPECT_EQ(Actor(pad)->GetState(), c.padAfter);
  EXPECT_EQ(Effect()->hidden, c.heroineAfter == kHeroineTeleportIn ? 0 : 1);
  EXPECT_FALSE(Accepts(pad));
}

// At y 126 (pad y 150 - 24): states 1 and 3 arm the pad and turn her to 10, states 2 and 4 arm it
// and turn her to 9, state 0 sends her, and 12 and 9 change nothing.
INSTANTIATE_TEST_SUITE_P(
    States, PelaPadUseTest,
    ::testing::Values(UseCase{1, 126, 10, 18, 104, 126}, UseCase{3, 126, 10, 18, 104, 126},
                      UseCase{2, 126, 9, 18, 104, 126}, UseCase{4, 126, 9, 18, 104, 126},
                      UseCase{0, 126, kHeroineTeleportIn, 0, 202, 56}, UseCase{12, 126, 12, 0, 104, 126},
                      UseCase{9, 126, 9, 0, 104, 126},
                      // At another height the press only turns down off again.
                      UseCase{0, 125, 0, 0, 104, 125}, UseCase{4, 127, 4, 0, 104, 127}));

// The range is shared with the finish pad: x - 6 to x + 10.
class PelaPadRangeTest : public PelaPadTest, public ::testing::WithParamInterface<std::pair<int32_t, bool>> {};

// With the pad at x 100, she is in range from 94 (100 - 6) through 110 (100 + 10); 93 and 111 are
// out.
TEST_P(PelaPadRangeTest, OnlyInRangeDoesThePadTakeDown) {
  const auto [x, accepts] = GetParam();
  LoadPads(0, x);
  CurrentPairSelf = pad;
  CurrentPairOther = heroine;
  TrackHeroineOnPelaPad();
  EXPECT_EQ(Accepts(pad), accepts);
}

INSTANTIATE_TEST_SUITE_P(Edges, PelaPadRangeTest,
                         ::testing::Values(std::pair{93, false}, std::pair{94, true}, std::pair{110, true},
                                           std::pair{111, false}));

// The armed partner sends her from x 150, well outside its range, to (102, 126). The effect goes
// to her x - 1 and the partner's y - 24, giving (149, 56), not to her y of 40.
TEST_F(PelaPadTest, AnArmedPadSendsHerWhereverSheStandsOnIt) {
  LoadPads(0, 150, 40);
  Actor(pad + 1)->SetState(18);
  CurrentPairSelf = pad + 1;
  CurrentPairOther = heroine;
  TrackHeroineOnPelaPad();
  EXPECT_EQ(Her()->GetState(), kHeroineTeleportIn);
  EXPECT_EQ(Her()->GetX(), 102);
  EXPECT_EQ(Her()->GetY(), 126);
  EXPECT_EQ(Actor(pad + 1)->GetState(), 0);
  EXPECT_EQ(Effect()->GetX(), 149);
  EXPECT_EQ(Effect()->GetY(), 56);
  // Not facing the front, the armed pad waits.
  Actor(pad)->SetState(18);
  Her()->SetState(9);
  CurrentPairSelf = pad;
  TrackHeroineOnPelaPad();
  EXPECT_EQ(Actor(pad)->GetState(), 18);
  EXPECT_EQ(Her()->GetState(), 9);
}

// After a send, an armed partner and a pad set to accept, NewAttempt leaves both pads idle and not
// taking down, the effect hidden and frozen, and her back at (104, 126).
TEST_F(PelaPadTest, EveryAttemptPutsThePadsBackIdle) {
  LoadPads(0);
  Frame();
  Hold({InputDown});
  Frame();
  Actor(pad + 1)->SetState(18);
  Actor(pad)->SetInputResponse(0, InputDown, 0);
  NewAttempt();
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(Actor(pad + k)->GetState(), 0);
    EXPECT_FALSE(Accepts(pad + k));
  }
  EXPECT_EQ(Effect()->hidden, 1);
  EXPECT_EQ(Effect()->frozen, 1);
  EXPECT_EQ(Her()->GetX(), 104);
  EXPECT_EQ(Her()->GetY(), 126);
}

}  // namespace
}  // namespace play_test
