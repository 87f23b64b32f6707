// The portal pair: creatures, shots and (through big portals) the heroine
// carried from one mouth out of the other, turned back or stopped at the
// backs; the pictures and distances by the size word.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "elements/characters/heroine.h"
#include "elements/characters/weapon_actor.h"
#include "elements/fixtures/portal.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// First shot slot of each weapon after the heroine's slot.
constexpr int32_t kFirstShot[4] = {2, 32, 47, 52};

constexpr int32_t kRight = 1;  // mouth on the right side
constexpr int32_t kLeft = 2;   // mouth on the left side
constexpr int32_t kBig = 1;
constexpr int32_t kSmall = 2;

class PortalTest : public PlayTest {
 protected:
  // The pair: the first at (100, 100), the second at (200, secondY).
  int32_t AddPair(TestScreen& screen, int32_t mouth1, int32_t mouth2, int32_t size,
                  int32_t secondY = 60) {
    portal = screen.Add(kTypePortal, 100, 100, 3, {200, secondY, mouth1, mouth2, size});
    return portal;
  }
  int32_t Sounds(int32_t effect) const {
    return int32_t(std::count(services.sounds.begin(), services.sounds.end(), effect));
  }

  int32_t portal = 0;
};

// A creature walking into the pair: where it is carried and how it comes out.
struct CreatureCase {
  int32_t mouth1, mouth2, size;
  int8_t walk;       // 1 left, 2 right
  int32_t startX;    // at y 102
  int32_t carriedAt;  // its x when carried
  int8_t outState;
  int32_t outX, outY;  // the second portal at (200, 60)
};

class PortalCreatureTest : public PortalTest, public ::testing::WithParamInterface<CreatureCase> {};

TEST_P(PortalCreatureTest, ACreatureInTheMouthComesOutOfThePartnerWalkingOut) {
  const CreatureCase c = GetParam();
  TestScreen screen;
  AddPair(screen, c.mouth1, c.mouth2, c.size);
  const int32_t gunk = screen.Gunk(c.startX, 102, c.walk);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  // One pixel an update: it reaches the mouth's reach and no sooner.
  const int32_t steps = c.walk == 1 ? c.startX - c.carriedAt : c.carriedAt - c.startX;
  Frames(steps - 1);
  EXPECT_EQ(creature->GetY(), 102);
  EXPECT_EQ(creature->GetState(), c.walk);
  Frame();
  EXPECT_EQ(creature->GetState(), c.outState);
  EXPECT_EQ(creature->GetX(), c.outX);
  EXPECT_EQ(creature->GetY(), c.outY);
  // It walks on out of the partner's mouth, never carried back.
  Frames(30);
  EXPECT_EQ(creature->GetState(), c.outState);
  EXPECT_EQ(creature->GetX(), c.outX + (c.outState == 1 ? -30 : 30));
  EXPECT_EQ(creature->GetY(), c.outY);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PortalCreatureTest,
    ::testing::Values(
        // Small: into the right mouth at x 103, out of the left one at its x and y + 2.
        CreatureCase{kRight, kLeft, kSmall, 1, 130, 103, 1, 200, 62},
        // Big: carried at 111 (not at 112), out at y + 19.
        CreatureCase{kRight, kLeft, kBig, 1, 130, 111, 1, 200, 79},
        // Out of a right mouth: at its x + e, walking right.
        CreatureCase{kRight, kRight, kSmall, 1, 130, 103, 2, 203, 62},
        CreatureCase{kRight, kRight, kBig, 1, 130, 111, 2, 211, 79},
        // A left mouth takes a creature walking right once it is at the portal's x.
        CreatureCase{kLeft, kLeft, kSmall, 2, 80, 100, 1, 200, 62},
        // A mouth word of 0 acts as a left mouth.
        CreatureCase{0, kLeft, kBig, 2, 80, 100, 1, 200, 79},
        // Another size word: big pictures, small distances.
        CreatureCase{kRight, kLeft, 0, 1, 130, 103, 1, 200, 62}));

// At a portal's back a creature turns as at a wall: at its first touch.
struct BackCase {
  int32_t mouth, size;
  int8_t walk;
  int32_t startX;
  int8_t turn;
  int32_t turnX;
};

class PortalBackTest : public PortalTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(PortalBackTest, ACreatureAtTheBackTurnsAtItsFirstTouch) {
  const BackCase c = GetParam();
  TestScreen screen;
  AddPair(screen, c.mouth, kLeft, c.size);
  const int32_t gunk = screen.Gunk(c.startX, 102, c.walk);
  Load(screen);
  SingleActor* creature = Actor(gunk);
  EXPECT_LT(FramesUntil([&] { return creature->GetState() != c.walk; }, 60), 60);
  EXPECT_EQ(creature->GetState(), c.turn);
  EXPECT_EQ(creature->GetX(), c.turnX);
  EXPECT_EQ(creature->GetY(), 102);
}

INSTANTIATE_TEST_SUITE_P(Backs, PortalBackTest,
                         ::testing::Values(BackCase{kRight, kSmall, 2, 80, 7, 93},
                                           BackCase{kRight, kBig, 2, 80, 7, 93},
                                           BackCase{kLeft, kSmall, 1, 130, 5, 110},
                                           BackCase{kLeft, kBig, 1, 130, 5, 118}));

// The picture follows the size word and whether the mouth word is 2; the
// first portal shows parameter 2's, the second parameter 3's.
class PortalPictureTest : public PortalTest,
                          public ::testing::WithParamInterface<std::tuple<int32_t, int32_t>> {};

TEST_P(PortalPictureTest, PicturesBySizeAndMouthWords) {
  const auto [size, mouth] = GetParam();
  TestScreen screen;
  const int32_t other = (mouth + 1) % 3;
  AddPair(screen, mouth, other, size);
  Load(screen);
  const auto picture = [&](int32_t m) { return size == 2 ? (m == 2 ? 246 : 245) : (m == 2 ? 248 : 247); };
  EXPECT_EQ(Actor(portal)->GetAnimation()->id, picture(mouth));
  EXPECT_EQ(Actor(portal + 1)->GetAnimation()->id, picture(other));
  EXPECT_EQ(Actor(portal + 1)->GetX(), 200);
  EXPECT_EQ(Actor(portal + 1)->GetY(), 60);
  EXPECT_EQ(Actor(portal)->VarA, 1);
  EXPECT_EQ(Actor(portal + 1)->VarA, 2);
  EXPECT_EQ(Actor(portal + 1)->VarB, mouth);
  EXPECT_EQ(Actor(portal + 1)->VarC, other);
  EXPECT_EQ(Actor(portal + 1)->VarD, size);
}

INSTANTIATE_TEST_SUITE_P(SizeAndMouth, PortalPictureTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0, 1, 2)));

TEST_F(PortalTest, ASmallPortalHoldsTheHeroineLikeAWall) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(60, 90, 4);
  AddPair(screen, kLeft, kLeft, kSmall);
  Load(screen);
  Hold({InputRight});
  Frames(20);
  EXPECT_EQ(Actor(heroine)->GetState(), 4);
  EXPECT_EQ(Actor(heroine)->GetX(), 100 - 16);
  EXPECT_EQ(Actor(heroine)->GetY(), 90);
  EXPECT_EQ(Sounds(28), 0);
}

TEST_F(PortalTest, BigPortalsCarryHerBothWaysWithTheirSound) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(130, 102, 3);
  AddPair(screen, kRight, kLeft, kBig);
  Load(screen);
  SingleActor* her = Actor(heroine);
  // Walking left she reaches x 103 in nine frames and is carried out of the
  // left mouth, standing one pixel outside its reach.
  Hold({InputLeft});
  Frames(8);
  EXPECT_EQ(her->GetX(), 106);
  EXPECT_EQ(Sounds(28), 0);
  Frame();
  EXPECT_EQ(her->GetState(), 3);
  EXPECT_EQ(her->GetX(), 199);
  EXPECT_EQ(her->GetY(), 62);
  EXPECT_EQ(Sounds(28), 1);
  Release();
  Frames(3);
  EXPECT_EQ(her->GetX(), 199);
  EXPECT_EQ(Sounds(28), 1);
  // Walking right into the left mouth she is carried back once at its x.
  Hold({InputRight});
  EXPECT_LT(FramesUntil([&] { return Sounds(28) == 2; }, 20), 20);
  EXPECT_EQ(her->GetState(), 4);
  EXPECT_EQ(her->GetX(), 103);
  EXPECT_EQ(her->GetY(), 102);
  // Still holding right she walks out of the right mouth on the next frame.
  Frames(5);
  EXPECT_EQ(her->GetState(), 2);
  EXPECT_GT(her->GetX(), 110);
  EXPECT_EQ(Sounds(28), 2);
}

// The game's side without the passage sound loaded.
class NoPassageSound : public PlayServices {
 public:
  int32_t SoundHandle(int32_t effect) override { return effect == 28 ? -1 : PlayServices::SoundHandle(effect); }
};

TEST_F(PortalTest, WithoutItsSoundTheCarryIsSilent) {
  NoPassageSound quiet;
  SetGameServices(&quiet);
  TestScreen screen;
  const int32_t heroine = screen.Heroine(130, 102, 3);
  AddPair(screen, kRight, kLeft, kBig);
  Load(screen);
  Hold({InputLeft});
  Frames(9);
  EXPECT_EQ(Actor(heroine)->GetX(), 199);
  EXPECT_TRUE(quiet.sounds.empty());
  SetGameServices(&services);
}

TEST_F(PortalTest, AtAPortalWhoseMouthIsRightSheIsSentBackEachFrameUntilSheWalksOut) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(130, 102, 3);
  AddPair(screen, kRight, kRight, kBig, 100);
  Load(screen);
  SingleActor* her = Actor(heroine);
  Hold({InputLeft});
  Frames(9);
  EXPECT_EQ(her->GetX(), 203);
  EXPECT_EQ(her->GetState(), 4);
  EXPECT_EQ(Sounds(28), 1);
  // Standing in the second's reach, she goes back and forth every frame.
  Release();
  for (int32_t k = 0; k < 4; ++k) {
    Frame();
    EXPECT_EQ(her->GetX(), k % 2 == 0 ? 103 : 203);
    EXPECT_EQ(her->GetState(), 4);
    EXPECT_EQ(Sounds(28), 2 + k);
  }
  // Walking right takes her out of the reach before the next pass.
  Hold({InputRight});
  Frames(5);
  EXPECT_EQ(her->GetState(), 2);
  EXPECT_EQ(Sounds(28), 5);
}

// Shots met directly: the action with the portal as its fixture.
class PortalShotTest : public PortalTest {
 protected:
  // A big or small pair with the second at (200, 80), the first at y 50,
  // and a heroine whose shots the tests place.
  void LoadPair(int32_t mouth1, int32_t mouth2, int32_t size) {
    TestScreen screen;
    heroine = screen.Heroine(10, 150, 4, {1, 1, 1, 1});
    portal = screen.Add(kTypePortal, 100, 50, 3, {200, 80, mouth1, mouth2, size});
    Load(screen);
  }
  SingleActor* Meet(int32_t weapon, int8_t state, int32_t x) {
    const int32_t slot = heroine + kFirstShot[weapon];
    SingleActor* shot = Actor(slot);
    shot->SetState(state);
    shot->SetX(x);
    shot->SetY(52);
    shot->SetHidden(0);
    shot->VarB = 0;
    shot->VarC = 0;
    shot->VarD = weapon;
    shot->VarE = 0;
    shot->VarF = 1;
    CurrentPairOther = slot;
    CurrentPairSelf = portal;
    EXPECT_EQ(TeleportWeaponAtPortal(), -1);
    return shot;
  }

  int32_t heroine = 0;
};

struct ShotStopCase {
  int32_t weapon, size, mouth;
  int8_t flying;
  int32_t x;
  int8_t stopped;
  int32_t stopX, stopY;
};

class PortalShotStopTest : public PortalShotTest, public ::testing::WithParamInterface<ShotStopCase> {};

TEST_P(PortalShotStopTest, AShotStopsAtTheBack) {
  const ShotStopCase c = GetParam();
  LoadPair(c.mouth, kLeft, c.size);
  SingleActor* shot = Meet(c.weapon, c.flying, c.x);
  EXPECT_EQ(shot->GetState(), c.stopped);
  EXPECT_EQ(shot->GetX(), c.stopX);
  EXPECT_EQ(shot->GetY(), c.stopY);
  EXPECT_EQ(shot->hidden, 0);
  EXPECT_EQ(shot->VarB, 1);
  EXPECT_EQ(shot->VarC, c.stopped == 4 ? 100 : c.stopX);
  EXPECT_EQ(shot->VarE, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Backs, PortalShotStopTest,
    ::testing::Values(
        // Stasis beam at a big right-mouthed portal at y 50: 50 - 13 + 17; its impact is 3 wide.
        ShotStopCase{kStasisBeam, kBig, kRight, 2, 70, 4, 97, 54},
        // Flamer at a small one: 50 - 2; its impact is 6 wide.
        ShotStopCase{kFlamer, kSmall, kRight, 2, 92, 4, 94, 48},
        // Flying left into a left-mouthed portal's back: at its right edge.
        ShotStopCase{kFlamer, kSmall, kLeft, 1, 105, 3, 110, 48},
        ShotStopCase{kLaserCannon, kBig, 0, 1, 110, 3, 118, 54},
        ShotStopCase{kMachineGun, kBig, kRight, 2, 85, 4, 95, 65}));

struct ShotCarryCase {
  int32_t weapon, size, mouth1, mouth2;
  int8_t flying;
  int32_t x;
  int32_t limit, side;
  int8_t passing;
  int32_t outX, outY;
};

class PortalShotCarryTest : public PortalShotTest, public ::testing::WithParamInterface<ShotCarryCase> {};

TEST_P(PortalShotCarryTest, AShotInTheMouthIsPassedOnHiddenWithAHitLimit) {
  const ShotCarryCase c = GetParam();
  LoadPair(c.mouth1, c.mouth2, c.size);
  SingleActor* shot = Meet(c.weapon, c.flying, c.x);
  EXPECT_EQ(shot->GetState(), c.passing);
  EXPECT_EQ(shot->GetX(), c.outX);
  EXPECT_EQ(shot->GetY(), c.outY);
  EXPECT_EQ(shot->hidden, 1);
  EXPECT_EQ(shot->VarE, c.limit);
  EXPECT_EQ(shot->VarF, c.side);
  EXPECT_EQ(shot->VarB, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Mouths, PortalShotCarryTest,
    ::testing::Values(
        // Left into a right mouth, out of a left one: at its x + 1 and one
        // flight step on, 10 to the left (overlapping the mouth by a pixel);
        // y + 2 + 0.
        ShotCarryCase{kFlamer, kSmall, kRight, kLeft, 1, 100, 100, 1, 8, 191, 82},
        // Right into a left mouth, out of a right one: x + pw - sw - 1, one step on.
        ShotCarryCase{kFlamer, kSmall, kLeft, kRight, 2, 95, 109, 2, 6, 209, 82},
        // Any state but the way out of the back is carried (here an impact).
        ShotCarryCase{kFlamer, kSmall, kRight, kLeft, 3, 100, 100, 1, 8, 191, 82},
        // The weapon's own y offset and the big portal's 17; its own step.
        ShotCarryCase{kStasisBeam, kBig, kRight, kRight, 1, 100, 100, 1, 6, 217, 97},
        ShotCarryCase{kMachineGun, kBig, kLeft, kLeft, 2, 90, 117, 2, 8, 181, 100},
        ShotCarryCase{kLaserCannon, kBig, kLeft, kLeft, 2, 90, 117, 2, 8, 161, 98}));

// Flying right with its tail in a right mouth, flying left with its head
// one pixel into a left mouth: the limit goes, nothing else changes.
struct ExitCase {
  int32_t mouth;
  int8_t flying;
  int32_t x;
};

class PortalShotExitTest : public PortalShotTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(PortalShotExitTest, LeavingTheMouthClearsTheHitLimit) {
  const ExitCase c = GetParam();
  LoadPair(c.mouth, kLeft, kSmall);
  const int32_t slot = heroine + kFirstShot[kFlamer];
  SingleActor* shot = Actor(slot);
  shot->VarD = kFlamer;
  shot->VarE = 150;
  shot->VarF = 2;
  shot->SetState(c.flying);
  shot->SetX(c.x);
  shot->SetY(52);
  CurrentPairOther = slot;
  CurrentPairSelf = portal;
  TeleportWeaponAtPortal();
  EXPECT_EQ(shot->VarE, 0);
  EXPECT_EQ(shot->VarF, 1);
  EXPECT_EQ(shot->GetState(), c.flying);
  EXPECT_EQ(shot->GetX(), c.x);
  EXPECT_EQ(shot->GetY(), 52);
  EXPECT_EQ(shot->VarB, 0);
}

INSTANTIATE_TEST_SUITE_P(Mouths, PortalShotExitTest,
                         ::testing::Values(ExitCase{kRight, 2, 109}, ExitCase{kLeft, 1, 91}));

TEST_F(PortalTest, AFiredShotCrossesThePairAndFliesOnUnlimited) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(150, 35, 3, {1, 0, 0, 0});
  portal = screen.Add(kTypePortal, 100, 50, 3, {40, 80, kRight, kLeft, kSmall});
  const int32_t gunk = screen.Gunk(12, 80, 0);
  Load(screen);
  SingleActor* shot = Actor(heroine + kFirstShot[kFlamer]);
  Hold({InputFire});
  // 150, 140, ... it reaches the first portal at x 100 and is passed on,
  // hidden, its first step out of the second's mouth already taken.
  EXPECT_LT(FramesUntil([&] { return shot->GetState() == 8; }, 10), 10);
  EXPECT_EQ(shot->GetX(), 31);
  EXPECT_EQ(shot->GetY(), 82);
  EXPECT_EQ(shot->hidden, 1);
  EXPECT_EQ(shot->VarE, 100);
  // One frame later it flies left again, shown, and its touch of the second
  // portal, one pixel inside the mouth, lifts the limit.
  Frame();
  EXPECT_EQ(shot->GetState(), 1);
  EXPECT_EQ(shot->GetX(), 31);
  EXPECT_EQ(shot->hidden, 0);
  EXPECT_EQ(shot->VarE, 0);
  Frame();
  EXPECT_EQ(shot->GetX(), 21);
  EXPECT_EQ(shot->GetState(), 1);
  // Unlimited, it burns the creature beyond the exit.
  Frame();
  EXPECT_EQ(Actor(gunk)->GetState(), 16);
  EXPECT_EQ(shot->hidden, 1);
}

}  // namespace
}  // namespace play_test
