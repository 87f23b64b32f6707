// Our text form of a screen, and its block in the screen archive.
//
//   # comment
//   screen 49                 the screen number (its directory entry), 0..149
//   goal 4                    optional: the goal it is built for (checked, not stored)
//   slots 80                  optional: word 0 as given (default: what the loader places)
//   scenery <anim> <x> <y> [frame <f>] [rank <r>]
//   object <TYPE> <x> <y> <layer> [parameter words...]
//
// TYPE is an element type name ("PELA", "WALL", ...) or its id. An x of -999
// is refused: it is the end marker of the record block.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/byte_order.h"

namespace kdzdata {

struct ScreenSourceRecord {
  bool object = false;
  int32_t word0 = 0;
  int32_t x = 0, y = 0;
  int32_t id = 0;            // animation id or element type id
  int32_t frameOrLayer = 0;  // word 4
  int32_t kind = 0;          // word 5 (1 for objects we write)
  int32_t rankOrCount = 0;   // word 6
  std::vector<int32_t> params;
  int line = 0;              // source line (0 when decoded from a block)
};

struct ScreenSource {
  int32_t number = -1;
  std::optional<int32_t> goal;
  std::optional<int32_t> slotCount;  // word 0 when given
  std::vector<ScreenSourceRecord> records;
};

std::optional<ScreenSource> ParseScreenSource(const std::string& text, std::string* why);
std::string FormatScreenSource(const ScreenSource& screen);

// Slots the loader gives out for the records (spans of the element type
// table, the creature pool after the last record when a creature pad is
// present). Unknown types count one slot.
int32_t ScreenSlotsNeeded(const ScreenSource& screen);

// Little-endian words: slot count (given or computed), the records, a full
// seven-word end record (so that at least 20 bytes always follow the offset).
Bytes EncodeScreenBlock(const ScreenSource& screen);
// Walks a block back into records as the game does, up to the first record
// whose x is the end marker; where the block goes on past that end record,
// the records after it (the marker's own first) are read too. Fails when the
// block does not end inside itself, a count runs past it, or what follows an
// end record is not records.
std::optional<ScreenSource> DecodeScreenBlock(const Bytes& block, int32_t number, std::string* why);

}  // namespace kdzdata
