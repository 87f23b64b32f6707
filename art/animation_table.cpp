#include "art/animation_table.h"

#include "art/sprite_routines.h"

Animation* AnimationDefinition::operator()(Animation* animation, uint8_t* buffer, int32_t bufferSize) const {
  animation->Load(id, buffer, frameCount, width, height, bufferSize);
  // Frames that an earlier load of the id made at another size cannot be
  // drawn by runs of this size: they are left to the keyed blit.
  const bool tableSize = animation->width == width && animation->height == height;
  for (int32_t k = 0; k < frameCount; ++k) {
    if (k >= animation->frames.count) break;
    // The frames of an id are shared: a frame that an earlier definition of
    // the id has set keeps its routine; a newly read one gets it here.
    Frame* frame = animation->frames[k];
    const FrameRoutine* routine = frame == nullptr || !tableSize ? nullptr : PrepareFrameRoutine(id, k, *frame);
    const AnimationFrameDefinition& settings = frames[k];
    animation->DefineFrame(k, routine, settings.dx, settings.dy, settings.duration);
  }
  return animation;
}

Animation* BuildAnimation(int32_t id, Animation* animation, uint8_t* buffer, int32_t bufferSize) {
  if (id < 0 || id >= kAnimationTableSize || animation == nullptr || buffer == nullptr) return nullptr;
  return AnimationTable[id](animation, buffer, bufferSize);
}

Animation* NewAnimation(int32_t id, uint8_t* buffer, int32_t bufferSize) {
  if (id < 0 || id >= kAnimationTableSize || buffer == nullptr) return nullptr;
  Animation* animation = new Animation;
  return AnimationTable[id](animation, buffer, bufferSize);
}

int32_t AnimationFrameRow(int32_t id, int32_t frame) {
  if (id < 0 || id >= kAnimationTableSize) return -1;
  const AnimationDefinition& definition = AnimationTable[id];
  if (frame < 0 || frame >= definition.frameCount) return -1;
  return static_cast<int32_t>(definition.frames - AnimationFrameTable) + frame;
}
