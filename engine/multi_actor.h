// The scene of one screen: its actors, their update and draw order (one
// DisplayRank entry per actor, sorted by rank 0 to 9, lowest first; among
// equal ranks the actor inserted last comes first) and one message table
// per actor.
#pragma once
#include <cstdint>

#include "engine/emessage.h"
#include "engine/growable_array.h"
#include "engine/single_actor.h"

constexpr int8_t kFreeRank = -1;
constexpr int32_t kNoHeroine = 20000;
constexpr int32_t kIdleUpdates = 960;
constexpr int32_t kPlayAreaWidth = 320;
constexpr int32_t kPlayAreaHeight = 180;

struct DisplayRank {
  int8_t rank = kFreeRank;  // 0 to 9; -1 (255) = free entry
  int32_t actor = -1;       // actor index; -1 = none
};

class MultiActor {
 public:
  MultiActor();
  MultiActor(const MultiActor&) = delete;
  MultiActor& operator=(const MultiActor&) = delete;
  virtual ~MultiActor();

  // Makes n new actors in slots 0 to n-1 and n free rank entries. Returns 0.
  int32_t CreateActors(int32_t n);
  // The actor of slot i, or null when there is none.
  SingleActor* GetActor(int32_t i) const;
  // The message table of actor i, or null.
  AllMessages* GetMessages(int32_t i) const;
  // The table of actor i, made (and stored) when it has none yet; null when
  // the scene has no message cell for i.
  AllMessages* MakeMessages(int32_t i);
  // Puts the actor into the update and draw order: 1 for a rank outside
  // 0 to 9 (nothing changes), else 0.
  int32_t InsertAtRank(int32_t actor, int8_t rank);
  // One scene update: -1, or 53 when a frame event stopped the pass.
  int32_t Update();
  // Draws every visible actor into the page at DrawTarget.
  void Draw();
  // Deletes every actor, rank entry and message table; keeps the arrays.
  void Clear();

  GrowableArray<DisplayRank*> rankEntries;
  int32_t actorsInUse = 0;
  GrowableArray<AllMessages*> messageTables;
  GrowableArray<SingleActor*> actors;
};

// The scene in use (null between challenges).
extern MultiActor* CurrentMultiActor;
// The heroine's updates without a frame change since the last reset.
extern int32_t HeroineIdleCounter;
// The heroine's actor index; 20000 when the screen has none.
extern int32_t HeroineSlot;
// The operands of a frame routine, set by the draw pass before each call.
extern const uint8_t* SpriteSource;
extern uint8_t* SpriteTarget;

// Draws one frame of an animation at (x, y) of the page at DrawTarget: by
// its routine when it lies wholly inside the 320x180 play area, else by the
// clipped keyed blit.
void DrawAnimationFrame(const Animation* animation, int32_t x, int32_t y);
