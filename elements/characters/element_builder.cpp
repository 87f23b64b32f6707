/*
 * Helpers the element builders call during a screen's first loading pass. Actors and message
 * tables are reached through CurrentMultiActor, and animations are built into new Animation
 * objects through ScreenLoadBuffer. When the scene, actor, buffer or table is missing, each helper
 * returns null or 1, or does nothing, so a builder can chain calls without its own checks. The
 * three entry definers follow one path: fetch the slot's table, get or create the entry, then
 * write its words.
 */
#include "elements/characters/element_builder.h"

#include "art/animation_table.h"
#include "engine/animation.h"
#include "engine/multi_actor.h"
#include "engine/single_actor.h"
#include "game/screen_loader.h"

#include <vector>

namespace {

// Module tag passed with __LINE__ to each entry definition below.
constexpr const char* kModule = "ELEMENTS";

}  // namespace

SingleActor* ElementActor(int32_t slot) {
  return CurrentMultiActor != nullptr ? CurrentMultiActor->GetActor(slot) : nullptr;
}

Animation* LoadElementAnimation(int32_t id) {
  // Rejects ids outside the animation table before allocating; with no load buffer, nothing can be
  // built.
  if (id < 0 || id >= kAnimationTableSize || ScreenLoadBuffer == nullptr) return nullptr;
  Animation* animation = new Animation;
  if (BuildAnimation(id, animation, ScreenLoadBuffer, kScreenLoadBufferSize) == nullptr) {
    // A failed build is freed here, so the caller owns only a successfully built animation.
    delete animation;
    return nullptr;
  }
  return animation;
}

Animation* AddElementPart(SingleActor* actor, int8_t state, int32_t id, int32_t collisionClass,
                          int32_t dx, int32_t dy, int32_t heightAdjustment, int32_t collisionOff) {
  if (actor == nullptr) return nullptr;
  Animation* animation = LoadElementAnimation(id);
  if (animation == nullptr) return nullptr;
  actor->AddStatePart(animation, state, dx, dy, collisionClass, heightAdjustment, collisionOff);
  return animation;
}

int32_t ElementInsert(int32_t slot, int8_t rank) {
  // Returns 1, the same as for an out-of-range rank, when there is no scene or the slot has no
  // actor.
  if (CurrentMultiActor == nullptr || ElementActor(slot) == nullptr) return 1;
  return CurrentMultiActor->InsertAtRank(slot, rank);
}

void SetElementInputs(SingleActor* actor, int8_t state, std::initializer_list<int8_t> inputs,
                      uint8_t flag) {
  if (actor == nullptr) return;
  for (int8_t input : inputs) actor->SetInputResponse(state, input, flag);
}

AllMessages* ElementMessages(int32_t slot) {
  return CurrentMultiActor != nullptr ? CurrentMultiActor->MakeMessages(slot) : nullptr;
}

void DefineActionEntry(int32_t slot, int32_t entrySlot, ActionRoutine action) {
  AllMessages* table = ElementMessages(slot);
  EachMessage* entry = table != nullptr ? table->GetOrCreateEntry(entrySlot) : nullptr;
  if (entry == nullptr) return;
  entry->Define(kModule, __LINE__, " ", DefinedMarker, MsgAck, TargetSender, MsgSetCurrentPair,
                TargetCallAction, action);
}

void DefineEntry(int32_t slot, int32_t entrySlot, MessageCode reply,
                 std::initializer_list<EntryPair> pairs) {
  AllMessages* table = ElementMessages(slot);
  EachMessage* entry = table != nullptr ? table->GetOrCreateEntry(entrySlot) : nullptr;
  if (entry == nullptr) return;
  // The words of the definition: marker, reply, the pairs, the end.
  std::vector<MessageWord> words{MessageWord(DefinedMarker), MessageWord(reply)};
  for (const EntryPair& p : pairs) {
    words.emplace_back(p.target);
    words.push_back(p.message);
  }
  // The list end closes the pairs; an empty pair list gives just marker, reply, end.
  words.emplace_back(MessageListEnd);
  entry->DefineWords(kModule, __LINE__, " ", words.data(), static_cast<int32_t>(words.size()));
}

void DefineKindEntry(int32_t slot, int32_t entrySlot, MessageCode reply) {
  AllMessages* table = ElementMessages(slot);
  EachMessage* entry = table != nullptr ? table->GetOrCreateEntry(entrySlot) : nullptr;
  if (entry == nullptr) return;
  entry->Define(kModule, __LINE__, " ", DefinedMarker, reply);
}
