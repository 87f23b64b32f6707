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

// The type ids, named after their rows (word 3 of an object record).
constexpr int32_t kTypeChutEnt = 1;  // CHUT_ENT
constexpr int32_t kTypeChutExt = 2;  // CHUT_EXT
constexpr int32_t kTypeClkPst = 3;  // CLK_PST
constexpr int32_t kTypeClkPstu = 4;  // CLK_PSTU
constexpr int32_t kTypeClock = 5;  // CLOCK
constexpr int32_t kTypeDripTp1 = 6;  // DRIP_TP1
constexpr int32_t kTypeDripTp3 = 7;  // DRIP_TP3
constexpr int32_t kTypeEdgeLr1 = 8;  // EDGE_LR1
constexpr int32_t kTypeEdgeLr3 = 9;  // EDGE_LR3
constexpr int32_t kTypeEngyLzr = 10;  // ENGY_LZR
constexpr int32_t kTypeEngyOut = 11;  // ENGY_OUT
constexpr int32_t kTypeElevator = 12;  // ELEVATOR
constexpr int32_t kTypeFp2CkPst = 13;  // FP2CKPST
constexpr int32_t kTypeFp3CkPst = 14;  // FP3CKPST
constexpr int32_t kTypeFpClkPst = 15;  // FPCLKPST
constexpr int32_t kTypeFfVert = 16;  // FF_VERT
constexpr int32_t kTypeFinish = 17;  // FINISH
constexpr int32_t kTypeFinPad = 18;  // FINPAD
constexpr int32_t kTypeFp1Ff2 = 19;  // FP1_FF2
constexpr int32_t kTypeFp1Ff4 = 20;  // FP1_FF4
constexpr int32_t kTypeFp1Ff = 21;  // FP1_FF
constexpr int32_t kTypeFp2Ff = 22;  // FP2_FF
constexpr int32_t kTypeFp3Ff = 23;  // FP3_FF
constexpr int32_t kTypeFp4Ff = 24;  // FP4_FF
constexpr int32_t kTypeFpFfFp = 25;  // FP_FF_FP
constexpr int32_t kTypeFt1Ff1 = 26;  // FT1_FF1
constexpr int32_t kTypeHorzFf = 27;  // HORZ_FF
constexpr int32_t kTypeKiller = 28;  // KILLER
constexpr int32_t kTypePelaEnt = 29;  // PELA_ENT
constexpr int32_t kTypePela = 30;  // PELA
constexpr int32_t kTypePelaPad = 31;  // PELAPAD
constexpr int32_t kTypeGunk = 32;  // GUNK
constexpr int32_t kTypeGunkDrip = 33;  // GUNKDRIP
constexpr int32_t kTypeGnkPad = 34;  // GNKPAD
constexpr int32_t kTypeGkPadSw = 35;  // GKPAD_SW
constexpr int32_t kTypeGnkPadWa = 36;  // GNKPADWA
constexpr int32_t kTypeGnkTPad = 37;  // GNKTPAD
constexpr int32_t kTypeGunkWall = 38;  // GUNKWALL
constexpr int32_t kTypePacker = 39;  // PACKER
constexpr int32_t kTypePlugger = 40;  // PLUGGER
constexpr int32_t kTypePortal = 41;  // PORTAL
constexpr int32_t kTypeProp1 = 42;  // PROP_1
constexpr int32_t kTypeProp3 = 43;  // PROP_3
constexpr int32_t kTypeQuebert = 44;  // QUEBERT
constexpr int32_t kTypeQuePad = 45;  // QUEPAD
constexpr int32_t kTypeRemGun = 46;  // REM_GUN
constexpr int32_t kTypeSentry1 = 47;  // SENTRY_1
constexpr int32_t kTypeSentry3 = 48;  // SENTRY_3
constexpr int32_t kTypeSentry4 = 49;  // SENTRY_4
constexpr int32_t kTypeSteps = 50;  // STEPS
constexpr int32_t kTypeStartAn = 51;  // START_AN
constexpr int32_t kTypeStrtPad = 52;  // STRT_PAD
constexpr int32_t kTypeTdClock = 53;  // TD_CLOCK
constexpr int32_t kTypeTdFp1 = 54;  // TD_FP1
constexpr int32_t kTypeTdPela = 55;  // TD_PELA
constexpr int32_t kTypeTdGunk = 56;  // TD_GUNK
constexpr int32_t kTypeTdSu = 57;  // TD_SU
constexpr int32_t kTypeTread = 58;  // TREAD
constexpr int32_t kTypeVt1Ff1 = 59;  // VT1_FF1
constexpr int32_t kTypeVt1Ff2 = 60;  // VT1_FF2
constexpr int32_t kTypeVt1Rg = 61;  // VT1_RG
constexpr int32_t kTypeWall = 62;  // WALL
constexpr int32_t kTypeWalStep = 63;  // WALSTEP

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
