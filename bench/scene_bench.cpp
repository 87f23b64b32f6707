// One frame of a busy screen: the scene update, the collision pass and the
// draw pass over about 150 actors (a full-screen backdrop, the heroine, 40
// walking creatures, 30 shots in flight, walls, fixtures, props and
// scenery), on the virtual machine. items_per_second is frames per second
// of CPU.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "art/animation_table.h"
#include "engine/collision_grid.h"
#include "engine/emessage.h"
#include "engine/graphics_params.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "platform/machine.h"
#include "tests/fixtures/image_archive_builder.h"

namespace {

int64_t touches = 0;

int32_t CountTouch() {
  ++touches;
  return -1;
}

struct Placed {
  int32_t actor;
  int32_t speed;  // pixels per frame moved by the harness (walkers)
};

class BusyScreen {
 public:
  BusyScreen() : page(kPageBytes, 0), buffer(kAnimationLoadBufferSize) {
    ClearAnimationCache();
    ImageArchiveFile = ImageArchiveBuilder::FromAnimationTable().OpenStream();
    scene = new MultiActor;
    scene->CreateActors(150);
    scene->messageTables.Grow(150);
    CurrentMultiActor = scene;

    // Backdrop, drawn by the full-screen copy.
    Add(268, 0, 0, 0, ClassNone, 1);
    // The heroine in the middle.
    HeroineSlot = next;
    Add(14, 150, 100, 5, ClassHeroine, 0);
    Kind(HeroineSlot, MsgIsHeroine);
    Reply(HeroineSlot, MsgIsGunk, MsgIsHeroine);
    // 40 creatures walking in four rows.
    for (int32_t i = 0; i < 40; ++i) {
      const int32_t a = Add(38, (i * 37) % 300, 20 + (i % 4) * 40, 4, ClassGunk, 0);
      Kind(a, MsgIsGunk);
      Action(a, MsgIsHeroine);
      walkers.push_back({a, i % 2 == 0 ? 1 : -1});
    }
    // 30 shots flying both ways.
    for (int32_t i = 0; i < 30; ++i) {
      const int32_t a = Add(i % 2 == 0 ? 160 : 159, (i * 53) % 300, 10 + (i * 11) % 160, 6, ClassShot, 0);
      Kind(a, MsgIsWeapon);
      Action(a, MsgIsGunk);
      Action(a, MsgIsBarrier);
      shots.push_back(a);
    }
    // 10 walls and 10 fixtures for the heroine.
    for (int32_t i = 0; i < 10; ++i) {
      const int32_t a = Add(46, 16 + i * 32, 40 + (i % 3) * 50, 3, ClassBarrier, 0);
      Kind(a, MsgIsBarrier);
      Action(a, MsgIsGunk);
      Action(a, MsgIsHeroine);
    }
    for (int32_t i = 0; i < 10; ++i) {
      const int32_t a = Add(62, 8 + i * 30, 150, 2, ClassHeroineFixture, 0);
      Action(a, MsgIsHeroine);
    }
    // Props, elevator parts, clock digits and other scenery.
    for (int32_t i = 0; i < 20; ++i) Add(43, (i * 61) % 296, (i * 29) % 148, 1, ClassPropOrDoor, 1);
    for (int32_t i = 0; i < 4; ++i) Add(44, 40 + i * 70, 120, 2, ClassNone, 1);
    for (int32_t i = 0; i < 12; ++i) Add(29 + i % 6, 250 + (i % 6) * 8, 4 + (i / 6) * 16, 8, ClassNone, 1);
    while (next < 150) Add(27, (next * 43) % 290, (next * 17) % 165, 1, ClassNone, 1);
    DrawTarget = page.data();
  }

  ~BusyScreen() {
    DrawTarget = nullptr;
    CurrentMultiActor = nullptr;
    delete scene;
    ClearAnimationCache();
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    HeroineSlot = kNoHeroine;
  }

  // One frame as the play loop runs it.
  void Frame() {
    CollisionGrid::Reset();
    scene->Update();
    CollisionGrid::SendTouches();
    scene->Draw();
    // Keep the moving actors on the screen.
    for (const Placed& w : walkers) Wrap(scene->GetActor(w.actor), w.speed);
    for (int32_t s : shots) Wrap(scene->GetActor(s), 0);
  }

  int32_t Actors() const { return next; }

 private:
  int32_t Add(int32_t id, int32_t x, int32_t y, int8_t rank, int32_t collisionClass, int32_t off) {
    const int32_t a = next++;
    SingleActor* actor = scene->GetActor(a);
    auto* animation = new Animation;
    BuildAnimation(id, animation, buffer.data());
    actor->AddStatePart(animation, 0, 0, 0, collisionClass, 0, off);
    actor->SetX(x);
    actor->SetY(y);
    scene->InsertAtRank(a, rank);
    return a;
  }
  void Kind(int32_t a, int32_t kind) {
    scene->MakeMessages(a)->GetOrCreateEntry(MsgTouch)->Define("BENCH", __LINE__, " ", DefinedMarker, kind,
                                                               MessageListEnd);
  }
  void Reply(int32_t a, int32_t forKind, int32_t kind) {
    scene->MakeMessages(a)->GetOrCreateEntry(forKind)->Define("BENCH", __LINE__, " ", DefinedMarker, kind,
                                                              MessageListEnd);
  }
  void Action(int32_t a, int32_t forKind) {
    scene->MakeMessages(a)->GetOrCreateEntry(forKind)->Define("BENCH", __LINE__, " ", DefinedMarker, MsgAck,
                                                              TargetSender, MsgSetCurrentPair, TargetCallAction,
                                                              CountTouch, MessageListEnd);
  }
  static void Wrap(SingleActor* actor, int32_t speed) {
    actor->x += speed;
    if (actor->x > 330) actor->x = -20;
    if (actor->x < -30) actor->x = 320;
  }

  MultiActor* scene = nullptr;
  std::vector<uint8_t> page;
  std::vector<uint8_t> buffer;
  std::vector<Placed> walkers;
  std::vector<int32_t> shots;
  int32_t next = 0;
};

void BM_BusySceneFrame(benchmark::State& state) {
  pc::StartMachine({});
  {
    BusyScreen screen;
    touches = 0;
    for (auto _ : state) {
      screen.Frame();
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["actors"] = screen.Actors();
    state.counters["touches_per_frame"] =
        benchmark::Counter(static_cast<double>(touches) / static_cast<double>(state.iterations()));
  }
  pc::StopMachine();
}
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
