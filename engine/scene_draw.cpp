// The scene's draw pass.
#include "engine/collision_grid.h"
#include "engine/draw_primitives.h"
#include "engine/multi_actor.h"

const uint8_t* SpriteSource = nullptr;
uint8_t* SpriteTarget = nullptr;

// A frame index out of range, or a frame without pixels, draws nothing.
void DrawAnimationFrame(const Animation* animation, int32_t x, int32_t y) {
  if (animation == nullptr || DrawTarget == nullptr) return;
  const int32_t current = animation->currentFrame;
  if (current < 0 || current >= animation->frames.count) return;
  const Frame* frame = animation->frames[current];
  if (frame == nullptr || frame->pixels == nullptr) return;
  const int32_t w = animation->width;
  const int32_t h = animation->height;
  // Wide sums: the test must hold for any position and size, however far
  // off the page, or a frame routine would be sent outside it.
  if (frame->routine != nullptr) {
    // A frame routine is used unclipped only inside the 320x180 play area. Otherwise its clipped
    // form is tried, and if that returns false, a keyed blit with key 0 clips and draws the frame.
    if (x >= 0 && y >= 0 && int64_t{x} + w <= kPlayAreaWidth && int64_t{y} + h <= kPlayAreaHeight) {
      // The page is addressed with the full screen width as its row stride.
      SpriteTarget = DrawTarget + y * kScreenWidth + x;
      SpriteSource = frame->pixels;
      frame->routine->Draw(SpriteSource, SpriteTarget);
      return;
    }
    if (frame->routine->DrawClipped(frame->pixels, w, h, DrawTarget, x, y)) return;
  }
  BlitKeyedAt(frame->pixels, x, y, w, h, 0);
}

void SingleActor::DrawParts(int32_t px, int32_t py) {
  const ChildrenData* record = CurrentState();
  if (record == nullptr) return;
  // Part 0 is the actor's own animation, which MultiActor::Draw draws. Each later part is offset
  // from the previous part's position, not from the actor's position.
  for (int32_t k = 1; k < record->partCount && k < kPartsPerState; ++k) {
    px = MovedPosition(px, record->dx[k]);
    py = MovedPosition(py, record->dy[k]);
    DrawAnimationFrame(record->animation[k], px, py);
  }
}

// Actors are drawn in rank-entry order, so a later entry paints over an earlier one wherever they
// overlap.
void MultiActor::Draw() {
  const int32_t n = actorsInUse < rankEntries.count ? actorsInUse : rankEntries.count;
  for (int32_t i = 0; i < n; ++i) {
    SingleActor* actor = GetActor(rankEntries[i]->actor);
    if (actor == nullptr || actor->hidden != 0) continue;
    DrawAnimationFrame(actor->animation, actor->x, actor->y);
    if (const ChildrenData* record = actor->CurrentState(); record != nullptr && record->partCount > 1) {
      actor->DrawParts(actor->x, actor->y);
    }
  }
}

void CollisionGrid::DrawCells() {
  // The cells are 32 pixels wide and 64 high, drawn in colour 102.
  for (int32_t x = 32; x <= 320; x += 32) DrawLineFrom(x, 0, x, 180, 102);
  for (int32_t y = 64; y <= 192; y += 64) DrawLineFrom(0, y, 319, y, 102);
}
