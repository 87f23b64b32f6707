/*
 * Reads digitized effects out of the archive by byte offset into heap entries, lists them in a
 * growable array whose cell numbers serve as handles, and hands their data to the sound kit.
 * InitEffectOffsets must run before any load, since each offset is a running sum of EffectSizes.
 * The constructor fills the priorities and empties the handle table. Unloading frees and nulls a
 * cell but never shrinks the list, so other handles keep their numbers. Most calls do nothing
 * while effects are off.
 */
#include "engine/wave_file_support.h"

#include <cstdio>

#include "engine/controls_file.h"
#include "platform/dos_file.h"

// Byte length of each effect, in effect-number order; the archive holds the effects back to back.
const int32_t EffectSizes[kEffectCount] = {
    4656, 4384, 4000, 3568, 3856, 6560, 7520, 7360,  12672, 1275,  //
    7620, 2703, 5274, 1454, 956,  4253, 3779, 1164,  3472,  833,   //
    4124, 2394, 2903, 1732, 3338, 3539, 10343, 1165, 3581,  1884,  //
    12545, 545, 4422, 8087, 626,  480,  1061, 1129,  4656,  1854,  //
    1888, 562,  1096, 547,  2506, 40894, 1473, 5034, 1872,  4318,  //
    897,  21760, 816};

int32_t EffectOffsets[kEffectCount] = {};
int32_t EffectPriorities[kEffectCount] = {};
int32_t SoundTable[kEffectCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

const char* const EffectArchiveName = "pukhpukh.pud";

namespace {

// The constructor skips this effect number, so its priority keeps the zero it starts with.
constexpr int kNoPriority = 45;  // keeps its 0

constexpr int32_t kPriorities[kEffectCount] = {
    1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000,  //
    100,  500,  300,  950,  950,  500,  500,  700,  700,  175,   //
    975,  700,  975,  175,  500,  700,  900,  900,  900,  800,   //
    250,  100,  275,  252,  820,  100,  500,  100,  100,  975,   //
    700,  900,  200,  700,  700,  0,    175,  975,  600,  2000,  //
    900,  900,  175};

void ClearSoundTable() {
  for (int32_t& handle : SoundTable) handle = -1;
}

// Frees every listed effect and empties its cell; the cells stay.
void DeleteEffects(GrowableArray<SingleWaveFileData*>& effects) {
  for (int32_t i = 0; i < effects.count; ++i) {
    delete effects[i];
    effects[i] = nullptr;
  }
}

}  // namespace

// Example: effect 0 starts at 0, effect 1 at 4656, and effect 2 at 4656 + 4384 = 9040.
void InitEffectOffsets() {
  int32_t offset = 0;
  for (int n = 0; n < kEffectCount; ++n) {
    EffectOffsets[n] = offset;
    offset += EffectSizes[n];
  }
}

SingleWaveFileData::~SingleWaveFileData() {
  delete[] EffectData;
  EffectData = nullptr;
}

WaveFileSupport::WaveFileSupport() {
  ClearSoundTable();
  for (int n = 0; n < kEffectCount; ++n) {
    if (n != kNoPriority) EffectPriorities[n] = kPriorities[n];
  }
}

WaveFileSupport::~WaveFileSupport() {
  // Whatever is still listed is freed, also when effects were switched off
  // meanwhile; the table of handles is cleared only with effects on.
  DeleteEffects(effects);
  if (EffectsOn()) ClearSoundTable();
  effects.Release();
}

int32_t WaveFileSupport::LoadEffect(int32_t number) {
  if (!EffectsOn()) return -1;
  // Only the low byte counts, read as signed. For example, 300 (0x12C) becomes 44, while 200
  // becomes -56 and is refused.
  const int32_t n = int8_t(uint8_t(number));
  if (n < 0 || n >= kEffectCount) return -1;
  // A number already listed in SoundTable gets that handle back without the archive being read
  // again.
  if (SoundTable[n] != -1) return SoundTable[n];

  auto* entry = new SingleWaveFileData;
  // The cell is appended before the archive is opened, so a failed load leaves a null cell behind
  // and uses up that handle number.
  const int32_t handle = effects.Append(entry);
  FILE* archive = pc::DosOpen(EffectArchiveName, "rb");
  if (archive == nullptr) {
    delete entry;
    effects[handle] = nullptr;
    return -1;
  }
  const uint32_t length = uint32_t(EffectSizes[n]);
  entry->EffectData = new uint8_t[length];
  entry->EffectLength = length;
  // The load needs both the seek and a full-length read; a short archive fails it.
  const bool whole = std::fseek(archive, EffectOffsets[n], SEEK_SET) == 0 &&
                     std::fread(entry->EffectData, 1, length, archive) == length;
  std::fclose(archive);
  if (!whole) {
    delete entry;
    effects[handle] = nullptr;
    return -1;
  }
  // Start overwrites repeat and previousSound on each play, so these values only matter until
  // then.
  entry->request.repeat = 1;
  entry->request.priority = uint16_t(EffectPriorities[n]);
  entry->request.previousSound = 0;
  return handle;
}

SingleWaveFileData* WaveFileSupport::Entry(int32_t handle) const {
  if (handle < 0 || handle >= effects.count) return nullptr;
  return effects[handle];
}

int32_t WaveFileSupport::Start(int32_t handle, uint16_t repeat) {
  if (!EffectsOn()) return 0;
  SingleWaveFileData* entry = Entry(handle);
  if (entry == nullptr || entry->EffectData == nullptr) return 0;
  entry->request.repeat = repeat;
  entry->request.previousSound = 0;
  SoundKitPlaySound(entry->request, entry->EffectData, entry->EffectLength);
  // The value returned is the request's soundNumber as it stands after the kit call.
  return entry->request.soundNumber;
}

int32_t WaveFileSupport::PlayEffect(int32_t handle) { return Start(handle, 1); }

int32_t WaveFileSupport::LoopEffect(int32_t handle) { return Start(handle, 0); }

void WaveFileSupport::StopSound(int32_t soundNumber) {
  if (EffectsOn()) SoundKitStopSound(uint16_t(soundNumber));
}

void WaveFileSupport::StopAllSounds() {
  if (EffectsOn()) SoundKitStopAllSounds();
}

void WaveFileSupport::PauseSounds() {
  if (EffectsOn()) SoundKitPauseSounds();
}

void WaveFileSupport::ResumeSounds() {
  if (EffectsOn()) SoundKitResumeSounds();
}

void WaveFileSupport::UnloadEffect(int32_t handle) {
  if (!EffectsOn()) return;
  SingleWaveFileData* entry = Entry(handle);
  if (entry == nullptr) return;
  // Only this cell is freed, and any SoundTable entry naming this handle goes back to -1.
  delete entry;
  effects[handle] = nullptr;
  for (int32_t& h : SoundTable) {
    if (h == handle) h = -1;
  }
}

void WaveFileSupport::UnloadAllEffects() {
  if (!EffectsOn()) return;
  DeleteEffects(effects);
  ClearSoundTable();
}
