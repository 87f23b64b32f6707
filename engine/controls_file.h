// The controls file "dodooby": sound settings, sound card choices, input
// devices and the rebindable keys, one line of 19 numbers.
#pragma once
#include <cstdint>

struct ControlsValues {
  int32_t SoundLevel;
  int32_t PortIndex;
  int32_t DmaIndex;
  int32_t IrqIndex;
  int32_t InputDevice;
  int32_t KeyLeft;
  int32_t KeyRight;
  int32_t KeyUp;
  int32_t KeyDown;
  int32_t KeyFire;
  int32_t KeyWeapon1;
  int32_t KeyWeapon2;
  int32_t KeyWeapon3;
  int32_t KeyWeapon4;
  int32_t KeyGiveUp;
  int32_t KeyPause;
  int32_t DmaOverride;  // the file's 18th number
  int32_t PortOverride;  // the file's 17th number, written in hexadecimal
  int32_t IrqOverride;
};

extern ControlsValues ControlsRecord;

extern const char* const ControlsFile;         // "dodooby"
extern const char* const ControlsDefaultLine;  // written when the file is missing

extern const int32_t SoundPortTable[9];
extern const int32_t SoundDmaTable[7];
extern const int32_t SoundIrqTable[9];

// Music goes to the sound kit: SoundLevel above 2.
bool MusicOn();
// Effects go to the sound kit: music on with a card that is not FM-only
// (port 388h), or an explicit port override.
bool EffectsOn();

// Reads the controls file into ControlsRecord, creating it with the default
// line when it is missing or cannot be read as 19 numbers (at most nine
// tries). Values outside their tables read as that value's default. When the
// file can neither be read nor created the record takes the default values.
// Returns 1 when the file was read, else 0.
int32_t ReadControlsFile();
