// The four weapons in play: the fire trigger rule and pool limits, shots in
// flight, their impacts at walls and what each does to the creatures.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements/characters/weapon_actor.h"
#include "engine/emessage.h"
#include "engine/input_devices.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

// First shot slot of each weapon after the heroine's slot.
constexpr int32_t kFirstShot[4] = {2, 32, 47, 52};

// Tests that build their own screen set `heroine` from it, so Shot and the pool checks count slots
// from that heroine.
class WeaponTest : public PlayTest {
 protected:
  // The heroine facing right at (100, 100) with these ammunition counts.
  void LoadWith(std::vector<int32_t> ammo, TestScreen screen = {}) {
    heroine = screen.Heroine(100, 100, 4, std::move(ammo));
    Load(screen);
  }
  // Shot slots run on from the heroine's slot: Shot(1, 2) is heroine + 32 + 2 = heroine + 34.
  // `weapon` must be 0 to 3 to index kFirstShot.
  SingleActor* Shot(int32_t weapon, int32_t k = 0) { return Actor(heroine + kFirstShot[weapon] + k); }
  // Fire held for one frame, then released for one.
  void Pull() {
    Hold({InputFire});
    Frame();
    Release();
    Frame();
  }
  // A creature in `creatureState` at (creatureX, 113) in the line of fire of
  // the heroine at (100, 100) in state `facing`, who holds fire with two
  // rounds of `weapon` until the shot acts on it (at most 10 frames).
  SingleActor* ShootAt(int32_t weapon, int8_t facing, int8_t creatureState, int32_t creatureX) {
    TestScreen screen;
    std::vector<int32_t> ammo = {0, 0, 0, 0};
    ammo[size_t(weapon)] = 2;
    heroine = screen.Heroine(100, 100, facing, ammo);
    const int32_t gunk = screen.Gunk(creatureX, 113, creatureState);
    Load(screen);
    Hold({InputFire});
    SingleActor* creature = Actor(gunk);
    // The wait ends when the creature's state changes or its ticks left pass 2, which catches the
    // stasis beam, where the state stays as it was; reaching 10 frames fails the test.
    EXPECT_LT(FramesUntil([&] { return creature->GetState() != creatureState || creature->GetTicksLeft() > 2; }, 10),
              10);
    return creature;
  }
  // True if `effect` was played at least once since the sound list was last cleared.
  bool Played(int32_t effect) const {
    return std::count(services.sounds.begin(), services.sounds.end(), effect) > 0;
  }

  int32_t heroine = 0;
};

TEST_F(WeaponTest, OnePressOneShotFromThePool) {
  LoadWith({3, 0, 0, 0});
  EXPECT_EQ(GetSelectedWeapon(), 0);
  Hold({InputFire});
  Frame();
  // One frame of held fire spends one round, 3 to 2, records one counter update and plays sound
  // 39.
  EXPECT_EQ(weapons[0].GetCount(), 2);
  ASSERT_EQ(services.counters.size(), 1u);
  EXPECT_EQ(services.counters[0], std::make_pair(2, 158));
  EXPECT_TRUE(Played(39));
  SingleActor* shot = Shot(0);
  EXPECT_EQ(shot->frozen, 0);
  EXPECT_EQ(shot->hidden, 0);
  EXPECT_EQ(shot->GetState(), 2);
  // A rightward flamer shot starts 6 beside her and has already moved 10 by the end of the frame:
  // 100 + 6 + 10 = 116.
  EXPECT_EQ(shot->GetX(), 100 + 6 + 10);
  EXPECT_EQ(shot->GetY(), 117);
  // The shot in slot heroine + 2 is out of the pool, so the next ready one is heroine + 3.
  EXPECT_EQ(weapons[0].FirstReadyActor(), heroine + 3);
  // Held fire fires no second shot; the shot flies 10 pixels a frame.
  Frames(5);
  EXPECT_EQ(weapons[0].GetCount(), 2);
  // Five more frames of 10 pixels: 116 + 50 = 166.
  EXPECT_EQ(shot->GetX(), 166);
  Release();
  Frame();
  // A release frame, then a new press, spends the second round into the next slot.
  Hold({InputFire});
  Frame();
  EXPECT_EQ(weapons[0].GetCount(), 1);
  EXPECT_EQ(Shot(0, 1)->frozen, 0);
}

TEST_F(WeaponTest, FiringLeftPutsTheShotAtHerX) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 3, {3, 0, 0, 0});
  Load(screen);
  Hold({InputFire});
  Frame();
  // Facing left (state 3) the shot goes in state 1 from her x and moves 10 in the same frame: 100
  // - 10 = 90.
  EXPECT_EQ(Shot(0)->GetState(), 1);
  EXPECT_EQ(Shot(0)->GetX(), 90);
}

TEST_F(WeaponTest, FireIsLatchedWhileHerStateIgnoresIt) {
  LoadWith({3, 0, 0, 0});
  Hold({InputLeft, InputFire});
  Frame();  // fires and turns (state 7 ignores fire)
  EXPECT_EQ(weapons[0].GetCount(), 2);
  Hold({});
  Frames(2);
  Hold({InputFire});
  Frames(4);  // the turn ends; fire was never seen idle in a state that takes it
  EXPECT_EQ(weapons[0].GetCount(), 2);
  Release();
  Frame();
  Hold({InputFire});
  Frame();
  // Only a fresh press after a release fires again once she is in a state that takes fire.
  EXPECT_EQ(weapons[0].GetCount(), 1);
}

struct PoolCase {
  int32_t weapon;
  int32_t poolSize;
  int32_t fireSound;
};

class WeaponPoolTest : public WeaponTest, public ::testing::WithParamInterface<PoolCase> {};

// With 40 rounds each Pull fires one shot and plays the fire sound once, until every shot of the
// pool is in flight; the next Pull spends no round and plays nothing.
TEST_P(WeaponPoolTest, AllShotsOfAWeaponInFlightFireNothingAtAll) {
  const PoolCase c = GetParam();
  std::vector<int32_t> ammo = {0, 0, 0, 0};
  ammo[size_t(c.weapon)] = 40;
  LoadWith(ammo);
  EXPECT_EQ(GetSelectedWeapon(), c.weapon);
  for (int32_t k = 0; k < c.poolSize; ++k) Pull();
  EXPECT_EQ(weapons[c.weapon].GetCount(), 40 - c.poolSize);
  EXPECT_EQ(weapons[c.weapon].FirstReadyActor(), -1);
  EXPECT_EQ(std::count(services.sounds.begin(), services.sounds.end(), c.fireSound), c.poolSize);
  services.sounds.clear();
  Pull();
  EXPECT_EQ(weapons[c.weapon].GetCount(), 40 - c.poolSize);
  EXPECT_TRUE(services.sounds.empty());
  // Lost shots come back only with the next attempt.
  Frames(100);
  EXPECT_EQ(weapons[c.weapon].FirstReadyActor(), -1);
  NewAttempt();
  // NewAttempt puts every shot back in the pool and restores the 40 rounds.
  EXPECT_EQ(weapons[c.weapon].FirstReadyActor(), heroine + kFirstShot[c.weapon]);
  EXPECT_EQ(weapons[c.weapon].GetCount(), 40);
}

// The pool sizes match the slot spacing in kFirstShot: 2 + 30 = 32, 32 + 15 = 47, 47 + 5 = 52, 52
// + 5 = 57.
INSTANTIATE_TEST_SUITE_P(EachWeapon, WeaponPoolTest,
                         ::testing::Values(PoolCase{kFlamer, 30, 39}, PoolCase{kMachineGun, 15, 22},
                                           PoolCase{kStasisBeam, 5, 47}, PoolCase{kLaserCannon, 5, 20}));

// Each weapon's shot leaves from its offset beside her (facing right) or at
// her x (facing left) and flies at its own speed, moving in the frame it is
// fired.
struct FlightCase {
  int32_t weapon;
  int8_t facing;
  int32_t firstX;  // after the frame it is fired in
  int32_t y;
  int32_t speed;   // pixels a frame, signed
};

class WeaponFlightTest : public WeaponTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(WeaponFlightTest, ShotsFlyAtTheirWeaponsSpeed) {
  const FlightCase c = GetParam();
  TestScreen screen;
  std::vector<int32_t> ammo = {0, 0, 0, 0};
  ammo[size_t(c.weapon)] = 1;
  heroine = screen.Heroine(150, 100, c.facing, ammo);
  Load(screen);
  Hold({InputFire});
  Frame();
  SingleActor* shot = Shot(c.weapon);
  // A rightward shot flies in state 2, a leftward one in state 1.
  EXPECT_EQ(shot->GetState(), c.speed > 0 ? 2 : 1);
  EXPECT_EQ(shot->GetX(), c.firstX);
  EXPECT_EQ(shot->GetY(), c.y);
  for (int32_t k = 1; k <= 3; ++k) {
    Frame();
    EXPECT_EQ(shot->GetX(), c.firstX + k * c.speed) << k;
    EXPECT_EQ(shot->GetY(), c.y) << k;
  }
}

// Rightward firstX is her x plus the weapon's offset plus one move, as 150 - 4 + 20 = 166 for the
// machine gun; leftward it is her x less one move.
INSTANTIATE_TEST_SUITE_P(EachWeapon, WeaponFlightTest,
                         ::testing::Values(FlightCase{kFlamer, 4, 150 + 6 + 10, 117, 10},
                                           FlightCase{kFlamer, 3, 150 - 10, 117, -10},
                                           FlightCase{kMachineGun, 4, 150 - 4 + 20, 118, 20},
                                           FlightCase{kMachineGun, 3, 150 - 20, 118, -20},
                                           FlightCase{kStasisBeam, 4, 150 - 24 + 40, 115, 40},
                                           FlightCase{kStasisBeam, 3, 150 - 40, 115, -40},
                                           FlightCase{kLaserCannon, 4, 150 - 24 + 40, 116, 40},
                                           FlightCase{kLaserCannon, 3, 150 - 40, 116, -40}));

// Each weapon keeps its own latch: held fire fires weapon 1 at once on selecting it, but weapon 0
// stays latched from its own shot and fires nothing on coming back.
TEST_F(WeaponTest, AnotherWeaponFiresAtOnceWhenItsOwnLatchIsClear) {
  LoadWith({3, 3, 0, 0});
  Hold({InputFire});
  Frame();
  EXPECT_EQ(weapons[0].GetCount(), 2);
  SelectWeapon(1);
  Frame();
  EXPECT_EQ(weapons[1].GetCount(), 2);
  SelectWeapon(0);
  Frame();
  EXPECT_EQ(weapons[0].GetCount(), 2);
}

TEST_F(WeaponTest, NoAmmunitionPlaysTheEmptySoundOnly) {
  LoadWith({0, 0, 0, 0});
  Pull();
  // With no rounds a press plays sound 13 alone, records no counter and leaves the first shot
  // frozen.
  EXPECT_EQ(services.sounds, std::vector<int32_t>{13});
  EXPECT_TRUE(services.counters.empty());
  EXPECT_EQ(Shot(0)->frozen, 1);
}

TEST_F(WeaponTest, TheMachineGunShowsItsFlashAndFliesHidden) {
  LoadWith({0, 5, 0, 0});
  Hold({InputFire});
  Frame();
  // The flash in slot heroine + 1 shows in state 4 at (116, 117) while the machine-gun shot moves
  // hidden.
  SingleActor* flash = Actor(heroine + 1);
  EXPECT_EQ(flash->GetState(), 4);
  EXPECT_EQ(flash->hidden, 0);
  EXPECT_EQ(flash->GetX(), 116);
  EXPECT_EQ(flash->GetY(), 117);
  EXPECT_EQ(Shot(1)->hidden, 1);
  EXPECT_EQ(Shot(1)->frozen, 0);
  EXPECT_TRUE(Played(22));
  // One play of the flash, then it hides and freezes itself.
  Frames(6);
  EXPECT_EQ(flash->hidden, 1);
  EXPECT_EQ(flash->frozen, 1);
}

struct ImpactCase {
  int32_t weapon;
  int32_t impactWidth;
  int32_t y;  // her y + the weapon's offset, less the impact's rise
  int32_t sound;
  int32_t impactFrames;
};

class WeaponImpactTest : public WeaponTest, public ::testing::WithParamInterface<ImpactCase> {};

// The shot flies at a wall at x 200 until its impact (state 4), which ends with its right side on
// the wall, records VarB 1 and VarC 200, and after impactFrames parks the shot (state 2, hidden,
// frozen) back in its pool.
TEST_P(WeaponImpactTest, AShotStopsAtTheWallWithItsImpactAndGoesBackToItsPool) {
  const ImpactCase c = GetParam();
  TestScreen screen;
  std::vector<int32_t> ammo = {0, 0, 0, 0};
  ammo[size_t(c.weapon)] = 2;
  heroine = screen.Heroine(100, 100, 4, ammo);
  screen.Wall(200, 90);
  Load(screen);
  Hold({InputFire});
  SingleActor* shot = Shot(c.weapon);
  EXPECT_LT(FramesUntil([&] { return shot->GetState() == 4; }, 20), 20);
  EXPECT_EQ(shot->GetX(), 200 - c.impactWidth);
  EXPECT_EQ(shot->GetY(), c.y);
  EXPECT_EQ(shot->hidden, 0);
  EXPECT_EQ(shot->VarB, 1);
  EXPECT_EQ(shot->VarC, 200);
  EXPECT_TRUE(Played(c.sound));
  Frames(c.impactFrames);
  EXPECT_EQ(shot->frozen, 1);
  EXPECT_EQ(shot->hidden, 1);
  EXPECT_EQ(shot->GetState(), 2);
  EXPECT_EQ(weapons[c.weapon].FirstReadyActor(), heroine + kFirstShot[c.weapon]);
}

// Flamer: impact at x 200 - 6 = 194, y 117 - 4 = 113, sound 52 and 12 frames to play out.
INSTANTIATE_TEST_SUITE_P(EachWeapon, WeaponImpactTest,
                         ::testing::Values(ImpactCase{0, 6, 117 - 4, 52, 12}, ImpactCase{1, 5, 118 - 4, 23, 6},
                                           ImpactCase{2, 3, 115 - 13, 46, 3}, ImpactCase{3, 19, 116 - 14, 19, 10}));

struct HitCase {
  int32_t weapon;
  int8_t facing;         // the heroine's state: 4 fires right, 3 fires left
  int8_t creatureState;  // after the hit
  int32_t dx, dy;        // the creature's move
  int32_t hitsLeft;      // on the shot; 0: the shot is back in its pool
};

class WeaponHitTest : public WeaponTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(WeaponHitTest, EachWeaponActsOnTheCreatureItMeets) {
  const HitCase c = GetParam();
  // The creature stands 50 pixels ahead of her x 100, whichever way she faces.
  const int32_t creatureX = c.facing == 4 ? 150 : 50;
  SingleActor* creature = ShootAt(c.weapon, c.facing, 0, creatureX);
  SingleActor* shot = Shot(c.weapon);
  EXPECT_EQ(creature->GetState(), c.creatureState);
  EXPECT_EQ(creature->GetX(), creatureX + c.dx);
  EXPECT_EQ(creature->GetY(), 113 + c.dy);
  if (c.weapon == kStasisBeam) {
    EXPECT_EQ(creature->GetTicksLeft(), kStasisTicks);
  } else {
    // Every weapon but the stasis beam sets the creature's VarB to 8 when the creature starts in
    // state 0.
    EXPECT_EQ(creature->VarB, 8);
  }
  if (c.hitsLeft == 0) {
    EXPECT_EQ(shot->hidden, 1);
    EXPECT_EQ(shot->frozen, 1);
    EXPECT_EQ(weapons[c.weapon].FirstReadyActor(), heroine + kFirstShot[c.weapon]);
  } else {
    EXPECT_EQ(shot->VarA, c.hitsLeft);
    EXPECT_EQ(shot->frozen, 0);
  }
}

// hitsLeft follows hitsPerShot: the flamer's single hit is spent and the shot parked, the machine
// gun's 2 leave 1, the laser's 200 leave 199, and the stasis beam leaves its 200 as they were.
INSTANTIATE_TEST_SUITE_P(EachWeapon, WeaponHitTest,
                         ::testing::Values(HitCase{kFlamer, 4, 16, -4, 7 - 12, 0},
                                           HitCase{kMachineGun, 4, 63, 0, 0, 1},
                                           HitCase{kLaserCannon, 4, 64, 0, 7 - 10, 199},
                                           HitCase{kStasisBeam, 4, 0, 0, 0, 200},
                                           // Shots flying left: the wider dying plays start further left.
                                           HitCase{kFlamer, 3, 16, -4, 7 - 12, 0},
                                           HitCase{kMachineGun, 3, 30, -13, 0, 1},
                                           HitCase{kLaserCannon, 3, 65, -12, 7 - 10, 199},
                                           HitCase{kStasisBeam, 3, 0, 0, 0, 200}));

TEST_F(WeaponTest, TheStasisBeamHoldsAWalkerAboutAThousandUpdates) {
  // A walker in state 2 hit by the stasis beam gets kStasisTicks, keeps its x for 1000 frames and
  // moves on within the next 100.
  SingleActor* creature = ShootAt(kStasisBeam, 4, 2, 150);
  EXPECT_EQ(creature->GetTicksLeft(), kStasisTicks);
  Release();
  const int32_t held = creature->GetX();
  Frames(1000);
  EXPECT_EQ(creature->GetX(), held);
  EXPECT_EQ(creature->GetState(), 2);
  Frames(100);
  EXPECT_GT(creature->GetX(), held);
}

TEST_F(WeaponTest, ShotsPassPuddlesFallersAndChuteRiders) {
  TestScreen screen;
  heroine = screen.Heroine(100, 100, 4, {1, 0, 0, 0});
  const int32_t gunk = screen.Gunk(150, 113, 0);
  Load(screen);
  SingleActor* shot = Shot(0);
  // The shot is set up by hand as a flamer shot in flight with one hit; for creature states 13, 17
  // and 28 the hit returns -1, leaves the state as it was and spends no hit.
  for (int8_t s : {13, 17, 28}) {
    Actor(gunk)->SetState(s);
    shot->SetState(2);
    shot->VarA = 1;
    shot->VarD = kFlamer;
    CurrentPairSelf = heroine + kFirstShot[0];
    CurrentPairOther = gunk;
    EXPECT_EQ(HitGunkWithWeapon(), -1);
    EXPECT_EQ(Actor(gunk)->GetState(), s);
    EXPECT_EQ(shot->VarA, 1);
  }
}

TEST_F(WeaponTest, WithoutAmmunitionOrAFreeShotFireIsSilent) {
  // Five pulls spend all 5 laser rounds and take all 5 shots, so the next pull plays no sound, not
  // even sound 13.
  LoadWith({0, 0, 0, 5});
  for (int32_t k = 0; k < 5; ++k) Pull();
  EXPECT_EQ(weapons[kLaserCannon].GetCount(), 0);
  EXPECT_EQ(weapons[kLaserCannon].FirstReadyActor(), -1);
  services.sounds.clear();
  Pull();
  EXPECT_TRUE(services.sounds.empty());
}

// A hit creature re-forms setting off the way it walked: right after walking
// right, left after anything else.
struct SetOffCase {
  int8_t creatureState;
  int32_t varB;
};

class WeaponSetOffTest : public WeaponTest, public ::testing::WithParamInterface<SetOffCase> {};

// Hit by the flamer from state 2 the creature gets VarB 6; from states 0, 1 and 4 it gets 8; each
// ends in state 16.
TEST_P(WeaponSetOffTest, AHitCreatureSetsOffTheWayItWalked) {
  const SetOffCase c = GetParam();
  SingleActor* creature = ShootAt(kFlamer, 4, c.creatureState, 150);
  EXPECT_EQ(creature->GetState(), 16);
  EXPECT_EQ(creature->VarB, c.varB);
}

INSTANTIATE_TEST_SUITE_P(Ways, WeaponSetOffTest,
                         ::testing::Values(SetOffCase{2, 6}, SetOffCase{1, 8}, SetOffCase{0, 8},
                                           SetOffCase{4, 8}));

struct SideCase {
  int8_t shotState;
  int32_t varB, varC, varE, varF;
  int32_t creatureX;
  bool hits;
};

class WeaponSideTest : public WeaponTest, public ::testing::WithParamInterface<SideCase> {};

// With VarB 1 and VarC 200, state 4 hits only up to x 200 and state 3 only from x 200; with VarE
// 150, VarF 1 hits from 150 and VarF 2 only below 150.
TEST_P(WeaponSideTest, AfterAWallOrAPortalOnlyItsOwnSideIsHit) {
  const SideCase c = GetParam();
  TestScreen screen;
  heroine = screen.Heroine(100, 60, 4, {1, 0, 0, 0});
  const int32_t gunk = screen.Gunk(c.creatureX, 150, 1);
  Load(screen);
  SingleActor* shot = Shot(0);
  shot->SetState(c.shotState);
  shot->VarA = 1;
  shot->VarB = c.varB;
  shot->VarC = c.varC;
  shot->VarD = kFlamer;
  shot->VarE = c.varE;
  shot->VarF = c.varF;
  CurrentPairSelf = heroine + kFirstShot[0];
  CurrentPairOther = gunk;
  HitGunkWithWeapon();
  EXPECT_EQ(Actor(gunk)->GetState() == 16, c.hits);
  // The way it sets off after re-forming is set whether it is hit or not.
  EXPECT_EQ(Actor(gunk)->VarB, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, WeaponSideTest,
    ::testing::Values(SideCase{4, 1, 200, 0, 1, 200, true}, SideCase{4, 1, 200, 0, 1, 201, false},
                      SideCase{3, 1, 200, 0, 1, 200, true}, SideCase{3, 1, 200, 0, 1, 199, false},
                      SideCase{2, 0, 0, 150, 1, 150, true}, SideCase{2, 0, 0, 150, 1, 149, false},
                      SideCase{1, 0, 0, 150, 2, 149, true}, SideCase{1, 0, 0, 150, 2, 150, false}));

// Rightward, both call orders keep the wall at 150: impact at 150 - 6 = 144 and y 130 - 4 = 126,
// lowered once even with two walls.
TEST_F(WeaponTest, OfTwoWallsTheShotKeepsTheOneNearerWhereItCameFrom) {
  TestScreen screen;
  heroine = screen.Heroine(100, 60, 4, {1, 0, 0, 0});
  const int32_t near = screen.Wall(150, 120);
  const int32_t far = screen.Wall(170, 120);
  Load(screen);
  SingleActor* shot = Shot(0);
  for (bool nearFirst : {true, false}) {
    shot->SetState(2);
    shot->VarB = 0;
    shot->VarD = kFlamer;
    shot->SetY(130);
    CurrentPairSelf = heroine + kFirstShot[0];
    for (int32_t wall : nearFirst ? std::vector<int32_t>{near, far} : std::vector<int32_t>{far, near}) {
      CurrentPairOther = wall;
      StopWeaponAtTarget();
    }
    EXPECT_EQ(shot->GetState(), 4);
    EXPECT_EQ(shot->VarC, 150);
    EXPECT_EQ(shot->GetX(), 150 - 6);
    EXPECT_EQ(shot->GetY(), 126);  // risen once only
  }
  // Leftward: the wall with the larger x holds it, against its right edge.
  shot->SetState(1);
  shot->VarB = 0;
  for (int32_t wall : {near, far}) {
    CurrentPairOther = wall;
    StopWeaponAtTarget();
  }
  EXPECT_EQ(shot->GetState(), 3);
  EXPECT_EQ(shot->GetX(), 174);
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// The heroine's five ammunition values fill the weapons crosswise: weapon 3 gets 7 and weapon 2
// none, and weapon 3 is selected although the first value is 4.
TEST_F(WeaponTest, EveryAttemptLoadsTheAmmunitionCrosswiseAndSelectsTheFirstArmedWeapon) {
  TestScreen screen;
  heroine = screen.Add(kPela, 100, 100, 5, {4, 0, 0, 7, 0});
  Load(screen);
  EXPECT_EQ(weapons[3].GetCount(), 7);
  EXPECT_EQ(weapons[2].GetCount(), 0);
  EXPECT_EQ(GetSelectedWeapon(), 3);
  weapons[1].SetSingleShot(0);
  SelectWeapon(1);
  NewAttempt();
  // NewAttempt sets singleShot on weapon 1 back to 1 and selects weapon 3 again, not the weapon
  // chosen before.
  EXPECT_EQ(weapons[1].singleShot, 1);
  EXPECT_EQ(GetSelectedWeapon(), 3);
  // Nothing armed: the first weapon.
  weapons[3].SetCount(0);
  TestScreen bare;
  SelectWeapon(2);
  // The scene and screen file are released and nulled by hand so the next Load builds a new scene.
  delete scene;
  scene = nullptr;
  std::fclose(screenFile);
  screenFile = nullptr;
  heroine = bare.Heroine(100, 100, 4);
  Load(bare);
  EXPECT_EQ(GetSelectedWeapon(), 0);
}

// The four pools take consecutive slots from heroine + 2, each shot parked in state 1, hidden and
// frozen at (300, 65), and end at heroine + 2 + 30 + 15 + 5 + 5 = heroine + 57.
TEST_F(WeaponTest, ThePoolsFillTheSlotsAfterTheFlashAndEveryShotStartsParked) {
  LoadWith({0, 0, 0, 0});
  int32_t slot = heroine + 2;
  for (int32_t m = 0; m < kWeaponCount; ++m) {
    EXPECT_EQ(weapons[m].poolList.count, WeaponSlotTable[m][SlotPoolSize]);
    for (int32_t k = 0; k < WeaponSlotTable[m][SlotPoolSize]; ++k, ++slot) {
      EXPECT_EQ(weapons[m].poolList[k]->actor, slot);
      EXPECT_EQ(weapons[m].poolList[k]->ready, 1);
      SingleActor* shot = Actor(slot);
      EXPECT_EQ(shot->GetState(), 1);
      EXPECT_EQ(shot->hidden, 1);
      EXPECT_EQ(shot->frozen, 1);
      EXPECT_EQ(shot->GetX(), 300);
      EXPECT_EQ(shot->GetY(), 65);
    }
  }
  EXPECT_EQ(slot, heroine + 57);
  EXPECT_EQ(weapons[0].hitsPerShot, 1);
  EXPECT_EQ(weapons[1].hitsPerShot, 2);
  EXPECT_EQ(weapons[2].hitsPerShot, 200);
  EXPECT_EQ(weapons[3].hitsPerShot, 200);
  SingleActor* flash = Actor(heroine + 1);
  // The flash waits in state 2 at (93, 102) until the machine gun fires.
  EXPECT_EQ(flash->GetState(), 2);
  EXPECT_EQ(flash->GetX(), 93);
  EXPECT_EQ(flash->GetY(), 102);
}

}  // namespace
}  // namespace play_test
