// The collision grid: 30 cells of 32x64 pixels (10 columns, 3 rows) over the
// play area. The scene update registers every colliding part's box in the
// cells it covers; the collision pass then sends MsgTouch for overlapping
// pairs whose classes form one of the rules of CollisionRuleTable (class A
// sends, class B receives). Boxes and touched pairs come from fixed pools:
// what does not fit into them is left out of that frame.
#pragma once
#include <cstdint>

class Animation;

constexpr int32_t kGridColumns = 10;
constexpr int32_t kGridRows = 3;
constexpr int32_t kGridCells = kGridColumns * kGridRows;
constexpr int32_t kGridCellWidth = 32;
constexpr int32_t kGridCellHeight = 64;
constexpr int32_t kMaxBoxes = 2000;
constexpr int32_t kMaxTouchedPairs = 1000;
constexpr int32_t kCollisionRules = 18;

// The class bits of the parts.
enum CollisionClass : int32_t {
  ClassNone = 0,
  ClassBarrier = 1,
  ClassGunkFixture = 2,
  ClassHeroineFixture = 4,
  ClassSharedFixture = 8,
  ClassHeroine = 16,
  ClassGunk = 32,
  ClassShot = 64,
  ClassPropOrDoor = 128,
  ClassWaitingGunk = 256,
  ClassPortal = 512,
  ClassElevatorReceiving = 1024,
  ClassElevatorTouching = 2048,
};

struct CollisionRule {
  int32_t mask;
  int32_t classA;  // sends MsgTouch
  int32_t classB;  // receives it
};
extern const CollisionRule CollisionRuleTable[kCollisionRules];

struct CollisionBox {
  int32_t width = 0;
  int32_t height = 0;  // the animation's height + 1
  int32_t x = 0;
  int32_t y = 0;
  int32_t actor = 0;
  int32_t collisionClass = 0;
  const int32_t* collisionOff = nullptr;  // the part's collision-off word
  CollisionBox* next = nullptr;
};

struct CollisionCell {
  int32_t distinctClasses = 0;
  int32_t classMask = 0;
  int32_t boxCount = 0;
  CollisionBox* firstBox = nullptr;
  CollisionBox* lastBox = nullptr;
};

class CollisionGrid {
 public:
  // Empties every cell and takes every box back.
  static void Reset();
  // Registers one part's box in every cell it covers.
  static void AddBox(const Animation* animation, int32_t x, int32_t y, int32_t actor,
                     int32_t collisionClass, const int32_t* collisionOff);
  // Appends one box to one cell (left out when the box pool is used up).
  static void AddToCell(int32_t cell, int32_t width, int32_t height, int32_t x, int32_t y,
                        int32_t actor, int32_t collisionClass, const int32_t* collisionOff);
  // The collision pass: -1, or 53 when a touch returned 53.
  static int32_t SendTouches();
  // Draws the cell borders in colour 102.
  static void DrawCells();

  // For tests and tools: a cell and the number of boxes handed out.
  static const CollisionCell& Cell(int32_t index);
  static int32_t BoxesInUse();

  // Whether two boxes overlap by the grid's test.
  static bool Overlap(const CollisionBox& a, const CollisionBox& b);
};
