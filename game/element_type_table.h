// The catalogue of the element types that an object record of a screen may
// name, and the operation that builds one object of a type.
#pragma once
#include <cstdint>

// Builds one object of an element type in `CurrentMultiActor`: the object in
// `slot` and its companions in the row's extra slots after it. `params` points
// at the record's parameter words, which are valid only during the call and
// hold exactly the row's parameter-word count.
using ElementBuilder = void (*)(int32_t slot, int32_t x, int32_t y, int8_t layer,
                                const int32_t* params);

struct ElementTypeRow {
  char name[9];
  char animationName[9];
  // Null while the element's module has not registered its builder: such a
  // type is refused by the loader like an unknown one.
  ElementBuilder builder;
  int32_t typeId;
  int32_t iconAnimation;
  int32_t parameterWords;
  int32_t extraSlots;
  uint32_t flags;
};

constexpr int32_t kElementTypeCount = 63;
// No record may take this many slots or more.
constexpr int32_t kMaxElementSpan = 20000;

// Row k holds type id k + 1.
extern ElementTypeRow ElementTypeTable[kElementTypeCount];

// Type ids with rules of their own in the loaders.
constexpr int32_t kTypeElevator = 12;
constexpr int32_t kTypePelaEnt = 29;
constexpr int32_t kTypePela = 30;
constexpr int32_t kTypeGnkPad = 34;
constexpr int32_t kTypeGnkPadWa = 36;

// The builder of the types that build nothing: returns at once.
void BuildNothing(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params);

// Sets the heroine row's extra slots to her effect object plus the four shot
// pools of `WeaponSlotTable` (56). Part of the program's start-up sequence;
// calling it again changes nothing.
void InitHeroineSlotCount();

// The row of a type id, or null for an id outside 1..63.
ElementTypeRow* FindElementType(int32_t typeId);

// True when the type id has a row and a builder to build it with.
bool ElementTypeBuildable(int32_t typeId);

// Registers the builder of a type (the element modules do this during start-up;
// tests register recording builders). Returns the builder it replaces. Rows
// built by `BuildNothing` and ids outside 1..63 are left alone (returns null).
ElementBuilder SetElementBuilder(int32_t typeId, ElementBuilder builder);

// True for the types whose row builds nothing.
bool ElementTypeBuildsNothing(int32_t typeId);

// Slots that an object record of `typeId` with these parameter words takes:
// 1 + the row's extra slots, and for the elevator 3 x parameter 0 +
// parameter 1 more. -1 for a type the table does not know or a span that is
// not a sane slot count.
int32_t ElementSpan(int32_t typeId, const int32_t* params, int32_t paramCount);

// The creature pool that follows the last record of a screen with a creature
// pad: how it is built (called with the first free slot, x 0, y 0, layer 5 and
// one parameter word holding 5) and how a screen without one is recorded.
// Registered by the pool's module; while `build` is null a screen with a pad
// is refused like a type whose builder is missing.
struct CreaturePoolHooks {
  ElementBuilder build = nullptr;
  void (*none)() = nullptr;
};
extern CreaturePoolHooks CreaturePool;
