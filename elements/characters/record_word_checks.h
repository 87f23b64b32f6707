// Checks of single parameter words shared by the record checks of the
// element types (see game/element_record_checks.h): each gives the one-line
// reason a word is unusable, or "" when it is fine.
#pragma once
#include <cstdint>
#include <string>

// A word whose low byte (a signed byte) is a state a creature is sent to:
// it must name one of the creature's built states, or the creature would
// stay in the state it is in and replay it.
std::string CreatureStateWordProblem(const char* word, int32_t value);

// Words `first`..`last` of the record (x and y in turns) place an object
// of the element: each must lie in the range the loader takes for a
// record's own x and y (ScreenPositionUsable), so that what the builders
// and the actions add to a place stays far from the 32-bit limits.
std::string PositionWordsProblem(const int32_t* params, int32_t count, int32_t first, int32_t last);

// PositionWordsProblem as a record check, for the types whose only checked
// words are places.
template <int32_t First, int32_t Last>
std::string CheckPositionWords(const int32_t* params, int32_t count) {
  return PositionWordsProblem(params, count, First, Last);
}

// A word sent as the argument of MsgSetTicks, which carries 16 bits: it must
// lie in 0..65535.
std::string TicksWordProblem(const char* word, int32_t value);
