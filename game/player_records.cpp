#include "game/player_records.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/game_services.h"
#include "engine/draw_primitives.h"
#include "engine/engine_start.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "platform/dos_file.h"

const char* const PlayerFileName = ".\\hahork!.zup";

PlayerRecord CurrentPlayer;
int32_t CurrentPlayerSlot = 0;

namespace {

constexpr int32_t kNameOffset = 0;
constexpr int32_t kLastPositionOffset = 30;
constexpr int32_t kStateOffset = 31;
constexpr int32_t kPadOffset = 131;
constexpr int32_t kTriesOffset = 132;
constexpr int32_t kMusicOffset = 532;
constexpr int32_t kEffectsOffset = 536;
constexpr int32_t kMasterOffset = 540;

void PutLe32(uint8_t* p, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

int32_t GetLe32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                              uint32_t(p[3]) << 24);
}

void CopyName(char* to, const char* from) {
  std::memset(to, 0, kPlayerNameBytes);
  if (from == nullptr) return;
  for (int32_t i = 0; i < kPlayerNameBytes - 1 && from[i] != 0; ++i) to[i] = from[i];
}

bool PaletteIsBlack() {
  for (int32_t i = 0; i < 256; ++i) {
    uint8_t rgb[3];
    GetDacEntryInto(uint8_t(i), rgb);
    if (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0) return false;
  }
  return true;
}

// The file errors of the game are shown as a message box and a closing
// "<ANY INPUT>" box. They go on the screen itself even while a page is being
// composed off screen (the player selection reads every slot into page 1),
// and the page being composed is selected again once they are closed. A
// write after a lost attempt or a title comes while the palette is faded
// out: the palette is faded in for the boxes and out again after them.
// Most of these errors follow a key (the Enter that names a player, NEW
// GAME, leaving the options): the boxes wait for a key pressed after they
// appeared, so that key's release does not close them before they are read.
void ShowFileError(const char* message) {
  const bool graphics = Services().GraphicsMode() == 1;
  const bool dark = graphics && EngineTimer != nullptr && PaletteIsBlack();
  const int32_t page = GetPage();
  SelectPage(0);
  if (dark) FadeIn();
  Services().OpenAlert(10, 40, 20, 10, 12, 15, 18, 90, message, 1);
  Services().OpenAlert(200, 170, 15, 6, 12, 15, 18, 90, "<ANY INPUT>", 1);
  Services().CloseAlertsOnFreshInput();
  if (dark) FadeOut();
  SelectPage(page);
}

// Writes come after every lost attempt: a file that stays unwritable is
// reported once, and again only after a write has worked in between.
bool writeFailureShown = false;

void ReportWriteError(const char* message) {
  if (writeFailureShown) return;
  writeFailureShown = true;
  ShowFileError(message);
}

// A file that cannot be read is likewise reported once (the player
// selection reads all nine slots in a row), and again only after a read
// has worked in between.
bool readFailureShown = false;

void ReportReadError(const char* message) {
  if (readFailureShown) return;
  readFailureShown = true;
  ShowFileError(message);
}

// A file that could not be made cannot be read either: its creation's
// report stands for the read errors that follow it, which stay unshown
// until a read works.
void ReportCreateError(const char* message) {
  ShowFileError(message);
  readFailureShown = true;
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kPlayerSlots; }

// Fresh records in the slots from `from` on: all of them for a new file, or
// those a file cut short does not hold whole (reading them gives fresh ones
// too).
void EncodeFreshSlots(uint8_t* bytes, int32_t from) {
  for (int32_t slot = from; slot < kPlayerSlots; ++slot) {
    EncodePlayerRecord(FreshPlayerRecord(), bytes + slot * kPlayerRecordBytes);
  }
}

// A slot is written as the whole file saved anew with that slot changed, so
// that no slot is ever torn, and a file cut short comes out whole: the slots
// it holds kept byte for byte, the missing ones fresh. The file is read and
// saved under the folder's lock, so that a second game in the folder never
// has the slots it saved meanwhile written back to what they were. Null when
// saved, else the message for the player.
const char* SaveSlot(int32_t slot, const PlayerRecord& record) {
  const pc::SaveLock lock(pc::HostPath(PlayerFileName));
  if (!ValidSlot(slot) || !lock.Held()) return "Unable to write player record!";
  uint8_t bytes[kPlayerFileBytes];
  FILE* file = pc::DosOpen(PlayerFileName, "rb");
  if (file == nullptr) return "Unable to open player file!";
  const size_t held = std::fread(bytes, 1, sizeof bytes, file);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  if (!read) return "Unable to write player record!";
  EncodeFreshSlots(bytes, int32_t(held / kPlayerRecordBytes));
  EncodePlayerRecord(record, bytes + slot * kPlayerRecordBytes);
  switch (pc::DosSave(PlayerFileName, bytes, sizeof bytes)) {
    case pc::SaveResult::Saved: return nullptr;
    case pc::SaveResult::NotOpened: return "Unable to open player file!";
    default: return "Unable to write player record!";
  }
}

// The lock is let go before the alert: it waits for the player, and another
// game's saves must not wait with it.
int32_t WriteSlot(int32_t slot, const PlayerRecord& record) {
  const char* failure = SaveSlot(slot, record);
  if (failure == nullptr) {
    writeFailureShown = false;
    return 0;
  }
  ReportWriteError(failure);
  return 1;
}

pc::SaveResult MakePlayerFile() {
  // Made only where no file has the name, so that a file that merely could
  // not be opened is never emptied.
  uint8_t bytes[kPlayerFileBytes];
  EncodeFreshSlots(bytes, 0);
  return pc::DosSave(PlayerFileName, bytes, sizeof bytes, pc::SaveMode::Create);
}

int32_t ReportCreation(pc::SaveResult result) {
  switch (result) {
    case pc::SaveResult::Saved:
      return 0;
    case pc::SaveResult::NotWritten:
    case pc::SaveResult::NotFlushed:
      ReportCreateError("Unable to write player file!");
      return 1;
    default:
      ReportCreateError("Unable to create player file!");
      return 1;
  }
}

}  // namespace

PlayerRecord FreshPlayerRecord() {
  PlayerRecord r;
  CopyName(r.playerName, "EMPTY");
  r.lastPosition = kNeverPlayed;
  r.positionState[0] = kPositionReached;
  r.musicLevel = 200;
  r.effectsLevel = 150;
  r.masterLevel = 255;
  return r;
}

PlayerRecord ResetRecordFor(const char* name) {
  // A fresh record with the player's name kept and the master level the
  // sound device starts with.
  PlayerRecord r = FreshPlayerRecord();
  CopyName(r.playerName, name);
  r.masterLevel = 225;
  return r;
}

void EncodePlayerRecord(const PlayerRecord& record, uint8_t bytes[kPlayerRecordBytes]) {
  std::memset(bytes, 0, kPlayerRecordBytes);
  // The name up to its terminator; the rest of the field stays zero.
  for (int32_t i = 0; i < kPlayerNameBytes - 1 && record.playerName[i] != 0; ++i) {
    bytes[kNameOffset + i] = static_cast<uint8_t>(record.playerName[i]);
  }
  bytes[kLastPositionOffset] = record.lastPosition;
  std::memcpy(bytes + kStateOffset, record.positionState, kPositionEntries);
  bytes[kPadOffset] = 0;
  for (int32_t i = 0; i < kPositionEntries; ++i) PutLe32(bytes + kTriesOffset + 4 * i, record.positionTries[i]);
  PutLe32(bytes + kMusicOffset, record.musicLevel);
  PutLe32(bytes + kEffectsOffset, record.effectsLevel);
  PutLe32(bytes + kMasterOffset, record.masterLevel);
}

void DecodePlayerRecord(const uint8_t bytes[kPlayerRecordBytes], PlayerRecord& record) {
  char name[kPlayerNameBytes];
  std::memcpy(name, bytes + kNameOffset, kPlayerNameBytes);
  name[kPlayerNameBytes - 1] = 0;
  CopyName(record.playerName, name);
  record.lastPosition = bytes[kLastPositionOffset];
  std::memcpy(record.positionState, bytes + kStateOffset, kPositionEntries);
  record.pad = 0;
  for (int32_t i = 0; i < kPositionEntries; ++i) record.positionTries[i] = GetLe32(bytes + kTriesOffset + 4 * i);
  record.musicLevel = GetLe32(bytes + kMusicOffset);
  record.effectsLevel = GetLe32(bytes + kEffectsOffset);
  record.masterLevel = GetLe32(bytes + kMasterOffset);
}

int32_t CompletedCount(const PlayerRecord& record) {
  int32_t n = 0;
  for (uint8_t s : record.positionState) n += s == kPositionCompleted ? 1 : 0;
  return n;
}

int32_t TriesSum(const PlayerRecord& record) {
  int32_t sum = 0;
  for (int32_t t : record.positionTries) sum += t < 0 ? 0 : (t > kMaxTries ? kMaxTries : t);
  return sum;
}

bool PlayerFileExists() { return pc::DosFileExists(PlayerFileName); }

int32_t CreatePlayerFile() { return ReportCreation(MakePlayerFile()); }

int32_t FindOrCreatePlayerFile() {
  pc::SaveResult result = pc::SaveResult::Saved;
  {
    // Looked for and made under the folder's lock, so that of two games
    // started in one folder the second finds the file the first has made.
    // A lock that could not be had is not waited for again by the creation.
    const pc::SaveLock lock(pc::HostPath(PlayerFileName));
    if (!PlayerFileExists()) result = lock.Held() ? MakePlayerFile() : pc::SaveResult::NotLocked;
  }
  return ReportCreation(result);
}

int32_t ResetPlayerRecord(int32_t slot) { return WriteSlot(slot, ResetRecordFor(CurrentPlayer.playerName)); }

int32_t WritePlayerRecord(int32_t slot, const PlayerRecord* record) {
  if (record == nullptr) return 1;
  return WriteSlot(slot, *record);
}

int32_t ReadPlayerRecord(int32_t slot, PlayerRecord* record) {
  if (record == nullptr) return 1;
  uint8_t bytes[kPlayerRecordBytes];
  bool ok = false;
  if (ValidSlot(slot)) {
    FILE* file = pc::DosOpen(PlayerFileName, "rb");
    if (file != nullptr) {
      ok = std::fseek(file, long(slot) * kPlayerRecordBytes, SEEK_SET) == 0 &&
           std::fread(bytes, kPlayerRecordBytes, 1, file) == 1;
      std::fclose(file);
    }
  }
  if (!ok) {
    *record = FreshPlayerRecord();
    ReportReadError("Unable to read player record!");
    return 1;
  }
  readFailureShown = false;
  DecodePlayerRecord(bytes, *record);
  return 0;
}
