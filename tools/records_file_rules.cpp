/*
 * Checks a records file's bytes and appends one problem, tagged by slot, for each finding rather
 * than stopping at the first. Once the size matches, each slot is checked for a name terminator
 * and then decoded with DecodePlayerRecord. Its last position, position states and tries, and its
 * three sound levels are each held to their allowed ranges.
 */
#include "tools/records_file_rules.h"

#include <cstring>
#include <string>

#include "game/challenge_sequence.h"
#include "game/player_records.h"

namespace kdzdata {

namespace {

// Sound levels run from 0 to this value.
constexpr int32_t kHighestLevel = 255;

void Add(Problems& out, const std::string& where, const std::string& what) { out.push_back({where, what}); }

}  // namespace

void CheckRecordsFile(const Bytes& file, Problems& out) {
  constexpr size_t kWhole = size_t(kPlayerSlots) * kPlayerRecordBytes;
  // With the wrong size the slot boundaries mean nothing, so no slot is checked.
  if (file.size() != kWhole) {
    Add(out, "records file", std::to_string(file.size()) + " bytes, " + std::to_string(kWhole) + " needed");
    return;
  }
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    const uint8_t* bytes = file.data() + size_t(slot) * kPlayerRecordBytes;
    const std::string where = "records file slot " + std::to_string(slot);
    // The name must hold a zero byte within its field.
    if (std::memchr(bytes, 0, kPlayerNameBytes) == nullptr) Add(out, where, "name not ended within its 30 bytes");
    PlayerRecord r;
    DecodePlayerRecord(bytes, r);
    // kNeverPlayed is allowed even though it lies past kLastPosition.
    if (r.lastPosition > kLastPosition && r.lastPosition != kNeverPlayed)
      Add(out, where, "last position " + std::to_string(r.lastPosition));
    // Every slot the game writes, fresh ones too, has the first position
    // reached at least: a slot of zeros (no name, levels 0) is not one.
    if (r.positionState[0] == kPositionNotReached) Add(out, where, "position 0 not reached");
    // Every position entry is checked: a state beyond kPositionReached, or tries outside 0 to
    // kMaxTries.
    for (int32_t p = 0; p < kPositionEntries; ++p) {
      if (r.positionState[p] > kPositionReached)
        Add(out, where, "position " + std::to_string(p) + " state " + std::to_string(r.positionState[p]));
      if (r.positionTries[p] < 0 || r.positionTries[p] > kMaxTries)
        Add(out, where, "position " + std::to_string(p) + " tries " + std::to_string(r.positionTries[p]));
    }
    // Each level is paired with its label for the message.
    for (const auto& [name, level] : {std::pair{"music", r.musicLevel}, std::pair{"effects", r.effectsLevel},
                                      std::pair{"master", r.masterLevel}}) {
      if (level < 0 || level > kHighestLevel) Add(out, where, std::string(name) + " level " + std::to_string(level));
    }
  }
}

}  // namespace kdzdata
