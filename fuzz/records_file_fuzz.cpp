// The records file ".\hahork!.zup": every slot read from a damaged file
// gives the menus and the challenge run values inside their ranges.
#include <cstring>

#include "fuzz/fuzz_target.h"
#include "game/challenge_list.h"
#include "game/challenge_sequence.h"
#include "game/player_records.h"
#include "platform/machine.h"

namespace fuzz {

namespace {

constexpr const char* kFileName = "hahork!.zup";

Bytes RecordsFile(const std::vector<PlayerRecord>& records) {
  Bytes bytes(size_t(kPlayerSlots) * kPlayerRecordBytes, 0);
  for (size_t i = 0; i < records.size() && i < size_t(kPlayerSlots); ++i) {
    EncodePlayerRecord(records[i], bytes.data() + i * kPlayerRecordBytes);
  }
  return bytes;
}

}  // namespace

void SetUp() { pc::StartMachine({.backend = "headless"}); }

void WriteSeeds(SeedWriter& seeds) {
  // Written by the game: a fresh file, and one with players part of the way.
  std::vector<PlayerRecord> fresh(kPlayerSlots, FreshPlayerRecord());
  seeds.Add("fresh", RecordsFile(fresh));
  std::vector<PlayerRecord> played = fresh;
  played[0] = ResetRecordFor("ANNA");
  played[0].lastPosition = 3;
  for (int32_t p = 0; p < 4; ++p) {
    played[0].positionState[p] = kPositionCompleted;
    played[0].positionTries[p] = p * 7;
  }
  played[4] = ResetRecordFor("A NAME OF TWENTY-NINE LETTERS");
  played[4].lastPosition = 99;
  played[4].positionTries[99] = 99;
  played[4].musicLevel = 0;
  seeds.Add("played", RecordsFile(played));
  Bytes shortFile = RecordsFile(played);
  shortFile.resize(3 * size_t(kPlayerRecordBytes) + 100);
  seeds.Add("short", shortFile);
}

void Run(const uint8_t* data, size_t size) {
  PutFile(kFileName, data, size);
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    PlayerRecord record;
    ReadPlayerRecord(slot, &record);
    FUZZ_EXPECT(std::memchr(record.playerName, 0, kPlayerNameBytes) != nullptr);
    const int32_t completed = CompletedCount(record);
    FUZZ_EXPECT(completed >= 0 && completed <= kPositionEntries);
    const int32_t tries = TriesSum(record);
    FUZZ_EXPECT(tries >= 0 && tries <= kPositionEntries * kMaxTries);
    // The challenge list's rows and the run's positions as the menus make them.
    CurrentPlayer = record;
    for (int32_t position = 0; position < kPositionEntries; ++position) {
      char row[80];
      const int32_t length = FormatChallengeRow(position, row);
      FUZZ_EXPECT(length >= 0 && length < 80);
      ChallengeRowAccepted(position, record.positionState);
    }
    const int32_t start = RunStartPosition(record.lastPosition);
    FUZZ_EXPECT(start >= 0 && start <= kLastPosition);
    bool found = false;
    const int32_t next = ChooseRunPosition(record, start, false, &found);
    FUZZ_EXPECT(next >= 0 && next <= kLastPosition);
    EnterPosition(record, next);
  }
  CurrentPlayer = PlayerRecord{};
}

}  // namespace fuzz
