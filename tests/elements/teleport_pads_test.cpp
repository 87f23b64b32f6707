// The creatures' teleport pads: a walker sinks into a pad at its exact
// pixel, rises out of the partner in the partner's state, and a splash
// plays once where it stood; the heroine and her shots never meet them.
#include <gtest/gtest.h>

#include <vector>

#include "elements/characters/gunk.h"
#include "elements/characters/gunk_pool.h"
#include "elements/fixtures/creature_release.h"
#include "elements/fixtures/teleport_pads.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "engine/weapon_class.h"
#include "game/element_type_table.h"
#include "tests/elements/play_scene.h"

namespace play_test {
namespace {

constexpr int32_t kPadY = 150;
constexpr int32_t kGunkY = 143;  // a creature on the floor the pads lie in
constexpr int32_t kFirstX = 100;
constexpr int32_t kSecondX = 200;
constexpr int8_t kSinkingRight = 9;
constexpr int8_t kSinkingLeft = 10;

class TeleportPadTest : public PlayTest {
 protected:
  // The pair at (100, 150) and (200, 150); arrivals at the first take
  // `firstArrival`, at the second `secondArrival`.
  int32_t AddPads(TestScreen& screen, int32_t firstArrival = 8, int32_t secondArrival = 6, int32_t firstLook = 6,
                  int32_t secondLook = 0) {
    pads = screen.Add(kTypeGnkTPad, kFirstX, kPadY, 2,
                      {kSecondX, kPadY, firstArrival, secondArrival, firstLook, secondLook});
    return pads;
  }
  SingleActor* Splash() { return Actor(pads + 2); }

  int32_t pads = 0;
};

TEST_F(TeleportPadTest, TheRecordBuildsTwoPadsAndAHiddenSplash) {
  TestScreen screen;
  AddPads(screen);
  Load(screen);
  SingleActor* first = Actor(pads);
  SingleActor* second = Actor(pads + 1);
  EXPECT_EQ(first->VarA, 1);
  EXPECT_EQ(first->VarI, 8);
  EXPECT_EQ(second->VarA, 2);
  EXPECT_EQ(second->VarI, 6);
  EXPECT_EQ(second->GetX(), kSecondX);
  EXPECT_EQ(second->GetY(), kPadY);
  // Only a look word of 6 gives the 22-frame pad.
  EXPECT_EQ(first->GetAnimation()->id, 218);
  EXPECT_EQ(first->GetFrameCount(), 22);
  EXPECT_EQ(second->GetAnimation()->id, 219);
  EXPECT_EQ(second->GetFrameCount(), 25);
  EXPECT_EQ(Splash()->GetAnimation()->id, 235);
  EXPECT_EQ(Splash()->hidden, 1);
  EXPECT_EQ(Splash()->frozen, 1);
  EXPECT_EQ(Splash()->GetX(), 0);
  EXPECT_EQ(Splash()->GetY(), 0);
}

TEST_F(TeleportPadTest, EveryPadStartsAtARandomFrameOfItsLook) {
  TestScreen screen;
  std::vector<int32_t> records;
  for (int32_t look : {6, 7, 0, 218}) records.push_back(AddPads(screen, 8, 6, look, look));
  Load(screen);
  std::vector<int32_t> starts;
  for (size_t r = 0; r < records.size(); ++r) {
    const int32_t frames = r == 0 ? 22 : 25;
    for (int32_t k = 0; k < 2; ++k) {
      SingleActor* pad = Actor(records[r] + k);
      EXPECT_EQ(pad->GetFrameCount(), frames) << r;
      const int32_t at = pad->GetAnimation()->currentFrame;
      EXPECT_GE(at, 0);
      EXPECT_LT(at, frames);
      starts.push_back(at);
    }
  }
  bool differ = false;
  for (int32_t at : starts) differ = differ || at != starts[0];
  EXPECT_TRUE(differ);
}

struct SinkCase {
  int32_t startX;
  int8_t walk;
  int32_t sinksAt;
  int8_t sinking;
};

class TeleportSinkTest : public TeleportPadTest, public ::testing::WithParamInterface<SinkCase> {};

// Into the first pad either way: it sinks at its pixel, stands in the pad,
// and the next pass carries it to the second pad.
TEST_P(TeleportSinkTest, AWalkerSinksAtItsPixelAndRisesOutOfThePartner) {
  const SinkCase c = GetParam();
  TestScreen screen;
  const int32_t gunk = screen.Gunk(c.startX, kGunkY, c.walk);
  AddPads(screen);
  Load(screen);
  SingleActor* walker = Actor(gunk);
  EXPECT_LT(FramesUntil([&] { return walker->GetState() != c.walk; }, 60), 60);
  EXPECT_EQ(walker->GetState(), c.sinking);
  EXPECT_EQ(walker->GetX(), c.sinksAt);
  EXPECT_EQ(walker->VarA, 0);
  // Sunk after 8 updates, two pixels further in (kFirstX + 5 both ways).
  EXPECT_EQ(Frames(7), -1);
  EXPECT_EQ(walker->GetState(), c.sinking);
  Frame();
  EXPECT_EQ(walker->GetState(), kGunkComingOut);
  EXPECT_EQ(walker->GetX(), kSecondX + 4);
  EXPECT_EQ(walker->GetY(), kPadY - 7);
  EXPECT_EQ(walker->VarB, 6);
  EXPECT_EQ(Splash()->hidden, 0);
  EXPECT_EQ(Splash()->frozen, 0);
  EXPECT_EQ(Splash()->GetX(), kFirstX + 5 - 1);
  EXPECT_EQ(Splash()->GetY(), kPadY - 7);
  EXPECT_EQ(Splash()->GetAnimation()->currentFrame, 0);
  // The splash plays 26 updates and hides and stops itself.
  Frames(25);
  EXPECT_EQ(Splash()->hidden, 0);
  Frame();
  EXPECT_EQ(Splash()->hidden, 1);
  EXPECT_EQ(Splash()->frozen, 1);
  // Risen, it goes on in the second pad's state, a pixel to the right.
  EXPECT_EQ(walker->GetState(), kGunkSettingOffRight);
  EXPECT_EQ(walker->GetX(), kSecondX + 5);
}

INSTANTIATE_TEST_SUITE_P(BothWays, TeleportSinkTest,
                         ::testing::Values(SinkCase{90, 2, kFirstX + 7, kSinkingRight},
                                           SinkCase{130, 1, kFirstX + 3, kSinkingLeft}));

// The way back: the second pad's slot - 1 is its partner, its slot + 1 the
// splash.
TEST_F(TeleportPadTest, FromTheSecondPadTheFirstIsThePartner) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(kSecondX + 20, kGunkY, 1);
  AddPads(screen);
  Load(screen);
  SingleActor* walker = Actor(gunk);
  EXPECT_LT(FramesUntil([&] { return walker->GetState() == kGunkComingOut; }, 60), 60);
  EXPECT_EQ(walker->GetX(), kFirstX + 4);
  EXPECT_EQ(walker->GetY(), kPadY - 7);
  EXPECT_EQ(walker->VarB, 8);
  EXPECT_EQ(Splash()->GetX(), kSecondX + 5 - 1);
  EXPECT_EQ(Splash()->hidden, 0);
}

// Whatever brought it there, a creature standing in a pad is carried at
// once; an arrival state of 0 leaves it standing in the partner, which
// carries it straight back.
TEST_F(TeleportPadTest, AStandingCreatureIsCarriedAtOnceSoAnArrivalStateOfZeroPingPongs) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(kFirstX + 9, kGunkY, 0);
  AddPads(screen, 0, 0);
  Load(screen);
  SingleActor* walker = Actor(gunk);
  Frame();
  EXPECT_EQ(walker->GetState(), kGunkComingOut);
  EXPECT_EQ(walker->GetX(), kSecondX + 4);
  EXPECT_EQ(Splash()->GetX(), kFirstX + 9 - 1);
  Frames(26);
  EXPECT_EQ(walker->GetState(), kGunkComingOut);
  EXPECT_EQ(walker->GetX(), kFirstX + 4);
  Frames(27);
  EXPECT_EQ(walker->GetState(), kGunkComingOut);
  EXPECT_EQ(walker->GetX(), kSecondX + 4);
}

struct ArrivalCase {
  int32_t arrival;
  bool back;  // sunk into the partner again and carried back
};

class TeleportArrivalTest : public TeleportPadTest, public ::testing::WithParamInterface<ArrivalCase> {};

// A creature rises at the partner's x + 4 and steps a pixel right: walking
// on along that floor it passes the partner's sinking pixel and is carried
// back. Turning first (5, 7) takes it past that pixel before it walks.
TEST_P(TeleportArrivalTest, OnlyATurnCarriesAnArrivalPastThePartnersPixel) {
  const ArrivalCase c = GetParam();
  TestScreen screen;
  const int32_t gunk = screen.Gunk(kFirstX + 5, kGunkY, 0);
  AddPads(screen, 3, c.arrival);
  Load(screen);
  SingleActor* walker = Actor(gunk);
  Frames(1 + 26 + 40);
  EXPECT_EQ(walker->GetY(), kGunkY);
  if (c.back) {
    EXPECT_LT(walker->GetX(), kSecondX);
  } else {
    EXPECT_TRUE(walker->GetState() == kGunkWalkingLeft || walker->GetState() == kGunkWalkingRight);
    EXPECT_TRUE(walker->GetX() < kSecondX - 10 || walker->GetX() > kSecondX + 20) << walker->GetX();
  }
}

INSTANTIATE_TEST_SUITE_P(States, TeleportArrivalTest,
                         ::testing::Values(ArrivalCase{1, true}, ArrivalCase{2, true}, ArrivalCase{6, true},
                                           ArrivalCase{8, true}, ArrivalCase{21, true}, ArrivalCase{5, false},
                                           ArrivalCase{7, false}));

// Walkers off the sinking pixels, and creatures in any state but 0, 1 and 2,
// are left alone.
TEST_F(TeleportPadTest, OnlyWalkersAtTheExactPixelsSink) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(kFirstX, kGunkY, 1);
  AddPads(screen);
  Load(screen);
  SingleActor* walker = Actor(gunk);
  CurrentPairSelf = pads;
  CurrentPairOther = gunk;
  struct Case {
    int8_t state;
    int32_t x;
  };
  const Case cases[] = {{1, kFirstX + 2}, {1, kFirstX + 4}, {1, kFirstX + 7}, {2, kFirstX + 6},
                        {2, kFirstX + 8}, {2, kFirstX + 3}, {3, kFirstX + 3}, {4, kFirstX + 7},
                        {5, kFirstX + 7}, {7, kFirstX + 3}, {9, kFirstX + 5}, {10, kFirstX + 5},
                        {17, kFirstX + 5}, {28, kFirstX + 5}, {kGunkComingOut, kFirstX + 5}};
  for (const Case& c : cases) {
    walker->SetState(c.state);
    walker->SetX(c.x);
    walker->VarA = 77;
    EXPECT_EQ(TeleportGunkAtPad(), -1);
    EXPECT_EQ(walker->GetState(), c.state) << int(c.state) << " at " << c.x;
    EXPECT_EQ(walker->GetX(), c.x);
    EXPECT_EQ(walker->VarA, 77);
  }
  EXPECT_EQ(Splash()->hidden, 1);
  // In play: a walker starting just past the pixel walks over the pad.
  walker->SetState(2);
  walker->SetX(kFirstX + 8);
  Frames(30);
  EXPECT_EQ(walker->GetState(), 2);
  EXPECT_EQ(walker->GetX(), kFirstX + 38);
}

TEST_F(TeleportPadTest, ASecondCarryRestartsTheSplashWhereItStood) {
  TestScreen screen;
  const int32_t a = screen.Gunk(kFirstX + 5, kGunkY, 0);
  const int32_t b = screen.Gunk(kSecondX + 8, 60, 0);
  AddPads(screen, 5, 7);
  Load(screen);
  Frame();
  EXPECT_EQ(Actor(a)->GetState(), kGunkComingOut);
  EXPECT_EQ(Splash()->GetX(), kFirstX + 4);
  Frames(10);
  EXPECT_EQ(Splash()->GetAnimation()->currentFrame, 5);
  // The second creature comes down into the second pad.
  Actor(b)->SetY(kGunkY);
  Frame();
  EXPECT_EQ(Actor(b)->GetState(), kGunkComingOut);
  EXPECT_EQ(Actor(b)->GetX(), kFirstX + 4);
  EXPECT_EQ(Splash()->GetX(), kSecondX + 7);
  EXPECT_EQ(Splash()->GetAnimation()->currentFrame, 0);
  EXPECT_EQ(Splash()->hidden, 0);
  Frames(24);
  EXPECT_EQ(Splash()->hidden, 0);
  Frame();
  EXPECT_EQ(Splash()->hidden, 1);
}

// The heroine and her shots cross the pads as if they were not there.
TEST_F(TeleportPadTest, TheHeroineAndHerShotsNeverMeetThePads) {
  TestScreen screen;
  const int32_t heroine = screen.Heroine(60, 126, 2, {2, 0, 0, 0});
  // A pair raised into her box and into her line of fire.
  pads = screen.Add(kTypeGnkTPad, 100, 140, 2, {140, 130, 0, 0, 6, 6});
  Load(screen);
  Hold({InputRight});
  Frames(30);
  EXPECT_EQ(Actor(heroine)->GetState(), 2);
  EXPECT_EQ(Actor(heroine)->GetX(), 150);
  Release();
  Actor(heroine)->SetState(4);
  Actor(heroine)->SetX(60);
  Hold({InputFire});
  Frame();
  Release();
  SingleActor* shot = Actor(heroine + 2);
  EXPECT_LT(FramesUntil([&] { return shot->GetX() > 200; }, 40), 40);
  EXPECT_EQ(shot->GetState(), 2);
  EXPECT_EQ(Splash()->hidden, 1);
  EXPECT_EQ(Splash()->frozen, 1);
}

// The reset hides and stops the splash; the pads run on as they were.
TEST_F(TeleportPadTest, TheResetStopsTheSplashAndLeavesThePads) {
  TestScreen screen;
  const int32_t gunk = screen.Gunk(kFirstX + 5, kGunkY, 0);
  AddPads(screen);
  Load(screen);
  Frames(3);
  EXPECT_EQ(Splash()->hidden, 0);
  const int32_t frame0 = Actor(pads)->GetAnimation()->currentFrame;
  Actor(pads + 1)->VarI = 44;
  Actor(pads)->SetX(111);
  NewAttempt();
  EXPECT_EQ(Splash()->hidden, 1);
  EXPECT_EQ(Splash()->frozen, 1);
  EXPECT_EQ(Actor(pads)->GetAnimation()->currentFrame, frame0);
  EXPECT_EQ(Actor(pads)->GetX(), 111);
  EXPECT_EQ(Actor(pads + 1)->VarI, 44);
  EXPECT_EQ(Actor(gunk)->GetState(), kGunkStanding);
}

}  // namespace
}  // namespace play_test
