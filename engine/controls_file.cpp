#include "engine/controls_file.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos_file.h"

ControlsValues ControlsRecord = {};

const char* const ControlsFile = "dodooby";
const char* const ControlsDefaultLine = "1 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1";

const int32_t SoundPortTable[9] = {0, 0x210, 0x220, 0x230, 0x240, 0x250, 0x260, 0x280, 0x388};
const int32_t SoundDmaTable[7] = {0, 0, 1, 3, 5, 6, 7};
const int32_t SoundIrqTable[9] = {0, 2, 3, 5, 7, 10, 11, 12, 15};

namespace {

constexpr int kTries = 9;
constexpr int32_t kFmOnlyPort = 0x388;

constexpr ControlsValues kDefaults = {1, 2, 2, 4, 1, 75, 77, 72, 80, 57, 63, 64, 65, 66, 48, 25, -1, -1, -1};

template <size_t N>
bool InTable(int32_t index, const int32_t (&)[N]) {
  return index >= 0 && index < int32_t(N);
}

void KeepKey(int32_t& key, int32_t fallback) {
  if (key < 0 || key > 255) key = fallback;
}

// Values that would index outside a table or KeyStates take their default.
void CheckRanges(ControlsValues& r) {
  if (!InTable(r.PortIndex, SoundPortTable)) r.PortIndex = kDefaults.PortIndex;
  if (!InTable(r.DmaIndex, SoundDmaTable)) r.DmaIndex = kDefaults.DmaIndex;
  if (!InTable(r.IrqIndex, SoundIrqTable)) r.IrqIndex = kDefaults.IrqIndex;
  if (r.InputDevice < 1 || r.InputDevice > 4) r.InputDevice = kDefaults.InputDevice;
  KeepKey(r.KeyLeft, kDefaults.KeyLeft);
  KeepKey(r.KeyRight, kDefaults.KeyRight);
  KeepKey(r.KeyUp, kDefaults.KeyUp);
  KeepKey(r.KeyDown, kDefaults.KeyDown);
  KeepKey(r.KeyFire, kDefaults.KeyFire);
  KeepKey(r.KeyWeapon1, kDefaults.KeyWeapon1);
  KeepKey(r.KeyWeapon2, kDefaults.KeyWeapon2);
  KeepKey(r.KeyWeapon3, kDefaults.KeyWeapon3);
  KeepKey(r.KeyWeapon4, kDefaults.KeyWeapon4);
  KeepKey(r.KeyGiveUp, kDefaults.KeyGiveUp);
  KeepKey(r.KeyPause, kDefaults.KeyPause);
}

void ApplySoundFixUps(ControlsValues& r) {
  if (r.SoundLevel > 1 && r.SoundLevel < INT32_MAX) r.SoundLevel += 1;
  if (r.PortOverride != -1 || r.DmaOverride != -1 || r.IrqOverride != -1) r.SoundLevel = 3;
}

// Reads the 19 numbers as "%d" x16, "%x", "%d" x2 would: white space between
// them, each with an optional sign; anything after the 19th is ignored.
// False when the text does not hold them all.
bool ReadValues(FILE* file, ControlsValues& r) {
  char text[1024];
  const size_t length = std::fread(text, 1, sizeof text - 1, file);
  text[length] = 0;
  int32_t* fields[19] = {&r.SoundLevel, &r.PortIndex,  &r.DmaIndex,   &r.IrqIndex,   &r.InputDevice,
                         &r.KeyLeft,    &r.KeyRight,   &r.KeyUp,      &r.KeyDown,    &r.KeyFire,
                         &r.KeyWeapon1, &r.KeyWeapon2, &r.KeyWeapon3, &r.KeyWeapon4, &r.KeyGiveUp,
                         &r.KeyPause,   &r.PortOverride, &r.DmaOverride, &r.IrqOverride};
  const char* p = text;
  for (int i = 0; i < 19; ++i) {
    while (*p != 0 && std::isspace(static_cast<unsigned char>(*p))) ++p;
    const bool hex = i == 16;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(p, &end, hex ? 16 : 10);
    if (end == p) return false;
    p = end;
    if (errno == ERANGE || value < INT32_MIN || value > int64_t(UINT32_MAX)) {
      *fields[i] = INT32_MIN;  // outside every table: takes its default
    } else {
      *fields[i] = int32_t(uint32_t(value));  // stored as the bits scanf stores
    }
  }
  return true;
}

// Saved whole: a file that cannot be written (a full disk, write-protected)
// keeps the player's settings as they were.
bool WriteDefaults() {
  return pc::DosSave(ControlsFile, ControlsDefaultLine, std::strlen(ControlsDefaultLine)) == pc::SaveResult::Saved;
}

}  // namespace

bool MusicOn() { return ControlsRecord.SoundLevel > 2; }

bool EffectsOn() {
  const int32_t index = ControlsRecord.PortIndex;
  const bool fmOnly = InTable(index, SoundPortTable) && SoundPortTable[index] == kFmOnlyPort;
  return (ControlsRecord.SoundLevel > 2 && !fmOnly) || ControlsRecord.PortOverride != -1;
}

int32_t ReadControlsFile() {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    FILE* file = pc::DosOpen(ControlsFile, "r");
    if (file != nullptr) {
      ControlsValues values = {};
      const bool whole = ReadValues(file, values);
      std::fclose(file);
      if (whole) {
        CheckRanges(values);
        ApplySoundFixUps(values);
        ControlsRecord = values;
        return 1;
      }
    }
    // Missing or damaged: (re)create it with the default line.
    if (!WriteDefaults()) break;
  }
  ControlsRecord = kDefaults;
  return 0;
}
