/*
 * Turns FrameEvent entries into frame messages on an animation. Each entry's frame is resolved,
 * with kLastFrame becoming the animation's last frame, and range-checked before AddFrameMessage
 * records it. The table form stops at the first code 0.
 */
#include "elements/characters/frame_events.h"

#include "engine/animation.h"

void AddFrameEventTo(Animation* animation, int32_t target, int32_t sender, FrameEvent event) {
  if (animation == nullptr) return;
  const int32_t last = animation->frameCount - 1;
  // With frameCount 8, kLastFrame becomes 7. With frameCount 0, last is -1, so every frame,
  // kLastFrame included, fails the range check below.
  const int32_t frame = event.frame == kLastFrame ? last : event.frame;
  if (frame < 0 || frame > last) return;
  animation->AddFrameMessage(frame, target, sender, event.code);
}

void AddFrameEvent(Animation* animation, int32_t slot, FrameEvent event) {
  AddFrameEventTo(animation, slot, slot, event);
}

void AddFrameEvents(Animation* animation, int32_t slot, const FrameEvent* events, size_t count) {
  for (size_t k = 0; k < count && events[k].code != 0; ++k) AddFrameEvent(animation, slot, events[k]);
}
