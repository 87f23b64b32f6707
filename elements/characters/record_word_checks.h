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

// A word sent as the argument of MsgSetTicks, which carries 16 bits: it must
// lie in 0..65535.
std::string TicksWordProblem(const char* word, int32_t value);
