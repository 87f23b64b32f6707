// The game's side of the sound kit: finds the kit's resident entry behind a
// software interrupt 60h..66h, confirms it with the presence probe, and calls
// its operations through that vector. Argument blocks and sound and song
// images are copied into conventional memory for each call. Without a kit
// every operation does nothing and reports failure (0).
#pragma once
#include <cstdint>

#include "platform/sound_kit_abi.h"

using HardwareRequestRecord = pc::SoundKitHardwareRequest;
using HardwareDescriptionRecord = pc::SoundKitHardwareDescription;
using KitSettingsRecord = pc::SoundKitSettings;
using PlayRequestRecord = pc::SoundKitPlayRequest;
using MusicRequestRecord = pc::SoundKitMusicRequest;

// The vector of the kit, found and confirmed; 0 when there is none. Searched
// again whenever the vector no longer carries the kit's letters.
int32_t FindSoundKit();

uint16_t SoundKitTick();
uint16_t SoundKitDetect(const HardwareRequestRecord& request, HardwareDescriptionRecord& description);
uint16_t SoundKitInit(const HardwareDescriptionRecord& description, const KitSettingsRecord& settings);
uint16_t SoundKitShutdown();
uint16_t SoundKitSetMasterLevel(int32_t level);
uint16_t SoundKitSetMusicLevel(int32_t level);
uint16_t SoundKitSetDigitizedLevel(int32_t level);
// Plays the digitized-sound image (length bytes); the request's image field
// is filled here, and its sound number word is written back by the kit.
uint16_t SoundKitPlaySound(PlayRequestRecord& request, const uint8_t* image, uint32_t length);
uint16_t SoundKitStopSound(uint16_t soundNumber);
uint16_t SoundKitStopAllSounds();
uint16_t SoundKitPauseSounds();
uint16_t SoundKitResumeSounds();
// Plays the song image (length bytes); the request's image field is filled here.
uint16_t SoundKitPlayMusic(MusicRequestRecord& request, const uint8_t* image, uint32_t length);
uint16_t SoundKitStopMusic();
uint16_t SoundKitPauseMusic();
uint16_t SoundKitResumeMusic();
