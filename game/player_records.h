// The records file ".\hahork!.zup": nine 544-byte player slots back to back
// (4,896 bytes, no header). Every record is moved field by field in the
// file's byte order (integers little-endian), never as a raw struct.
#pragma once
#include <cstdint>

constexpr int32_t kPlayerSlots = 9;
constexpr int32_t kPlayerRecordBytes = 544;
constexpr int32_t kPlayerFileBytes = kPlayerSlots * kPlayerRecordBytes;
constexpr int32_t kPlayerNameBytes = 30;
constexpr int32_t kPositionEntries = 100;
constexpr int32_t kMaxTries = 99;
constexpr uint8_t kNeverPlayed = 255;

// Position states.
constexpr uint8_t kPositionNotReached = 0;
constexpr uint8_t kPositionCompleted = 1;
constexpr uint8_t kPositionReached = 2;

extern const char* const PlayerFileName;  // ".\hahork!.zup"

struct PlayerRecord {
  char playerName[kPlayerNameBytes] = {};  // always ends within its 30 bytes
  uint8_t lastPosition = kNeverPlayed;
  uint8_t positionState[kPositionEntries] = {};
  uint8_t pad = 0;
  int32_t positionTries[kPositionEntries] = {};
  int32_t musicLevel = 200;
  int32_t effectsLevel = 150;
  int32_t masterLevel = 255;
};

// The current player's record and its slot (0 to 8).
extern PlayerRecord CurrentPlayer;
extern int32_t CurrentPlayerSlot;

// The record of a fresh file: "EMPTY", never played, position 0 reached,
// levels 200, 150, 255.
PlayerRecord FreshPlayerRecord();
// The record NEW GAME writes: the name kept, levels 200, 150, 225.
PlayerRecord ResetRecordFor(const char* name);

void EncodePlayerRecord(const PlayerRecord& record, uint8_t bytes[kPlayerRecordBytes]);
// The name is cut to its field and always terminated.
void DecodePlayerRecord(const uint8_t bytes[kPlayerRecordBytes], PlayerRecord& record);

// Completed positions among all 100 entries, and the sum of all 100 tries
// (each taken within 0..99, so the sum stays within 0..9,900).
int32_t CompletedCount(const PlayerRecord& record);
int32_t TriesSum(const PlayerRecord& record);

// The four file operations: 0 when done, 1 when the file could not be
// created, opened, read or written (reported in alert boxes on the screen;
// play goes on). A read or write that keeps failing is reported once until
// one works again. Creation never replaces a file that exists. Writes save
// the whole file (a failed one leaves it as it was), and the first one that
// works makes a file cut short whole again.
int32_t CreatePlayerFile();
int32_t ResetPlayerRecord(int32_t slot);
int32_t WritePlayerRecord(int32_t slot, const PlayerRecord* record);
// A slot that cannot be read whole leaves a fresh record in `record`.
int32_t ReadPlayerRecord(int32_t slot, PlayerRecord* record);

// True when the records file exists (whether or not it can be read).
bool PlayerFileExists();
// The player selection's start: the file made when there is none, as
// CreatePlayerFile makes it (0 when it is there afterwards).
int32_t FindOrCreatePlayerFile();
