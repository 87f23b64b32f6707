// The engine's sound object: the three levels, the songs of "tunebox.pud"
// and, through WaveFileSupport, the effects.
#pragma once
#include <cstdint>

#include "engine/sound_kit_client.h"
#include "engine/wave_file_support.h"

constexpr int kSongCount = 165;
constexpr int32_t kSongBufferSize = 25000;

extern const int32_t SongSizes[kSongCount];
// Start of each song in the archive; filled by InitSongOffsets.
extern int32_t SongOffsets[kSongCount];

extern const char* const SongArchiveName;  // "tunebox.pud"

void InitSongOffsets();

class SoundDevice : public WaveFileSupport {
 public:
  SoundDevice();
  ~SoundDevice() override;

  // kind 1 effects, 2 music, 3 master; the level is kept within 0..255.
  void SetVolume(int32_t kind, int32_t level);
  int32_t GetVolume1() const { return EffectsLevel; }
  int32_t GetVolume2() const { return MusicLevel; }
  int32_t GetVolume3() const { return MasterLevel; }

  // Song number from its low 8 bits; 165..255 play nothing.
  void PlaySong(int32_t song);
  void StopSong();
  void PauseSong();
  void ResumeSong();

  int32_t MusicLevel = 200;
  int32_t EffectsLevel = 150;
  int32_t MasterLevel = 225;
  uint8_t* SongBuffer = nullptr;
  HardwareRequestRecord HardwareRequest{};
  HardwareDescriptionRecord HardwareDescription{};
  KitSettingsRecord KitSettings{};
};

extern SoundDevice* EngineSoundDevice;
