// The digitized sound effects of "pukhpukh.pud": loaded into a list, named
// by handles (cell numbers), played through the sound kit.
#pragma once
#include <cstdint>

#include "engine/growable_array.h"
#include "engine/sound_kit_client.h"

constexpr int kEffectCount = 53;

extern const int32_t EffectSizes[kEffectCount];
// Start of each effect in the archive; filled by InitEffectOffsets.
extern int32_t EffectOffsets[kEffectCount];
// Voice priority of each effect; filled by the WaveFileSupport constructor.
extern int32_t EffectPriorities[kEffectCount];
// Handle of each effect number, -1 = not loaded.
extern int32_t SoundTable[kEffectCount];

extern const char* const EffectArchiveName;  // "pukhpukh.pud"

void InitEffectOffsets();

// One loaded effect.
class SingleWaveFileData {
 public:
  SingleWaveFileData() = default;
  virtual ~SingleWaveFileData();
  SingleWaveFileData(const SingleWaveFileData&) = delete;
  SingleWaveFileData& operator=(const SingleWaveFileData&) = delete;

  PlayRequestRecord request{};
  uint8_t* EffectData = nullptr;
  uint32_t EffectLength = 0;
};

class WaveFileSupport {
 public:
  WaveFileSupport();
  virtual ~WaveFileSupport();
  WaveFileSupport(const WaveFileSupport&) = delete;
  WaveFileSupport& operator=(const WaveFileSupport&) = delete;

  // Handle of effect n (low 8 bits, signed; 0..52), or -1: effects off, a
  // number outside the table, the archive missing or short.
  int32_t LoadEffect(int32_t n);
  // The kit's sound number, or 0 (effects off, or a handle naming no
  // loaded effect: nothing plays).
  int32_t PlayEffect(int32_t handle);
  int32_t LoopEffect(int32_t handle);
  void StopSound(int32_t soundNumber);
  void StopAllSounds();
  void PauseSounds();
  void ResumeSounds();
  void UnloadEffect(int32_t handle);
  void UnloadAllEffects();

  GrowableArray<SingleWaveFileData*> effects{10};

 private:
  SingleWaveFileData* Entry(int32_t handle) const;
  int32_t Start(int32_t handle, uint16_t repeat);
};
