// The attempt reset on a screen of real elements: after an attempt that
// disturbed everything, the reset puts back exactly what it owns and every
// other value carries over from the attempt.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "elements/characters/all_elements.h"
#include "elements/characters/player_control.h"
#include "engine/animation.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/single_actor.h"
#include "engine/weapon_class.h"
#include "game/element_reset_table.h"
#include "game/element_type_table.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_archive_builder.h"
#include "tests/game/loader_test_support.h"

namespace {

using namespace loader_test;

constexpr int32_t kScreen = 25;
constexpr int32_t kClock = 5;
constexpr int32_t kFinPad = 18;
constexpr int32_t kKiller = 28;
constexpr int32_t kGunk = 32;
constexpr int32_t kWall = 62;
constexpr int32_t kVars = 9;  // VarA to VarI
// A source word standing for the actor's place (x and y).
constexpr int kPosition = kVars;

// Everything of an actor that an attempt can change.
struct ActorState {
  int8_t state;
  int32_t frame, ticks, x, y;
  uint8_t hidden, frozen;
  int32_t vars[kVars];
  std::map<std::pair<int, int>, uint8_t> inputs;  // (state, input) -> flag, when rows exist
  std::map<int, uint8_t> ready;                  // pool (0-3 weapons, 4 creatures) -> ready
};

struct SceneState {
  std::vector<ActorState> actors;
  int32_t counts[kWeaponCount];
  uint8_t singleShot[kWeaponCount];
  uint8_t latch[kWeaponCount];
  int8_t selected;
};

void ReadyFlags(const PoolList& list, int pool, int32_t slot, std::map<int, uint8_t>& out) {
  for (int32_t i = 0; i < list.count; ++i) {
    if (list[i] != nullptr && list[i]->actor == slot) out[pool] = list[i]->ready;
  }
}

SceneState Snapshot(const MultiActor& scene) {
  SceneState s{};
  for (int32_t slot = 0; slot < scene.actorsInUse; ++slot) {
    const SingleActor* a = scene.GetActor(slot);
    ActorState st{a->GetState(), a->GetAnimation() != nullptr ? a->GetAnimation()->currentFrame : -1,
                  a->GetTicksLeft(), a->GetX(), a->GetY(), a->hidden, a->frozen,
                  {a->VarA, a->VarB, a->VarC, a->VarD, a->VarE, a->VarF, a->VarG, a->VarH, a->VarI},
                  {},
                  {}};
    for (int st2 = 0; st2 < kStateCount; ++st2) {
      const OnOffMovement* row = a->InputRow(st2);
      for (int i = 0; row != nullptr && i < kInputCount; ++i) st.inputs[{st2, i}] = row->flags[i];
    }
    for (int m = 0; m < kWeaponCount; ++m) ReadyFlags(EngineWeapons[m].poolList, m, slot, st.ready);
    ReadyFlags(*GunkPoolList, 4, slot, st.ready);
    s.actors.push_back(st);
  }
  for (int m = 0; m < kWeaponCount; ++m) {
    s.counts[m] = EngineWeapons[m].GetCount();
    s.singleShot[m] = EngineWeapons[m].singleShot;
    s.latch[m] = EngineWeapons[m].triggerLatch;
  }
  s.selected = GetSelectedWeapon();
  return s;
}

// The attempt: every actor in another built state at another frame, moved,
// shown or hidden, frozen or not, its words and input flags changed; every
// pool member out; counts, single-shot and trigger latches changed.
// `sources` are (slot, word) pairs that the reset reads back and play never
// changes; they are left alone.
void Disturb(MultiActor& scene, const std::set<std::pair<int32_t, int>>& sources) {
  for (int32_t slot = 0; slot < scene.actorsInUse; ++slot) {
    SingleActor* a = scene.GetActor(slot);
    for (int8_t st = 0; st < kStateCount; ++st) {
      if (st != a->GetState() && a->StateRecord(st) != nullptr) {
        a->SetState(st);
        break;
      }
    }
    if (a->GetFrameCount() > 1) a->SetCurrentFrame((a->GetAnimation()->currentFrame + 1) % a->GetFrameCount());
    a->SetTicksLeft(a->GetTicksLeft() + 5);
    if (sources.count({slot, kPosition}) == 0) {
      a->SetX(a->GetX() + 33);
      a->SetY(a->GetY() - 4);
    }
    a->SetHidden(a->hidden ^ 1);
    a->SetFrozen(a->frozen ^ 1);
    int32_t* vars[kVars] = {&a->VarA, &a->VarB, &a->VarC, &a->VarD, &a->VarE,
                            &a->VarF, &a->VarG, &a->VarH, &a->VarI};
    for (int v = 0; v < kVars; ++v) {
      if (sources.count({slot, v}) == 0) *vars[v] += 100 + slot;
    }
    for (int8_t st = 0; st < 5; ++st) {
      for (int8_t i = 0; i < 6; ++i) {
        const OnOffMovement* row = a->InputRow(st);
        a->SetInputResponse(st, i, row != nullptr && row->flags[i] == 0 ? 1 : 0);
      }
    }
  }
  for (int m = 0; m < kWeaponCount; ++m) {
    PoolList& list = EngineWeapons[m].poolList;
    for (int32_t i = 0; i < list.count; ++i) {
      if (list[i] != nullptr) list[i]->ready = 0;
    }
    EngineWeapons[m].SetCount(99);
    EngineWeapons[m].SetSingleShot(0);
    EngineWeapons[m].triggerLatch = 1;
  }
  for (int32_t i = 0; i < GunkPoolList->count; ++i) (*GunkPoolList)[i]->ready = 0;
  SelectWeapon(1);
}

// What the reset writes of one actor; everything else carries over.
struct Owned {
  bool state = false;   // state, and with it the frame and countdown it starts
  bool frame = false;   // frame and countdown from the actor's own words
  bool randomFrame = false;
  bool x = false, y = false, hidden = false, frozen = false;
  std::set<int> vars;
  std::set<std::pair<int, int>> inputs;
  std::set<int> ready;
};

class AttemptResetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { images_ = new ImageArchiveBuilder(ImageArchiveBuilder::FromAnimationTable()); }
  static void TearDownTestSuite() {
    delete images_;
    images_ = nullptr;
  }
  void SetUp() override {
    world_ = std::make_unique<ScopedMainRoadWorld>(&services_);
    ImageArchiveFile = images_->OpenStream();
  }
  void TearDown() override {
    delete scene_;
    CurrentMultiActor = nullptr;
    ClearAnimationCache();
    if (ScreenDataFile != nullptr) std::fclose(ScreenDataFile);
    ScreenDataFile = nullptr;
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    world_.reset();
  }
  void Load(const ScreenBuilder& screen) {
    ScreenDataFile = ScreenArchiveBuilder().Screen(kScreen, screen).OpenStream();
    scene_ = MakeScreenScene(kScreen);
  }

  static ImageArchiveBuilder* images_;
  ExitingServices services_;
  MultiActor* scene_ = nullptr;
  std::unique_ptr<ScopedMainRoadWorld> world_;
};

ImageArchiveBuilder* AttemptResetTest::images_ = nullptr;

TEST_F(AttemptResetTest, OnlyWhatTheResetOwnsComesBack) {
  ScreenBuilder screen;
  screen.Scenery(10, 20, 46, 0, 1)                                   // slot 0
      .Object(kTypePela, 40, 126, 5, {0x103, 0, 0, 7, 0})            // 1 .. 57
      .Object(kGunk, 190, 143, 5, {1})                               // 58
      .Object(kWall, 0, 118, 3, {})                                  // 59
      .Object(kFinPad, 270, 145, 2, {})                              // 60
      .Object(kKiller, 0, 0, 1, {5})                                 // 61
      .Object(kClock, 150, 2, 6, {90, 22})                           // 62 .. 65
      .Object(kTypeFfVert, 200, 120, 4, {1})                         // 66, 67
      .Object(kTypeGnkPad, 100, 148, 2, {4, 6, 30, 20})              // 68, 69
      .Object(kTypeGnkPadWa, 200, 148, 2, {3, 21, 25, 15})           // 70, 71
      .Object(kTypeGunkDrip, 60, 110, 3, {3, 1})                     // 72
      .Object(kTypeTdPela, 120, 114, 3, {24})                        // 73 .. 75
      .Object(kTypeTdGunk, 240, 114, 3, {2, 3, 1, 2, 6, 8})          // 76 .. 78
      .Object(kTypePortal, 60, 100, 3, {200, 60, 1, 2, 1})          // 79, 80
      .Object(kTypeChutEnt, 100, 106, 3, {3, 2})                     // 81
      .Object(kTypeChutExt, 116, 130, 3, {8, 26})                    // 82
      .Object(kTypePelaPad, 100, 150, 2, {200, 80})                  // 83 .. 85
      .Object(kTypeStrtPad, 30, 150, 2, {})                          // 86
      .Object(kTypeEngyLzr, 100, 136, 3, {5, 26, 200, 150})          // 87, 88
      .Object(kTypeEngyOut, 60, 136, 3, {10, 1})                     // 89
      .Object(kTypeElevator, 150, 118, 5, {2, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})  // 90 .. 97
      .Object(kTypeSteps, 250, 138, 3, {1, 1})                       // 98, 99
      .Object(kTypeDripTp1, 60, 0, 3, {5, 6})                        // 100, 101
      .Object(kTypeDripTp3, 120, 0, 3, {5, 6, 50, 8, 100, 21})       // 102 .. 105
      .Object(kTypeEdgeLr1, 0, 144, 4, {1, 30})                      // 106, 107
      .Object(kTypeEdgeLr3, 0, 144, 4, {2, 10, 60, 90})              // 108 .. 111
      .Object(kTypeProp1, 150, 150, 3, {20, 6})                      // 112, 113
      .Object(kTypeProp3, 250, 150, 3, {5, 6, 30, 8, 60, 26})        // 114 .. 117
      .Object(kTypeSentry1, 60, 140, 4, {200, 143})                  // 118, 119
      .Object(kTypeSentry3, 90, 140, 4, {220, 143, 240, 143, 260, 143})  // 120 .. 123
      .Object(kTypeSentry4, 120, 140, 4, {280, 143, 40})             // 124, 125
      .Object(kTypeGnkTPad, 40, 150, 2, {280, 150, 5, 7, 6, 0})      // 126 .. 128
      .Object(kTypeFp1Ff, 60, 146, 3, {26, 22, 10, 20, 22})           // 129 .. 131
      .Object(kTypeFp1Ff2, 80, 146, 3, {22, 23, 30, 20, 40, 20, 22, 0, 22})  // 132 .. 136
      .Object(kTypeFp1Ff4, 100, 146, 3, {50, 20, 60, 20, 70, 20, 80, 20, 22})  // 137 .. 145
      .Object(kTypeFp2Ff, 120, 146, 3, {130, 146, 90, 20, 23, 22, 22})  // 146 .. 149
      .Object(kTypeFp3Ff, 140, 146, 3, {150, 146, 160, 146, 100, 20, 23, 0, 23})  // 150 .. 154
      .Object(kTypeFp4Ff, 170, 146, 3, {180, 146, 190, 146, 200, 146, 110, 20, 22, 22, 23})  // 155 .. 160
      .Object(kTypeFt1Ff1, 220, 146, 3, {1, 1, 2})                     // 161 .. 163
      .Object(kTypePelaEnt, 100, 149, 3, {});                         // 164 .. 166, pool 167 .. 206
  Load(screen);
  StopWalkOnRelease = 0;
  ResetScreenActors(scene_, kScreen);
  const SceneState first = Snapshot(*scene_);

  // What the first attempt starts with, by the screen's words.
  ASSERT_EQ(first.actors.size(), 207u);
  EXPECT_EQ(first.actors[1].state, 3);
  EXPECT_EQ(first.counts[0], 0);
  EXPECT_EQ(first.counts[2], 0);
  EXPECT_EQ(first.counts[3], 7);
  EXPECT_EQ(first.selected, 3);
  EXPECT_EQ(first.actors[58].vars[1], 21);
  EXPECT_EQ(first.actors[61].vars[0], 5);
  EXPECT_EQ(first.actors[61].vars[1], 0);
  EXPECT_EQ(first.actors[68].ticks, 30);
  EXPECT_EQ(first.actors[70].ticks, 0xFFFF);
  EXPECT_EQ(first.actors[69].frozen, 1);
  EXPECT_EQ(first.actors[76].vars[7], 6);
  EXPECT_EQ(first.actors[76].vars[8], 8);
  EXPECT_EQ(first.actors[167].hidden, 1);
  EXPECT_EQ(first.actors[206].ready.at(4), 1);
  EXPECT_EQ(first.actors[80].x, 200);
  EXPECT_EQ(first.actors[81].vars[0], 3);
  EXPECT_EQ(first.actors[81].vars[2], 2);
  EXPECT_EQ(first.actors[82].vars[1], 26);
  EXPECT_EQ(first.actors[84].y, 80);
  EXPECT_EQ(first.actors[85].hidden, 1);
  EXPECT_EQ(first.actors[85].frozen, 1);
  EXPECT_EQ(first.actors[86].state, 0);
  EXPECT_EQ(first.actors[101].y, -9);
  EXPECT_EQ(first.actors[105].ticks, 100);
  EXPECT_EQ(first.actors[105].vars[1], 21);
  EXPECT_EQ(first.actors[107].x, -9);
  EXPECT_EQ(first.actors[107].y, 143);
  EXPECT_EQ(first.actors[107].vars[1], 2);
  EXPECT_EQ(first.actors[111].x, 320);
  EXPECT_EQ(first.actors[111].ticks, 90);
  EXPECT_EQ(first.actors[113].state, 53);
  EXPECT_EQ(first.actors[113].vars[0], 28);
  EXPECT_EQ(first.actors[117].x, 250);
  EXPECT_EQ(first.actors[117].y, -10);
  EXPECT_EQ(first.actors[123].x, 260);
  EXPECT_EQ(first.actors[125].state, 0);
  EXPECT_EQ(first.actors[124].vars[0], 40);
  EXPECT_EQ(first.actors[127].vars[8], 7);
  EXPECT_EQ(first.actors[128].hidden, 1);
  EXPECT_EQ(StopWalkOnRelease, 1);
  // The entrance after her record keeps her walking out of the player's hands.
  EXPECT_EQ((first.actors[1].inputs.at({2, 1})), 1);
  EXPECT_EQ((first.actors[1].inputs.at({0, 2})), 1);
  EXPECT_EQ(first.actors[165].state, 19);
  EXPECT_EQ(first.actors[165].hidden, 1);
  EXPECT_EQ(first.actors[130].state, 0);
  EXPECT_EQ(first.actors[133].state, 19);

  // Which actor words the resets read back: the clock's start values, the
  // edge markers' y and the prop markers' x.
  const std::set<std::pair<int32_t, int>> sources = {{62, 0}, {63, 0}, {63, 1}, {64, 0}, {64, 1}, {65, 0}, {65, 1},
                                                     {106, kPosition}, {108, kPosition}, {112, kPosition}, {114, kPosition}};
  std::vector<Owned> owned(207);
  owned[0].x = owned[0].y = true;
  Owned& heroine = owned[1];
  heroine.state = heroine.x = heroine.y = true;
  for (int st = 0; st < 5; ++st) {
    heroine.inputs.insert({st, 1});
    heroine.inputs.insert({st, 2});
    if (st > 0) heroine.inputs.insert({st, 5});
  }
  owned[2].hidden = owned[2].frozen = true;
  for (int32_t slot = 3, m = 0; m < kWeaponCount; ++m) {
    for (int32_t k = 0; k < WeaponSlotTable[m][SlotPoolSize]; ++k, ++slot) {
      owned[size_t(slot)].state = owned[size_t(slot)].hidden = owned[size_t(slot)].frozen = true;
      owned[size_t(slot)].ready.insert(m);
    }
  }
  owned[58].state = owned[58].x = owned[58].y = owned[58].frozen = true;
  owned[58].vars = {1};
  owned[60].state = owned[60].randomFrame = true;
  owned[60].inputs = {{0, 4}};
  owned[61].vars = {0, 1};
  owned[62].state = true;
  owned[62].vars = {1};
  for (int32_t d = 63; d <= 65; ++d) owned[size_t(d)].frame = owned[size_t(d)].frozen = true;
  // The force field: only a new frame, in whatever state it was left; its
  // emitter is not touched.
  owned[66].randomFrame = true;
  for (size_t pad : {68u, 70u}) {
    owned[pad].state = owned[pad].y = owned[pad].frozen = true;
    owned[pad].vars = {0, 1};
    owned[pad + 1].state = owned[pad + 1].frozen = true;
  }
  owned[72].vars = {1, 2};
  owned[73].state = true;
  owned[73].vars = {0};
  owned[73].inputs = {{0, 3}, {0, 4}};
  owned[76].state = true;
  owned[76].vars = {1, 3, 4, 5};
  for (size_t door : {74u, 75u, 77u, 78u}) owned[door].state = owned[door].frozen = true;
  for (size_t creature = 167; creature < 207; ++creature) {
    owned[creature].state = owned[creature].hidden = owned[creature].frozen = true;
    owned[creature].ready = {4};
  }
  // The portal and the chute end keep what the attempt left them.
  owned[81].vars = {1, 3};
  for (int32_t p = 83; p <= 84; ++p) {
    owned[size_t(p)].state = owned[size_t(p)].randomFrame = true;
    owned[size_t(p)].inputs = {{0, 4}};
  }
  owned[85].hidden = owned[85].frozen = true;
  owned[86].state = owned[86].frozen = true;
  // The recharger gets a random frame only; both sources start up again.
  owned[87].randomFrame = true;
  for (size_t source : {88u, 89u}) {
    owned[source].state = owned[source].frozen = true;
    owned[source].inputs = {{3, 4}};
  }
  // The lift: the cage back at its place, the stops closed and free.
  owned[90].state = owned[90].x = owned[90].y = true;
  owned[90].vars = {0, 2};
  for (size_t marker : {91u, 94u}) {
    owned[marker].state = true;
    owned[marker].vars = {1};
    owned[marker].inputs = {{28, 1}, {28, 2}, {28, 3}, {28, 4}};
    owned[marker + 1].state = true;
    owned[marker + 1].vars = {1};
    owned[marker + 2].state = true;
  }
  owned[97].state = true;
  // The steps keep what they had; their dust stands still again.
  owned[99].state = owned[99].frozen = true;
  // The creatures the drips, edges, props and sentries bring, and their
  // prop and sentry markers; the drip marks, the edge markers and the
  // teleport pads are left as they are.
  for (size_t c : {101u, 103u, 104u, 105u}) {
    owned[c].state = owned[c].x = owned[c].y = owned[c].frozen = true;
    owned[c].vars = {1};
  }
  for (size_t c : {107u, 109u, 110u, 111u}) {
    owned[c].state = owned[c].x = owned[c].y = owned[c].frozen = true;
    owned[c].vars = {1};
  }
  owned[112].frozen = owned[114].frozen = true;
  owned[114].vars = {6};
  for (size_t c : {113u, 115u, 116u, 117u}) {
    owned[c].state = owned[c].x = owned[c].y = owned[c].frozen = true;
    owned[c].vars = {0, 1};
  }
  for (size_t point : {118u, 120u, 124u}) owned[point].frozen = true;
  for (size_t c : {119u, 121u, 122u, 123u, 125u}) owned[c].state = owned[c].x = owned[c].y = owned[c].frozen = true;
  owned[128].hidden = owned[128].frozen = true;
  // Panels and plates back at rest, their fields switched by the rule word
  // (shown or hidden with it); emitters are not touched.
  auto field = [&](size_t slot) { owned[slot].state = owned[slot].hidden = true; };
  owned[129].state = true;
  owned[129].inputs = {{0, 3}};
  owned[129].vars = {2, 3, 4, 5};
  field(130);
  owned[132].state = true;
  owned[132].inputs = {{0, 3}};
  field(133);
  field(135);
  owned[137].state = true;
  for (size_t f : {138u, 140u, 142u, 144u}) field(f);
  for (size_t plate : {146u, 147u}) {
    owned[plate].state = true;
    owned[plate].vars = {3, 4};
  }
  field(148);
  // A trio's and a quartet's standing marks (VarD) carry over.
  for (size_t plate = 150; plate <= 158; ++plate) {
    if (plate == 153 || plate == 154) continue;
    owned[plate].state = true;
    owned[plate].vars = {4, 5};
  }
  field(153);
  field(159);
  owned[161].state = true;
  field(162);
  // The entrance: its trigger ready, its field off, and the heroine's
  // walking and fire inputs, which her own reset owns too.
  owned[164].state = true;
  field(165);

  for (int attempt = 0; attempt < 2; ++attempt) {
    Disturb(*scene_, sources);
    const SceneState played = Snapshot(*scene_);
    ResetScreenActors(scene_, kScreen);
    const SceneState next = Snapshot(*scene_);

    for (int m = 0; m < kWeaponCount; ++m) {
      EXPECT_EQ(next.counts[m], first.counts[m]);
      EXPECT_EQ(next.singleShot[m], 1);
      EXPECT_EQ(next.latch[m], played.latch[m]);
    }
    EXPECT_EQ(next.selected, first.selected);
    for (size_t slot = 0; slot < owned.size(); ++slot) {
      const Owned& o = owned[slot];
      const ActorState& f = first.actors[slot];
      const ActorState& p = played.actors[slot];
      const ActorState& n = next.actors[slot];
      EXPECT_EQ(n.state, o.state ? f.state : p.state) << slot;
      if (o.randomFrame) {
        EXPECT_GE(n.frame, 0) << slot;
        EXPECT_EQ(n.ticks, o.state ? f.ticks : p.ticks) << slot;
      } else {
        EXPECT_EQ(n.frame, o.state || o.frame ? f.frame : p.frame) << slot;
        EXPECT_EQ(n.ticks, o.state || o.frame ? f.ticks : p.ticks) << slot;
      }
      EXPECT_EQ(n.x, o.x ? f.x : p.x) << slot;
      EXPECT_EQ(n.y, o.y ? f.y : p.y) << slot;
      EXPECT_EQ(n.hidden, o.hidden ? f.hidden : p.hidden) << slot;
      EXPECT_EQ(n.frozen, o.frozen ? f.frozen : p.frozen) << slot;
      for (int v = 0; v < kVars; ++v) EXPECT_EQ(n.vars[v], o.vars.count(v) ? f.vars[v] : p.vars[v]) << slot << " " << v;
      for (const auto& [key, flag] : n.inputs) {
        const bool mine = o.inputs.count(key) == 1;
        const auto from = mine ? f.inputs.find(key) : p.inputs.find(key);
        const uint8_t expected = (mine ? f.inputs : p.inputs).end() == from ? 1 : from->second;
        EXPECT_EQ(flag, expected) << slot << " state " << key.first << " input " << key.second;
      }
      for (const auto& [pool, flag] : n.ready) {
        EXPECT_EQ(flag, o.ready.count(pool) ? f.ready.at(pool) : p.ready.at(pool)) << slot << " pool " << pool;
      }
    }
  }
}

}  // namespace
