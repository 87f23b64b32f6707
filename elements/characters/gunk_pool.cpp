/*
 * Builds the creature pool and the two pad kinds. The pool builder makes GunkPoolSize creatures in
 * consecutive slots with BuildGunk, enters each ready in GunkPoolList, and hides and freezes them.
 * IsPoolGunk and ReturnToGunkPool rely on the GunkPoolFirst to GunkPoolLast range it sets. A pad
 * is a four-state actor whose closed animation, at its end, opens it, raises it and starts the
 * hidden timer in the next slot. Each finished timer play sends MsgReleaseGunk to the pad and
 * rearms its own countdown. The resets put pad and timer back to closed and stopped.
 */
#include "elements/characters/gunk_pool.h"

#include "elements/characters/element_builder.h"
#include "elements/characters/frame_events.h"
#include "elements/characters/gunk.h"
#include "elements/characters/record_word_checks.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "engine/single_actor.h"
#include "engine/weapon_class.h"
#include "game/play_state.h"
#include "game/screen_archive.h"

namespace {

using namespace frame_event;

constexpr int32_t kClosedAnimation = 222;
constexpr int32_t kOpeningAnimation = 220;
constexpr int32_t kOpenAnimation = 223;
constexpr int32_t kClosingAnimation = 221;
constexpr int32_t kTimerAnimation = 224;
// The pad rises this far while it is open.
constexpr int32_t kPadRise = 10;
// Updates from the pad's opening to the first release.
constexpr int32_t kFirstReleaseDelay = 4;
// A GNKPADWA pad waits this long for the heroine.
constexpr int32_t kWaitingPadTicks = 0xFFFF;

// False after NoGunkPool (both -1), or when GunkPoolSize was below 1, which leaves Last below
// First.
bool PoolUsable() { return GunkPoolFirst >= 0 && GunkPoolLast >= GunkPoolFirst; }

// The pad and its timer; `waitsForHeroine` makes a GNKPADWA.
void BuildPad(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params,
              bool waitsForHeroine) {
  SingleActor* pad = ElementActor(slot);
  if (pad == nullptr || params == nullptr) return;
  // The timer always takes the slot right after the pad, so nothing else may be built in slot + 1.
  const int32_t timer = slot + 1;

  // A GNKPADWA pad's closed part gets off 0; every other pad part gets 1.
  Animation* closed = AddElementPart(pad, kPadClosed, kClosedAnimation, kClassHeroineFixture, 0, 0, 0,
                                     waitsForHeroine ? 0 : 1);
  // These four are added in this order on the closed animation's last frame: the pad turns to
  // opening, the timer unfreezes with kFirstReleaseDelay ticks, and the pad rises kPadRise.
  AddFrameEvent(closed, slot, {kLastFrame, To(kPadOpening)});
  AddFrameEventTo(closed, timer, timer, {kLastFrame, Compound(MsgSetFrozen, 0)});
  AddFrameEventTo(closed, timer, timer, {kLastFrame, Compound(MsgSetTicks, kFirstReleaseDelay)});
  AddFrameEvent(closed, slot, {kLastFrame, Up(kPadRise)});
  Animation* opening = AddElementPart(pad, kPadOpening, kOpeningAnimation, kClassHeroineFixture, 0, 0, 0, 1);
  // Opening ends by switching to kPadOpen through MsgSetStateRandomFrame.
  AddFrameEvent(opening, slot, {kLastFrame, Compound(MsgSetStateRandomFrame, kPadOpen)});
  Animation* closing = AddElementPart(pad, kPadClosing, kClosingAnimation, kClassHeroineFixture, 0, 0, 0, 1);
  AddFrameEvent(closing, slot, {kLastFrame, To(kPadClosed)});
  // Closing freezes the pad and lowers it by the same kPadRise, so it ends at its closed height.
  AddFrameEvent(closing, slot, {kLastFrame, Compound(MsgSetFrozen, 1)});
  AddFrameEvent(closing, slot, {kLastFrame, Down(kPadRise)});
  AddElementPart(pad, kPadOpen, kOpenAnimation, kClassHeroineFixture, 0, 0, 0, 1);

  ElementMessages(slot);
  // Each touch sets the pad's own countdown back to params[2].
  if (waitsForHeroine) {
    // Each touch of hers starts the delay afresh.
    DefineEntry(slot, MsgIsHeroine, MsgAck, {{TargetSelf, Compound(MsgSetTicks, params[2])}});
  }
  ElementInsert(slot, layer);
  pad->SetState(kPadClosed);
  pad->SetX(x);
  pad->SetY(y);
  // A GNKPADWA starts with a countdown of 65535 updates, which her touches replace with params[2].
  pad->SetTicksLeft(waitsForHeroine ? kWaitingPadTicks : params[2]);
  // ResetPad restores these two words, so an attempt always starts with the record's values.
  pad->VarA = params[0];
  pad->VarB = params[1];

  // Without a timer actor, the pad stays built but nothing ever sends MsgReleaseGunk to it.
  SingleActor* release = ElementActor(timer);
  if (release == nullptr) return;
  Animation* ticking = AddElementPart(release, 0, kTimerAnimation, kClassHeroineFixture, 0, 0, 0, 1);
  // Each timer play ends by sending MsgReleaseGunk to the pad and setting its own countdown to
  // params[3], the gap between releases.
  AddFrameEventTo(ticking, slot, slot, {kLastFrame, MsgReleaseGunk});
  AddFrameEvent(ticking, timer, {kLastFrame, Compound(MsgSetTicks, params[3])});
  ElementInsert(timer, layer);
  release->SetState(0);
  release->SetHidden(1);
  release->SetX(x);
  release->SetY(y);
  // Frozen and hidden until the closed animation's last-frame events unfreeze it.
  release->SetFrozen(1);
  ElementMessages(timer);
}

// Keeps the pad's x, but puts y back to the record's, which undoes the rise. The pad is unfrozen
// because closing froze it.
void ResetPad(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params,
              int32_t countdown) {
  if (SingleActor* pad = scene.GetActor(slot); pad != nullptr) {
    pad->SetState(kPadClosed);
    pad->SetY(record.y);
    pad->SetFrozen(0);
    pad->VarA = params[0];
    pad->VarB = params[1];
    pad->SetTicksLeft(countdown);
  }
  if (SingleActor* timer = scene.GetActor(slot + 1); timer != nullptr) {
    timer->SetState(0);
    timer->SetFrozen(1);
  }
}

}  // namespace

void BuildGunkPool(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  // Existing entries are cleared before the new ones are appended.
  if (GunkPoolList != nullptr) ClearPoolList(GunkPoolList);
  GunkPoolFirst = slot;
  // With slot 40 and GunkPoolSize 8, the pool covers slots 40 to 47.
  GunkPoolLast = slot + GunkPoolSize - 1;
  for (int32_t k = 0; k < GunkPoolSize; ++k) {
    const int32_t s = slot + k;
    SingleActor* gunk = ElementActor(s);
    // A missing actor gets no entry, but its slot still lies inside the range set above.
    if (gunk == nullptr) continue;
    // Each entry starts ready (1), so every creature is available to a pad.
    if (GunkPoolList != nullptr) GunkPoolList->Append(new PoolEntry{s, 1});
    // Built exactly as a standalone creature, with the pool's params, then hidden and frozen.
    BuildGunk(s, x, y, layer, params);
    gunk->SetHidden(1);
    gunk->SetFrozen(1);
  }
}

void NoGunkPool() {
  GunkPoolFirst = -1;
  GunkPoolLast = -1;
}

bool IsPoolGunk(int32_t slot) { return PoolUsable() && slot >= GunkPoolFirst && slot <= GunkPoolLast; }

void ReturnToGunkPool(int32_t slot) {
  // Only slots inside the current pool range are touched.
  if (IsPoolGunk(slot)) SetPoolActorReady(GunkPoolList, slot, 1);
}

void BuildGnkPad(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  BuildPad(slot, x, y, layer, params, false);
}

void BuildGnkPadWa(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params) {
  BuildPad(slot, x, y, layer, params, true);
}

void ResetGnkPad(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params) {
  ResetPad(scene, slot, record, params, params[2]);
}

void ResetGnkPadWa(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params) {
  // The waiting pad goes back to its 65535-update countdown, not to params[2].
  ResetPad(scene, slot, record, params, kWaitingPadTicks);
}

// Four words are needed. p1 is checked as a creature state and p3 as a tick count; GNKPAD's p2 is
// not checked.
std::string CheckGnkPadRecord(const int32_t* params, int32_t count) {
  if (count < 4) return "fewer than four parameter words";
  if (std::string why = CreatureStateWordProblem("p1", params[1]); !why.empty()) return why;
  return TicksWordProblem("p3", params[3]);
}

// Adds the p2 tick check on top of the GNKPAD checks.
std::string CheckGnkPadWaRecord(const int32_t* params, int32_t count) {
  if (std::string why = CheckGnkPadRecord(params, count); !why.empty()) return why;
  return TicksWordProblem("p2", params[2]);
}
