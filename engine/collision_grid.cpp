/*
 * Finds overlapping parts through a 10x3 grid kept in static arrays: the cells, a pool of boxes
 * and the list of pairs touched in this pass. Each frame calls Reset, then AddBox for each
 * colliding part, then SendTouches. AddToCell chains boxes per cell and keeps each cell's class
 * mask and class count, so the pass can skip cells that cannot match a rule. SendTouches walks the
 * rules in table order, then the cells, then box pairs. It sends at most one MsgTouch per ordered
 * actor pair per pass.
 */
#include "engine/collision_grid.h"

#include <algorithm>

#include "engine/animation.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"

// Every mask is classA | classB; for example, 33 = barrier 1 + gunk 32. Touches are sent rule by
// rule in this order.
const CollisionRule CollisionRuleTable[kCollisionRules] = {
    {33, 1, 32},     {257, 1, 256},   {34, 2, 32},    {258, 2, 256},  {40, 8, 32},
    {264, 8, 256},   {576, 512, 64},  {65, 64, 1},    {96, 64, 32},   {544, 512, 32},
    {384, 128, 256}, {17, 1, 16},     {20, 4, 16},    {24, 8, 16},    {48, 16, 32},
    {528, 512, 16},  {2064, 2048, 16}, {3072, 2048, 1024},
};

namespace {

struct TouchedPair {
  int32_t a;
  int32_t b;
};

CollisionCell cells[kGridCells];
CollisionBox boxPool[kMaxBoxes];
int32_t boxesInUse = 0;
TouchedPair touched[kMaxTouchedPairs];
int32_t touchedCount = 0;

// A linear search over ordered pairs: (a, b) and (b, a) are separate.
bool Touched(int32_t a, int32_t b) {
  for (int32_t i = 0; i < touchedCount; ++i) {
    if (touched[i].a == a && touched[i].b == b) return true;
  }
  return false;
}

// N (the narrower, b when equal) has its first or last column in W's span.
bool SpansOverlap(int32_t ax, int32_t aw, int32_t bx, int32_t bw) {
  // Testing the narrower span's ends against the wider one is enough. With a = 0..9 (x 0, w 10)
  // and b = 9..12, 9 lies in [0, 10), so they overlap. With b starting at 10, neither 10 nor 13
  // does, so they do not.
  int32_t nx = bx, nw = bw, wx = ax, ww = aw;
  if (aw < bw) {
    nx = ax;
    nw = aw;
    wx = bx;
    ww = bw;
  }
  const int64_t wEnd = int64_t{wx} + ww;
  const int64_t nLast = int64_t{nx} + nw - 1;
  return (wx <= nx && nx < wEnd) || (wx <= nLast && nLast < wEnd);
}

bool Skipped(int32_t actorIndex) {
  const SingleActor* actor =
      CurrentMultiActor != nullptr ? CurrentMultiActor->GetActor(actorIndex) : nullptr;
  if (actor == nullptr) return true;
  // A part is left out when its actor is missing, its collision is off, or it is frozen.
  return actor->CurrentCollisionOff() != 0 || actor->frozen == 1;
}

}  // namespace

void CollisionGrid::Reset() {
  for (CollisionCell& cell : cells) cell = CollisionCell{};
  boxesInUse = 0;
}

void CollisionGrid::AddToCell(int32_t cell, int32_t width, int32_t height, int32_t x, int32_t y,
                              int32_t actor, int32_t collisionClass, const int32_t* collisionOff) {
  // A bad cell or a full pool drops the box without a word.
  if (cell < 0 || cell >= kGridCells || boxesInUse >= kMaxBoxes) return;
  CollisionBox* box = &boxPool[boxesInUse++];
  *box = CollisionBox{width, height, x, y, actor, collisionClass, collisionOff, nullptr};
  CollisionCell& target = cells[cell];
  if (target.lastBox != nullptr) target.lastBox->next = box;
  else target.firstBox = box;
  target.lastBox = box;
  // A class is counted only the first time its bits enter the cell's mask.
  if ((target.classMask & collisionClass) != collisionClass) {
    target.distinctClasses += 1;
    target.classMask |= collisionClass;
  }
  target.boxCount += 1;
}

void CollisionGrid::AddBox(const Animation* animation, int32_t x, int32_t y, int32_t actor,
                           int32_t collisionClass, const int32_t* collisionOff) {
  if (animation == nullptr) return;
  const int32_t w = animation->width;
  const int32_t h = animation->height;
  // Columns are x >> 5 and rows are y >> 6. With x 40 and w 30, the box covers columns 1 to 2. The
  // end uses x + w, so x 0 with w 32 also reaches column 1. Off-screen parts are clamped into the
  // edge cells.
  const int32_t c0 = std::clamp(x >> 5, 0, kGridColumns - 1);
  const int32_t c1 = std::clamp(static_cast<int32_t>((int64_t{x} + w) >> 5), 0, kGridColumns - 1);
  const int32_t r0 = std::clamp(y >> 6, 0, kGridRows - 1);
  const int32_t r1 = std::clamp(static_cast<int32_t>((int64_t{y} + h) >> 6), 0, kGridRows - 1);
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      AddToCell(r * kGridColumns + c, w, h + 1, x, y, actor, collisionClass, collisionOff);
    }
  }
}

bool CollisionGrid::Overlap(const CollisionBox& a, const CollisionBox& b) {
  return SpansOverlap(a.x, a.width, b.x, b.width) && SpansOverlap(a.y, a.height, b.y, b.height);
}

int32_t CollisionGrid::SendTouches() {
  if (HeroineSlot < 10000 && CurrentMultiActor != nullptr) {
    if (SingleActor* heroine = CurrentMultiActor->GetActor(HeroineSlot); heroine != nullptr) {
      // The heroine's VarA is zeroed at the start of every pass, before any touch is sent.
      heroine->VarA = 0;
    }
  }
  touchedCount = 0;
  for (const CollisionRule& rule : CollisionRuleTable) {
    for (const CollisionCell& cell : cells) {
      // A cell is skipped unless it holds at least two classes and both of the rule's classes.
      if (cell.distinctClasses < 2 || (cell.classMask & rule.mask) != rule.mask) continue;
      for (const CollisionBox* a = cell.firstBox; a != nullptr; a = a->next) {
        if (a->collisionClass != rule.classA) continue;
        for (const CollisionBox* b = cell.firstBox; b != nullptr; b = b->next) {
          if (b->collisionClass != rule.classB) continue;
          if (Skipped(a->actor) || Skipped(b->actor)) continue;
          if (a->collisionOff != nullptr && *a->collisionOff != 0) continue;
          if (b->collisionOff != nullptr && *b->collisionOff != 0) continue;
          if (!Overlap(*a, *b)) continue;
          // Boxes of the same two actors that share several cells still give one touch per pass.
          if (Touched(a->actor, b->actor)) continue;
          if (touchedCount < kMaxTouchedPairs) touched[touchedCount++] = TouchedPair{a->actor, b->actor};
          else continue;  // no room to remember the pair: it is left out of this pass
          // b receives the touch from a. A MsgStop aborts the whole pass and is returned.
          if (DispatchMessage(b->actor, a->actor, MsgTouch) == MsgStop) return MsgStop;
        }
      }
    }
  }
  return -1;
}

const CollisionCell& CollisionGrid::Cell(int32_t index) { return cells[index]; }

int32_t CollisionGrid::BoxesInUse() { return boxesInUse; }
