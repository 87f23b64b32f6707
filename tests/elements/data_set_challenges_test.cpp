// The challenge screens of the free data set, played frame by frame with the
// real element builders and pictures: the ways through them that the hints
// describe hold, and the fixtures that close a way close it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "elements/characters/gunk.h"
#include "elements/characters/heroine.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/weapon_class.h"
#include "game/challenge_tables.h"
#include "game/element_type_table.h"
#include "game/play_state.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "tests/elements/play_scene.h"
#include "tests/fixtures/screen_scene.h"

namespace play_test {
namespace {

class DataSetChallengeTest : public PlayTest {
 protected:
  // Lays out screen n of the built data set and starts its first attempt;
  // false when the data set is not built.
  bool LoadDataSetScreen(int32_t n) {
    std::FILE* images = std::fopen(KDZ_BINARY_DIR "/game/image.pud", "rb");
    std::FILE* screens = std::fopen(KDZ_BINARY_DIR "/game/scrndata.pud", "rb");
    if (images == nullptr || screens == nullptr) {
      if (images != nullptr) std::fclose(images);
      if (screens != nullptr) std::fclose(screens);
      return false;
    }
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = images;
    screenFile = screens;
    ScreenDataFile = screens;
    if (ReadScreenBlock(screens, n, block_) != ScreenDataError::kNone ||
        LayOutScreenBlock(block_.Words(), block_.WordCount(), layout_) != ScreenDataError::kNone) {
      ADD_FAILURE() << "screen " << n << " does not lay out";
      return false;
    }
    GunkVariant = ChallengeTable[n].creatureLook;
    scene = BuildScreenScene(n);
    ChallengeRunning = 1;
    ResetScreenActors(scene, n);
    return true;
  }

  // The first slot of the nth record of an element type.
  int32_t SlotOf(int32_t type, int nth = 0) const {
    for (const PlacedRecord& r : layout_.records) {
      if (r.record.IsScenery() || r.record.id != type) continue;
      if (nth-- == 0) return r.slot;
    }
    ADD_FAILURE() << "no record " << nth << " of type " << type;
    return 0;
  }

  SingleActor* Heroine() const { return Actor(HeroineSlot); }

  // Runs frames while `inputs` are held until `done` holds or the attempt
  // is lost; true when `done` was reached.
  template <typename F>
  bool HoldUntil(std::initializer_list<int32_t> inputs, F done, int32_t limit = 400) {
    Hold(inputs);
    for (int32_t n = 0; n < limit; ++n) {
      if (done()) return true;
      if (Frame() != -1 || !services.loseAttempts.empty()) return false;
    }
    return done();
  }

  ScreenBlock block_;
  ScreenLayout layout_;
};

#define LOAD_OR_SKIP(n)                                                           \
  if (!LoadDataSetScreen(n)) {                                                    \
    if (!HasFailure()) GTEST_SKIP() << "the data set is not built in the build folder"; \
    return;                                                                       \
  }

// The first challenge: the refill box beside her start, the stairs up to
// the ledge, the guard who stands until she walks on from the foot of the
// tall step, the wall before the exit that only the pads lead past, the
// exit pad.
TEST_F(DataSetChallengeTest, FirstStepsTeachesTheRefillTheStepsAndThePads) {
  LOAD_OR_SKIP(49);
  SingleActor* guard = Actor(SlotOf(kTypeSentry1) + 1);
  EXPECT_EQ(weapons[0].GetCount(), 2);

  ASSERT_TRUE(HoldUntil({InputRight}, [&] { return Heroine()->GetX() >= 42; }));
  ASSERT_TRUE(HoldUntil({InputDown}, [&] { return weapons[0].GetCount() == 12; }, 30)) << "the box refills";

  ASSERT_TRUE(HoldUntil({InputRight}, [&] { return Heroine()->GetY() == 90; })) << "the steps lead up";
  ASSERT_TRUE(HoldUntil({InputRight}, [&] { return Heroine()->GetY() == 126; }, 60)) << "down the tall step";
  ASSERT_TRUE(HoldUntil({}, [&] { return Heroine()->GetState() == kHeroineFacingRight; }, 30));
  EXPECT_GE(Heroine()->GetX(), 180);
  EXPECT_EQ(guard->GetState(), kGunkStanding) << "the guard waits while she comes down";
  ASSERT_TRUE(HoldUntil({InputRight}, [&] { return guard->GetState() != kGunkStanding; }, 5));
  EXPECT_LE(Heroine()->GetX(), 192) << "it wakes as she walks on";
  Release();
  Frames(3);
  ASSERT_TRUE(HoldUntil({InputFire}, [&] { return guard->GetState() == kGunkPuddle; }, 40));

  // The wall holds her short of the exit pad.
  HoldUntil({InputRight}, [] { return false; }, 40);
  ASSERT_TRUE(services.loseAttempts.empty());
  EXPECT_EQ(Heroine()->GetX(), 224);
  // Back onto the first pad, down: she arrives on its twin past the wall.
  ASSERT_TRUE(HoldUntil({InputLeft}, [&] { return Heroine()->GetX() <= 204; }, 20));
  ASSERT_TRUE(HoldUntil({InputDown}, [&] { return Heroine()->GetX() > 240; }, 20));
  ASSERT_TRUE(HoldUntil({}, [&] { return Heroine()->GetState() == kHeroineFront; }, 60));
  ASSERT_TRUE(HoldUntil({InputRight}, [&] { return Heroine()->GetX() >= 283; }, 30));
  ASSERT_TRUE(HoldUntil({InputDown}, [] { return ChallengeRunning == 0; }, 60)) << "the exit pad takes her out";
  EXPECT_TRUE(services.loseAttempts.empty());
}

// The second challenge: she walks in and the field closes behind her; the
// gate lets her into the hall, and she cannot go back through it.
TEST_F(DataSetChallengeTest, TheLongHallsGateLetsHerInAndNeverBackOut) {
  LOAD_OR_SKIP(25);
  ASSERT_TRUE(HoldUntil({}, [&] { return Heroine()->GetState() == kHeroineFacingRight; }, 30));
  EXPECT_EQ(Heroine()->GetX(), 5) << "she walks in and stops";
  EXPECT_FALSE(Actor(SlotOf(kTypePelaEnt) + 1)->hidden) << "the field behind her is up";

  ASSERT_TRUE(HoldUntil({InputRight}, [&] { return Heroine()->GetX() >= 62; }));
  // The creature walking at her from the hall.
  ASSERT_TRUE(HoldUntil({InputFire}, [&] { return Actor(SlotOf(kTypeGunk, 3))->GetState() == kGunkPuddle; }, 40));
  ASSERT_TRUE(HoldUntil({InputRight}, [&] { return Heroine()->GetX() >= 90; }));
  int32_t leftmost = Heroine()->GetX();
  HoldUntil({InputLeft}, [&] {
    leftmost = std::min(leftmost, Heroine()->GetX());
    return false;
  }, 40);
  EXPECT_TRUE(services.loseAttempts.empty());
  EXPECT_GT(leftmost, 51) << "the gate's field stands between her and the way she came";
}

// The fourth challenge: the field at the ledge's open end jolts her back
// instead of letting her walk off into the air.
TEST_F(DataSetChallengeTest, WayBackWestsLedgeEndsAtAField) {
  LOAD_OR_SKIP(78);
  // One flame for the creature walking at her; the one walking ahead of her
  // drops to the floor below near the ledge's end.
  Hold({InputFire});
  Frames(3);
  Release();
  Frames(57);
  ASSERT_EQ(Actor(SlotOf(kTypeGunk))->GetState(), kGunkPuddle);
  int32_t leftmost = Heroine()->GetX();
  HoldUntil({InputLeft}, [&] {
    leftmost = std::min(leftmost, Heroine()->GetX());
    return false;
  }, 80);
  EXPECT_TRUE(services.loseAttempts.empty());
  EXPECT_LE(Heroine()->GetY(), 90) << "still on the ledge (a jolt lifts her)";
  EXPECT_GE(leftmost, 129) << "held at the field, her feet on the ledge";
}

// The fourth challenge's floor: the portal west of where she lands holds her
// at its back, and its twin at the east end is the only way past it: it
// carries her out of the first one's mouth, facing the exit. The creatures
// are held still, so that only her way is looked at.
TEST_F(DataSetChallengeTest, WayBackWestsFloorLeadsWestOnlyThroughTheEastPortal) {
  LOAD_OR_SKIP(78);
  for (const PlacedRecord& r : layout_.records)
    if (!r.record.IsScenery() && r.record.id == kTypeGunk) Actor(r.slot)->SetFrozen(1);
  const SingleActor* east = Actor(SlotOf(kTypePortal));
  const SingleActor* west = Actor(SlotOf(kTypePortal) + 1);

  ASSERT_TRUE(HoldUntil({InputLeft}, [&] { return Heroine()->GetX() <= 188; }));
  ASSERT_TRUE(HoldUntil({InputDown}, [&] { return Heroine()->GetY() == 126; }, 60)) << "down the hatch";
  ASSERT_TRUE(HoldUntil({}, [&] { return Heroine()->GetState() == kHeroineFront; }, 40));

  int32_t leftmost = Heroine()->GetX();
  HoldUntil({InputLeft}, [&] {
    leftmost = std::min(leftmost, Heroine()->GetX());
    return false;
  }, 60);
  EXPECT_EQ(leftmost, west->GetX() + west->part1Width) << "held at the west portal's back";

  int32_t rightmost = Heroine()->GetX();
  ASSERT_TRUE(HoldUntil({InputRight}, [&] {
    rightmost = std::max(rightmost, Heroine()->GetX());
    return Heroine()->GetX() < west->GetX();
  }, 80)) << "the east portal carries her";
  EXPECT_GE(rightmost, east->GetX() - 3) << "a step short of the east portal, the next one takes her in";
  EXPECT_EQ(Heroine()->GetX(), west->GetX() - 1);
  EXPECT_EQ(Heroine()->GetY(), 126);
  EXPECT_EQ(Heroine()->GetState(), kHeroineFacingLeft);
  EXPECT_EQ(std::count(services.sounds.begin(), services.sounds.end(), 28), 1) << "the passage sound, once";

  ASSERT_TRUE(HoldUntil({InputLeft}, [] { return ChallengeRunning == 0; }, 60)) << "on to the exit";
  EXPECT_TRUE(services.loseAttempts.empty());
}

// The last challenge: while no creature stands on a plate, the field right
// of her turns the creatures of the right side back.
TEST_F(DataSetChallengeTest, HoldTheLinesFieldHoldsTheRightSideBack) {
  LOAD_OR_SKIP(45);
  SingleActor* nearest = Actor(SlotOf(kTypeGunk, 3));
  ASSERT_EQ(nearest->GetX(), 230);
  int32_t leftmost = nearest->GetX();
  for (int32_t n = 0; n < 55; ++n) {
    ASSERT_EQ(Frame(), -1);
    leftmost = std::min(leftmost, nearest->GetX());
  }
  EXPECT_GT(leftmost, 175) << "it never passes the field";
  EXPECT_NE(nearest->GetState(), kGunkWalkingLeft) << "it has turned at the field";
}

}  // namespace
}  // namespace play_test
