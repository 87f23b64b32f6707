// The screen archive "scrndata.pud": a directory of 8-byte entries (offset,
// length; most significant byte first), entry n at byte 8n, each pointing at
// one screen block of little-endian signed 32-bit words:
//
//   word 0      the screen's actor slot count
//   word 1 on   records, back to back, in slot order
//   last        the end record: a record whose word 1 is -999
//
// A record is seven words (word 0 not interpreted, x, y, id, frame or layer,
// kind, rank or count) followed, in an object record (kind not 0), by its
// parameter words. Nothing in the file is trusted: a block is read whole into
// a buffer of its own and laid out (walked, checked and given its slots)
// before any record is acted on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/single_actor.h"

// The open stream of "scrndata.pud", shared by every reader; each reader
// seeks before it reads.
extern FILE* ScreenDataFile;

constexpr int32_t kInterludeScreen = 98;
constexpr int32_t kScreenEndMarker = -999;
constexpr int32_t kScreenRecordWords = 7;
// Creatures in the pool of a screen with a creature pad, in the slots after
// the last record's.
constexpr int32_t GunkPoolSize = 40;
// Actor slots stay below the "no heroine" slot number so that no actor can
// ever be taken for the missing heroine.
constexpr int32_t kMaxScreenSlots = 20000;

// Whether a screen may take this many actor slots (its slot count, and the
// slots its records and creature pool are given).
constexpr bool ScreenSlotCountUsable(int64_t slots) { return slots >= 0 && slots < kMaxScreenSlots; }

constexpr int32_t kLastAnimationId = 337;

// The positions a record may give, x and y alike (words 1 and 2, and every
// parameter word an element takes as a position, which its record check
// holds to the same range). One whole play area (320 x 180) beyond each
// edge leaves room for every off-screen start (creatures that walk or drop
// in from x 330 or y -10, walls parked beyond the exits), while the sums
// the builders and the scene make from a position stay far from the 32-bit
// limits. A record outside it is damaged data.
constexpr int32_t kMinScreenPosition = -320;
constexpr int32_t kMaxScreenPosition = 640;
// A builder's offsets from a record's position, and the moves of a whole
// attempt, stay far inside the range that actors may reach.
static_assert(-kMinScreenPosition < kActorPositionLimit / 1024 &&
              kMaxScreenPosition < kActorPositionLimit / 1024);

constexpr bool ScreenPositionUsable(int32_t position) {
  return position >= kMinScreenPosition && position <= kMaxScreenPosition;
}

// One record of a block, as stored.
struct ScreenRecord {
  int32_t word0;
  int32_t x;
  int32_t y;
  int32_t id;            // animation id (scenery) or element type id (object)
  int32_t frameOrLayer;  // start frame (scenery); low byte = layer (object)
  int32_t kind;          // 0 scenery, anything else an object
  int32_t rankOrCount;   // low byte = display rank (scenery); parameter count (object)

  bool IsScenery() const { return kind == 0; }
  int8_t Layer() const { return int8_t(uint32_t(frameOrLayer) & 0xFFu); }
  int8_t Rank() const { return int8_t(uint32_t(rankOrCount) & 0xFFu); }
};

// A screen's block, words decoded from the file's byte order.
class ScreenBlock {
 public:
  const int32_t* Words() const { return words_.get(); }
  size_t WordCount() const { return count_; }
  int32_t SlotCount() const { return count_ > 0 ? words_[0] : 0; }

  // Takes `bytes` little-endian bytes (a whole number of words). False when
  // the buffer cannot be had.
  bool Assign(const uint8_t* bytes, size_t length);

 private:
  std::unique_ptr<int32_t[]> words_;
  size_t count_ = 0;
};

// A record of a laid-out block with the slots it owns.
struct PlacedRecord {
  ScreenRecord record;
  const int32_t* params;  // the record's parameter words inside the block
  int32_t paramCount;
  int32_t slot;           // first slot
  int32_t span;           // slots it owns: 1, or 1 + extra slots (+ the elevator's)
};

struct ScreenLayout {
  std::vector<PlacedRecord> records;
  bool creaturePad = false;   // a GNKPAD or GNKPADWA record is present
  int32_t poolFirst = -1;     // first slot of the creature pool, -1 for none
  int32_t slotsNeeded = 0;    // slots given out, the pool's included
  int32_t heroineRecords = 0;
};

enum class ScreenDataError {
  kNone,
  kAllocation,  // a buffer could not be had
  kRead,        // the file or the block is damaged
};

// Reads screen n's directory entry and block from `file` into `block`.
ScreenDataError ReadScreenBlock(FILE* file, int32_t screen, ScreenBlock& block);

// Walks the block's records, checks every one against the element type table
// and the animation table (ids 0..337, start frames inside their animation)
// and its x and y against kMinScreenPosition..kMaxScreenPosition,
// and gives out the slots in record order. Fails
// (kRead) when the block does not end, a count is negative or runs past the
// block, an id is unknown or its element is not built, a record's parameter
// count differs from its type's, a creature pad's pool cannot be built, an
// elevator record cannot hold together (ElevatorRecordProblem), a heroine's entrance has
// no heroine, the slots given out or the slot count (word 0) are not
// ScreenSlotCountUsable, or the slot count is smaller than the slots given
// out. With `requireBuilders` false the block is checked as data only (for
// the data tools): missing builders and a missing creature pool builder are
// not held against it.
ScreenDataError LayOutScreenBlock(const int32_t* words, size_t count, ScreenLayout& layout,
                                  bool requireBuilders = true);

// Why an ELEVATOR record's parameter words cannot be laid out or played, or
// "" when they hold together. Its stops are counted twice, by the side count
// (p1, which the slot accounting uses) and by the zero side words (which its
// builder and reset use), so both must agree; beyond that a lift needs at
// most five stops (p2..p6 and p7..p11 hold five each), a side word of 0, 1 or
// 2 for each, levels 0..9 and a starting level (p12) of 0..9 as well, so
// that no stop lies more than nine levels from the cage, and a top and a
// bottom stop on different levels (a ride has to end somewhere). A cage
// without stops is a valid record.
std::string ElevatorRecordProblem(const int32_t* params, int32_t paramCount);

// Reads and lays out screen n of ScreenDataFile; on any failure ends the
// program through the fatal-error screen with `readMessage` or
// `allocationMessage`.
void LoadScreenBlock(int32_t screen, ScreenBlock& block, ScreenLayout& layout,
                     const char* allocationMessage);

// The number of actor slots screen n needs (its word 0), after the whole
// block has been read and checked.
int32_t ReadScreenSlotCount(int32_t screen);
