/*
 * Reads a screen's block from the shared archive stream and turns it into checked, slot-numbered
 * records. ReadScreenBlock finds the directory entry through LocatePudItem, reads the block whole
 * and hands it to ScreenBlock::Assign to decode into words. LayOutScreenBlock then walks those
 * words, rejecting any damaged record and giving out actor slots in record order, with a creature
 * pool appended after the last record's slots. LoadScreenBlock chains the two steps and turns
 * either failure into a fatal error, and ReadScreenSlotCount uses it only for word 0.
 */
#include "game/screen_archive.h"

#include <algorithm>
#include <new>

#include "art/animation_table.h"
#include "engine/game_services.h"
#include "engine/pud_archive.h"
#include "game/element_record_checks.h"
#include "game/element_type_table.h"

FILE* ScreenDataFile = nullptr;

namespace {

constexpr const char* kReadFailure = "Error reading PUD file";

}  // namespace

// count_ is zeroed before the allocation, so a failed one leaves an empty block whose SlotCount is
// 0. At least one word is allocated, so a zero length still gives a buffer. Each word is
// little-endian: bytes 01 00 00 00 give 1.
bool ScreenBlock::Assign(const uint8_t* bytes, size_t length) {
  const size_t count = length / 4;
  words_.reset(new (std::nothrow) int32_t[count > 0 ? count : 1]);
  count_ = 0;
  if (!words_) return false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes + 4 * i;
    words_[i] = int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                        (uint32_t(p[3]) << 24));
  }
  count_ = count;
  return true;
}

ScreenDataError ReadScreenBlock(FILE* file, int32_t screen, ScreenBlock& block) {
  // The entry must exist and its block lie inside the file, a whole number
  // of words long.
  PudEntry entry;
  if (!LocatePudItem(file, screen, entry)) return ScreenDataError::kRead;
  // A length that is zero or not a multiple of 4 is rejected before any buffer is taken, so only a
  // failed allocation reports kAllocation.
  if (entry.length == 0 || entry.length % 4 != 0) return ScreenDataError::kRead;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[entry.length]);
  if (!bytes) return ScreenDataError::kAllocation;
  if (std::fseek(file, long(entry.offset), SEEK_SET) != 0) return ScreenDataError::kRead;
  if (std::fread(bytes.get(), 1, entry.length, file) != entry.length) return ScreenDataError::kRead;
  if (!block.Assign(bytes.get(), entry.length)) return ScreenDataError::kAllocation;
  return ScreenDataError::kNone;
}

// Parameter words: p0 stop count, p1 two-sided count, p2..p6 stop levels, p7..p11 side words, p12
// starting level. Only the first p0 entries of each group are checked. Example: 3 stops with sides
// 0, 1, 0 need p1 = 2, and levels 2, 5, 5 give top 2 and bottom 5, so "" is returned.
std::string ElevatorRecordProblem(const int32_t* params, int32_t paramCount) {
  constexpr int32_t kWords = 13;
  constexpr int32_t kMaxStops = 5;
  constexpr int32_t kMaxLevel = 9;
  if (params == nullptr || paramCount < kWords) return "fewer than 13 parameter words";
  const int32_t stops = params[0];
  if (stops < 0 || stops > kMaxStops) return std::to_string(stops) + " stops (0..5 fit the record)";
  int32_t bothSided = 0;
  for (int32_t j = 0; j < stops; ++j) {
    const int32_t side = params[7 + j];
    if (side < 0 || side > 2) {
      return "stop " + std::to_string(j) + " side word " + std::to_string(side) + " (0, 1 or 2 expected)";
    }
    if (side == 0) ++bothSided;
  }
  if (params[1] != bothSided) {
    return "p1 = " + std::to_string(params[1]) + " but " + std::to_string(bothSided) +
           " of its stops open to both sides";
  }
  // A cage without stops passes only once p1 is 0, matching its zero side words.
  if (stops == 0) return "";
  // The stops lie at the cage's y moved by whole levels from its own.
  if (params[12] < 0 || params[12] > kMaxLevel) {
    return "starting level " + std::to_string(params[12]) + " outside 0..9";
  }
  // top starts at 9 and bottom at 0, so the first stop sets both; levels 4, 4 leave them equal and
  // fail.
  int32_t top = kMaxLevel, bottom = 0;
  for (int32_t j = 0; j < stops; ++j) {
    const int32_t level = params[2 + j];
    if (level < 0 || level > kMaxLevel) {
      return "stop " + std::to_string(j) + " level " + std::to_string(level) + " outside 0..9";
    }
    top = std::min(top, level);
    bottom = std::max(bottom, level);
  }
  if (top == bottom) return "all stops on level " + std::to_string(top) + ": a ride would never halt";
  return "";
}

ScreenDataError LayOutScreenBlock(const int32_t* words, size_t count, ScreenLayout& layout,
                                  bool requireBuilders) {
  // Reset so nothing from an earlier layout carries over into this one.
  layout = ScreenLayout{};
  if (words == nullptr || count < 1) return ScreenDataError::kRead;
  bool entrance = false;
  // Kept 64-bit so spans summed from damaged data cannot wrap before ScreenSlotCountUsable rejects
  // them.
  int64_t nextSlot = 0;
  // Word 0 is the slot count, so records start at word 1.
  size_t at = 1;
  for (;;) {
    // Only word 1 of a record start can end the block, and it must exist.
    if (at + 1 >= count) return ScreenDataError::kRead;
    if (words[at + 1] == kScreenEndMarker) break;
    if (count - at < size_t(kScreenRecordWords)) return ScreenDataError::kRead;
    PlacedRecord placed{};
    ScreenRecord& r = placed.record;
    r.word0 = words[at];
    r.x = words[at + 1];
    r.y = words[at + 2];
    r.id = words[at + 3];
    r.frameOrLayer = words[at + 4];
    r.kind = words[at + 5];
    r.rankOrCount = words[at + 6];
    placed.slot = int32_t(nextSlot);
    if (!ScreenPositionUsable(r.x) || !ScreenPositionUsable(r.y)) return ScreenDataError::kRead;
    if (r.IsScenery()) {
      if (r.id < 0 || r.id > kLastAnimationId) return ScreenDataError::kRead;
      if (r.frameOrLayer < 0 || r.frameOrLayer >= AnimationTable[r.id].frameCount) {
        return ScreenDataError::kRead;
      }
      placed.params = nullptr;
      placed.paramCount = 0;
      placed.span = 1;
      at += kScreenRecordWords;
    } else {
      const int32_t n = r.rankOrCount;
      // Safe from underflow because the check above left at least seven words past at.
      if (n < 0 || size_t(n) > count - at - kScreenRecordWords) return ScreenDataError::kRead;
      const ElementTypeRow* row = FindElementType(r.id);
      if (row == nullptr || (requireBuilders && row->builder == nullptr)) return ScreenDataError::kRead;
      if (n != row->parameterWords) return ScreenDataError::kRead;
      placed.params = words + at + kScreenRecordWords;
      placed.paramCount = n;
      // The elevator's words are checked before the type check and ElementSpan use them.
      if (r.id == kTypeElevator && !ElevatorRecordProblem(placed.params, n).empty()) return ScreenDataError::kRead;
      if (!CheckElementRecord(r.id, placed.params, n).empty()) return ScreenDataError::kRead;
      placed.span = ElementSpan(r.id, placed.params, n);
      if (placed.span < 1) return ScreenDataError::kRead;
      if (r.id == kTypeGnkPad || r.id == kTypeGnkPadWa) layout.creaturePad = true;
      if (r.id == kTypePela) ++layout.heroineRecords;
      if (r.id == kTypePelaEnt) entrance = true;
      at += kScreenRecordWords + size_t(n);
    }
    // Example: a scenery record takes slot 0, an object of span 3 takes slots 1..3, and a creature
    // pad then puts the pool at 4 and slotsNeeded at 44.
    nextSlot += placed.span;
    if (!ScreenSlotCountUsable(nextSlot)) return ScreenDataError::kRead;
    layout.records.push_back(placed);
  }
  if (entrance && layout.heroineRecords == 0) return ScreenDataError::kRead;
  if (layout.creaturePad) {
    if (requireBuilders && CreaturePool.build == nullptr) return ScreenDataError::kRead;
    layout.poolFirst = int32_t(nextSlot);
    nextSlot += GunkPoolSize;
  }
  layout.slotsNeeded = int32_t(nextSlot);
  // Word 0 must cover every slot given out, the pool's included, e.g. at least 44 in the example
  // above.
  if (words[0] < nextSlot || !ScreenSlotCountUsable(words[0])) return ScreenDataError::kRead;
  return ScreenDataError::kNone;
}

void LoadScreenBlock(int32_t screen, ScreenBlock& block, ScreenLayout& layout,
                     const char* allocationMessage) {
  ScreenDataError error = ReadScreenBlock(ScreenDataFile, screen, block);
  if (error == ScreenDataError::kNone) error = LayOutScreenBlock(block.Words(), block.WordCount(), layout);
  // A failed allocation gets the caller's message; any other failure gets kReadFailure.
  if (error == ScreenDataError::kAllocation) Services().FatalError(allocationMessage, -1);
  if (error != ScreenDataError::kNone) Services().FatalError(kReadFailure, -1);
}

int32_t ReadScreenSlotCount(int32_t screen) {
  // The whole block is read and laid out just for word 0, so a damaged screen fails here. Both
  // objects are local and freed on return.
  ScreenBlock block;
  ScreenLayout layout;
  LoadScreenBlock(screen, block, layout, "Error Allocating memory for screen Data");
  return block.SlotCount();
}
