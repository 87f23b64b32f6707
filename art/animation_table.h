// The animation table: for every animation id 0 to 337 (the entry numbers of
// the picture archive) its frame count, frame size and, per frame, the
// routine that draws it, the move it gives its actor when it is reached and
// how many scene updates it lasts.
//
// Every animation of the game is built through this table, by the screen
// loader for scenery and by the element builders for their objects:
//   Animation* a = new Animation;
//   BuildAnimation(id, a, buffer);
// so that one id always has the same frames, whoever loads it.
#pragma once
#include <cstdint>

#include "engine/animation.h"

constexpr int32_t kAnimationTableSize = 338;    // ids 0 to 337
constexpr int32_t kAnimationFrameCount = 2487;  // frames over all ids
constexpr int32_t kFrameRoutineCount = 1210;    // distinct frame routines

// Settings of one frame: the index of its routine in FrameRoutineNames, its
// move and its duration in scene updates (0 lasts one update, like 1).
struct AnimationFrameDefinition {
  int16_t routine;
  int32_t dx;
  int32_t dy;
  int32_t duration;
};

// One entry of the table. Running it loads the id into the animation with
// the entry's frame count and size, then defines every frame in order.
struct AnimationDefinition {
  int32_t id;
  int32_t frameCount;
  int32_t width;
  int32_t height;
  const AnimationFrameDefinition* frames;  // frameCount rows

  // Loads and defines `animation` (a new, empty one) through `buffer`, the
  // read buffer for the archive item (bufferSize bytes); returns animation.
  Animation* operator()(Animation* animation, uint8_t* buffer,
                        int32_t bufferSize = kAnimationLoadBufferSize) const;
};

// A frame routine's name and size: SpriteA<id>F<frame>, after the first
// frame that it draws.
struct FrameRoutineName {
  int16_t id;
  int16_t frame;
  int16_t width;
  int16_t height;
};

extern const AnimationDefinition AnimationTable[kAnimationTableSize];
extern const AnimationFrameDefinition AnimationFrameTable[kAnimationFrameCount];
extern const FrameRoutineName FrameRoutineNames[kFrameRoutineCount];

// Runs entry `id` of the table with the animation and the buffer and returns
// the animation. An id outside 0 to 337 or a null animation or buffer builds
// nothing and returns null.
Animation* BuildAnimation(int32_t id, Animation* animation, uint8_t* buffer,
                          int32_t bufferSize = kAnimationLoadBufferSize);

// A new animation of `id`, built through the table; null for an id outside
// 0 to 337 or a null buffer. The caller owns it.
Animation* NewAnimation(int32_t id, uint8_t* buffer, int32_t bufferSize = kAnimationLoadBufferSize);

// Row of frame `frame` of `id` in AnimationFrameTable, or -1 when there is
// no such frame.
int32_t AnimationFrameRow(int32_t id, int32_t frame);
