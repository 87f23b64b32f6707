/*
 * Runs the volume screen. RunVolumeMenu draws the frame, labels, tracks and knobs on page 1,
 * copies them to the screen, then handles keys on page 0 until Esc or Enter. StepVolume changes a
 * level on the sound device and moves its knob, reading the level back with VolumeLevel. On
 * leaving, the three device levels are stored in the current player's record and written out.
 */
#include "game/options_screen.h"

#include <cstring>

#include "engine/animation.h"
#include "engine/draw_primitives.h"
#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/keyboard_support.h"
#include "engine/mode13.h"
#include "engine/sound_device.h"
#include "engine/timer.h"
#include "engine/wave_file_support.h"
#include "game/menu_frame.h"
#include "game/player_records.h"
#include "game/screen_drawing.h"

namespace {

struct VolumeRow {
  const char* label;
  int32_t kind;  // sound-device kind: 3 master, 2 music, 1 effects
  // labelY is the text row, trackY the track picture's row, and knobY the knob's row, five below
  // the track.
  int32_t labelY;
  int32_t trackY;
  int32_t knobY;
};

const VolumeRow kRows[kVolumeRows] = {
    {"MASTER VOLUME LEVEL", 3, 70, 79, 84},
    {"MUSIC VOLUME LEVEL", 2, 99, 108, 113},
    {"SFX VOLUME LEVEL", 1, 128, 137, 142},
};

constexpr int32_t kTrackPicture = 265;
constexpr int32_t kKnobPicture = 187;
constexpr int32_t kSidePicture = 278;
constexpr int32_t kKnobSize = 7;
constexpr int32_t kSampleEffect = 12;

// Key values of the screen.
constexpr int32_t kKeyUp = 47;
constexpr int32_t kKeyDown = 46;
constexpr int32_t kKeyRight = 45;
constexpr int32_t kKeyLeft = 44;
constexpr int32_t kKeyEsc = 27;
constexpr int32_t kKeyEnter = 13;

void DrawKnob(int32_t level, int32_t y) {
  LoadImage(kKnobPicture);
  uint8_t* item = ImageCache[kKnobPicture];
  // Draws nothing unless the cached picture holds its header plus the 49 knob bytes.
  if (item == nullptr || ImageCacheLength[kKnobPicture] < kPictureHeaderBytes + kKnobSize * kKnobSize)
    return;
  // Drawn with key 0, so zero pixels leave the track showing through.
  BlitKeyedAt(item + kPictureHeaderBytes, VolumeKnobX(level), y, kKnobSize, kKnobSize, 0);
}

void PlayLoopedSample(int32_t* sound) {
  // Leaves *sound unchanged when the sample or device is missing, so a -1 handle stays -1 and
  // StopLoopedSample has nothing to stop.
  if (SoundTable[kSampleEffect] == -1 || EngineSoundDevice == nullptr) return;
  *sound = EngineSoundDevice->LoopEffect(SoundTable[kSampleEffect]);
}

void StopLoopedSample(int32_t* sound) {
  if (*sound == -1) return;
  if (EngineSoundDevice != nullptr) EngineSoundDevice->StopSound(*sound);
  *sound = -1;
}

}  // namespace

// Halving maps 0..255 onto 128 columns: level 100 gives 143, and 255 gives 220.
int32_t VolumeKnobX(int32_t level) { return 93 + (level >> 1); }

int32_t VolumeKnobY(int32_t row) {
  return row >= 0 && row < kVolumeRows ? kRows[row].knobY : 0;
}

int32_t VolumeLevel(int32_t row) {
  if (EngineSoundDevice == nullptr) return 0;
  switch (row) {
    case 0: return EngineSoundDevice->GetVolume3();
    case 1: return EngineSoundDevice->GetVolume2();
    case 2: return EngineSoundDevice->GetVolume1();
    default: return 0;
  }
}

void DrawVolumeMenuItem(int32_t item, uint8_t colour) {
  if (item < 0 || item >= kVolumeRows) return;
  const char* label = kRows[item].label;
  const int32_t length = int32_t(std::strlen(label));
  // Eight pixels per character: the 16-character SFX label starts at (320 - 128) / 2 = 96.
  DrawText(label, length, (320 - 8 * length) / 2, kRows[item].labelY, colour);
}

void StepVolume(int32_t row, int32_t direction) {
  if (row < 0 || row >= kVolumeRows || EngineSoundDevice == nullptr) return;
  const int32_t old = VolumeLevel(row);
  int32_t level = old;
  if (direction == kVolumeDown) {
    // Steps of 2 clamped to 0..255: a level of 1 lowers to 0, and 254 raises to 255.
    level = old - 2 < 0 ? 0 : old - 2;
  } else {
    level = old + 2 > 255 ? 255 : old + 2;
  }
  EngineSoundDevice->SetVolume(kRows[row].kind, level);
  // The old knob is blanked with colour 0 at the old level's column. The new one is then drawn at
  // the level the device reports back, not at the computed one.
  FillRectAt(VolumeKnobX(old), kRows[row].knobY, kKnobSize, kKnobSize, 0);
  DrawKnob(VolumeLevel(row), kRows[row].knobY);
}

void RunVolumeMenu() {
  SelectPage(1);
  ClearPage(0);
  DrawMenuFrame(3);
  DrawVolumeMenuItem(0, kSelectedColour);
  DrawVolumeMenuItem(1, kLabelColour);
  DrawVolumeMenuItem(2, kLabelColour);
  LoadImage(kTrackPicture);
  // The knob picture stays loaded through the key loop, where StepVolume redraws knobs, and is
  // released only on leaving. The track and side pictures are released after the first draw.
  LoadImage(kKnobPicture);
  LoadImage(kSidePicture);
  for (const VolumeRow& row : kRows) DrawPicture(kTrackPicture, 82, row.trackY, 156, 17);
  DrawPicture(kSidePicture, 24, 79, 52, 80);
  DrawPicture(kSidePicture, 244, 79, 52, 80);
  for (int32_t row = 0; row < kVolumeRows; ++row) DrawKnob(VolumeLevel(row), kRows[row].knobY);
  WaitRetraceStart();
  CopyPage1ToScreen();
  SelectPage(0);
  ReleaseImage(kTrackPicture);
  ReleaseImage(kSidePicture);
  LoadMenuEffect(kEffectMenuUp);
  LoadMenuEffect(kEffectMenuDown);
  LoadMenuEffect(kEffectLeft);
  LoadMenuEffect(kSampleEffect);

  int32_t selected = 0;
  int32_t sample = -1;
  bool leaving = false;
  while (!leaving) {
    const int32_t key =
        EngineKeyBoardSupport != nullptr ? EngineKeyBoardSupport->GetKey() : kKeyEsc;
    switch (key) {
      case kKeyUp:
      case kKeyDown:
        PlayMenuEffect(key == kKeyUp ? kEffectMenuUp : kEffectMenuDown);
        DrawVolumeMenuItem(selected, kLabelColour);
        if (key == kKeyUp) {
          selected = selected == 0 ? kVolumeRows - 1 : selected - 1;
        } else {
          selected = selected == kVolumeRows - 1 ? 0 : selected + 1;
        }
        // Arriving at the effects row starts the looped sample; moving to another row stops it.
        if (selected == 2) {
          PlayLoopedSample(&sample);
        } else {
          StopLoopedSample(&sample);
        }
        DrawVolumeMenuItem(selected, kSelectedColour);
        break;
      case kKeyRight:
        StepVolume(selected, kVolumeUp);
        break;
      case kKeyLeft:
        StepVolume(selected, kVolumeDown);
        break;
      case kKeyEsc:
      case kKeyEnter:
        PlayMenuEffect(kEffectLeft);
        leaving = true;
        break;
      default:
        break;
    }
  }
  ReleaseImage(kKnobPicture);
  if (EngineSoundDevice != nullptr) {
    CurrentPlayer.masterLevel = EngineSoundDevice->GetVolume3();
    CurrentPlayer.musicLevel = EngineSoundDevice->GetVolume2();
    CurrentPlayer.effectsLevel = EngineSoundDevice->GetVolume1();
  }
  WritePlayerRecord(CurrentPlayerSlot, &CurrentPlayer);
  if (EngineSoundDevice != nullptr) EngineSoundDevice->StopAllSounds();
  Timer::Wait(14);
}
