/*
 * Holds the element catalogue in type-id order and looks rows up at index id - 1. Registration
 * fills a row's builder and never replaces BuildNothing, whose address marks the rows that build
 * nothing. ElementSpan turns a row's extra slots, and for the elevator its first two parameter
 * words, into the number of slots a record takes. CreaturePool holds the hooks for the creature
 * pool that follows a screen's last record.
 */
#include "game/element_type_table.h"

// Rows in type-id order. The builder column holds `BuildNothing` for the types
// that build nothing and null for the rest until their modules register them.
// The heroine row's extra slots are filled in by InitHeroineSlotCount.
ElementTypeRow ElementTypeTable[kElementTypeCount] = {
    {"CHUT_ENT", "A_CHTENT", nullptr, 1, 322, 2, 0, 0x00000001u},
    {"CHUT_EXT", "A_CHTEXT", nullptr, 2, 325, 2, 0, 0x04200140u},
    {"CLK_PST", "A_CLKPST", BuildNothing, 3, 26, 5, 5, 0x00C00000u},
    {"CLK_PSTU", "A_CLKPSU", BuildNothing, 4, 26, 4, 5, 0x00C00000u},
    {"CLOCK", "A_CLOCK", nullptr, 5, 27, 2, 3, 0x00C00000u},
    {"DRIP_TP1", "A_DRIP1", nullptr, 6, 323, 2, 1, 0x04200140u},
    {"DRIP_TP3", "A_DRIP3", nullptr, 7, 323, 6, 3, 0x04200140u},
    {"EDGE_LR1", "A_EDGE1", nullptr, 8, 325, 2, 1, 0x00000006u},
    {"EDGE_LR3", "A_EDGE3", nullptr, 9, 325, 4, 3, 0x00000006u},
    {"ENGY_LZR", "A_EGYOLZ", nullptr, 10, 62, 4, 1, 0x04000007u},
    {"ENGY_OUT", "A_EGYOUT", nullptr, 11, 62, 2, 0, 0x04000007u},
    {"ELEVATOR", "A_ELEV", nullptr, 12, 43, 13, 0, 0x00000007u},
    {"FP2CKPST", "A_F2CPST", BuildNothing, 13, 144, 8, 7, 0x00C00000u},
    {"FP3CKPST", "A_F3CPST", BuildNothing, 14, 144, 10, 8, 0x00C00000u},
    {"FPCLKPST", "A_FCKPST", BuildNothing, 15, 144, 8, 6, 0x04D00003u},
    {"FF_VERT", "A_FFVERT", nullptr, 16, 71, 1, 1, 0x00000006u},
    {"FINISH", "A_FINISH", nullptr, 17, 76, 1, 1, 0x00000006u},
    {"FINPAD", "A_FINPAD", nullptr, 18, 203, 0, 0, 0x00000001u},
    {"FP1_FF2", "A_FP1FF2", nullptr, 19, 87, 9, 4, 0x00C00001u},
    {"FP1_FF4", "A_FP1FF4", nullptr, 20, 144, 9, 8, 0x00C00000u},
    {"FP1_FF", "A_FP1_FF", nullptr, 21, 144, 5, 2, 0x0CC00007u},
    {"FP2_FF", "A_FP2_FF", nullptr, 22, 144, 7, 3, 0x00C00000u},
    {"FP3_FF", "A_FP3_FF", nullptr, 23, 86, 9, 4, 0x00C00000u},
    {"FP4_FF", "A_FP4_FF", nullptr, 24, 88, 11, 5, 0x00C00000u},
    {"FP_FF_FP", "A_FPFFFP", BuildNothing, 25, 85, 2, 2, 0x00C00003u},
    {"FT1_FF1", "A_FT1FF1", nullptr, 26, 89, 3, 2, 0x00000006u},
    {"HORZ_FF", "A_HORZFF", BuildNothing, 27, 332, 6, 2, 0x00000006u},
    {"KILLER", "A_KILL", nullptr, 28, 106, 1, 0, 0x00000001u},
    {"PELA_ENT", "A_PELENT", nullptr, 29, 313, 0, 2, 0x00000001u},
    {"PELA", "A_PELA", nullptr, 30, 215, 5, 0, 0x0004F15Fu},
    {"PELAPAD", "A_PELPAD", nullptr, 31, 203, 2, 2, 0x00000001u},
    {"GUNK", "A_GUNK1", nullptr, 32, 187, 1, 0, 0x0004015Fu},
    {"GUNKDRIP", "A_GKDRIP", nullptr, 33, 324, 2, 0, 0x04200140u},
    {"GNKPAD", "A_GKPAD", nullptr, 34, 222, 4, 1, 0x04200140u},
    {"GKPAD_SW", "A_GKPDSW", BuildNothing, 35, 217, 9, 3, 0x04200140u},
    {"GNKPADWA", "A_GKPDWA", nullptr, 36, 222, 4, 1, 0x04200140u},
    {"GNKTPAD", "A_GKTPAD", nullptr, 37, 218, 6, 2, 0x04200140u},
    {"GUNKWALL", "A_GKWALL", nullptr, 38, 50, 0, 0, 0x00000001u},
    {"PACKER", "A_PACKER", BuildNothing, 39, 241, 1, 0, 0x00000001u},
    {"PLUGGER", "A_PLUG", BuildNothing, 40, 324, 6, 2, 0x04200140u},
    {"PORTAL", "A_PORTAL", nullptr, 41, 245, 5, 1, 0x00000006u},
    {"PROP_1", "A_PROP1", nullptr, 42, 323, 2, 1, 0x04200140u},
    {"PROP_3", "A_PROP3", nullptr, 43, 323, 6, 3, 0x04200140u},
    {"QUEBERT", "A_QUBERT", BuildNothing, 44, 107, 2, 0, 0x00000001u},
    {"QUEPAD", "A_QUEPAD", BuildNothing, 45, 261, 2, 0, 0x00000005u},
    {"REM_GUN", "A_REMGUN", BuildNothing, 46, 97, 5, 2, 0x04000007u},
    {"SENTRY_1", "A_SENTR1", nullptr, 47, 313, 2, 1, 0x00000001u},
    {"SENTRY_3", "A_SENTR3", nullptr, 48, 313, 6, 3, 0x00000001u},
    {"SENTRY_4", "A_SENTR4", nullptr, 49, 313, 3, 1, 0x00000001u},
    {"STEPS", "A_STEPS", nullptr, 50, 318, 2, 1, 0x00000007u},
    {"START_AN", "A_STRTAN", BuildNothing, 51, 313, 6, 1, 0x00000007u},
    {"STRT_PAD", "A_STRTPD", nullptr, 52, 203, 0, 0, 0x00000001u},
    {"TD_CLOCK", "A_TDCLK", BuildNothing, 53, 303, 4, 7, 0x03000000u},
    {"TD_FP1", "A_TDFP1", BuildNothing, 54, 303, 3, 4, 0x03000000u},
    {"TD_PELA", "A_TDPELA", nullptr, 55, 303, 1, 2, 0x03000000u},
    {"TD_GUNK", "A_TDGUNK", nullptr, 56, 305, 6, 2, 0x04200140u},
    {"TD_SU", "A_TDSU", BuildNothing, 57, 303, 1, 3, 0x03000000u},
    {"TREAD", "A_TREAD", BuildNothing, 58, 312, 2, 0, 0x00000006u},
    {"VT1_FF1", "A_VT1FF1", BuildNothing, 59, 330, 6, 2, 0x00000006u},
    {"VT1_FF2", "A_VT1FF2", BuildNothing, 60, 329, 10, 4, 0x00000006u},
    {"VT1_RG", "A_VT1RG", BuildNothing, 61, 331, 6, 2, 0x04000007u},
    {"WALL", "A_WALL", nullptr, 62, 46, 0, 0, 0x00000001u},
    {"WALSTEP", "A_WALSTP", BuildNothing, 63, 317, 1, 0, 0x00000006u},
};

// Both hooks stay null until the pool's module registers them.
CreaturePoolHooks CreaturePool;

// A real function, so its address can tell rows that build nothing from rows whose builder is
// still null.
void BuildNothing(int32_t, int32_t, int32_t, int8_t, const int32_t*) {}

ElementTypeRow* FindElementType(int32_t typeId) {
  // Id k lives at index k - 1: WALL, id 62, is row 61.
  if (typeId < 1 || typeId > kElementTypeCount) return nullptr;
  return &ElementTypeTable[typeId - 1];
}

bool ElementTypeBuildable(int32_t typeId) {
  const ElementTypeRow* row = FindElementType(typeId);
  // Rows using BuildNothing count as buildable; only a null builder is refused.
  return row != nullptr && row->builder != nullptr;
}

bool ElementTypeBuildsNothing(int32_t typeId) {
  const ElementTypeRow* row = FindElementType(typeId);
  return row != nullptr && row->builder == &BuildNothing;
}

ElementBuilder SetElementBuilder(int32_t typeId, ElementBuilder builder) {
  ElementTypeRow* row = FindElementType(typeId);
  // Null is returned both for a refused row and for a row whose builder was still null, so the
  // result alone cannot tell them apart.
  if (row == nullptr || row->builder == &BuildNothing) return nullptr;
  ElementBuilder previous = row->builder;
  row->builder = builder;
  return previous;
}

int32_t ElementSpan(int32_t typeId, const int32_t* params, int32_t paramCount) {
  const ElementTypeRow* row = FindElementType(typeId);
  if (row == nullptr) return -1;
  // 64 bits keep the elevator sum from overflowing before the range check.
  int64_t span = 1 + int64_t(row->extraSlots);
  // The elevator row has 0 extra slots, so parameters 2 and 1 give 1 + 6 + 1 = 8 slots; with fewer
  // than two words only the row's slots count.
  if (typeId == kTypeElevator && paramCount >= 2) span += 3 * int64_t(params[0]) + params[1];
  // Negative parameters can push the span below 1: parameters -1 and 0 give -2, so the result is
  // -1.
  if (span < 1 || span >= kMaxElementSpan) return -1;
  return int32_t(span);
}

