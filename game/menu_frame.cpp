/*
 * Draws the shared menu frame with a kind's pair of headings, and loads and plays menu effects
 * through SoundTable, whose entry is -1 when there is no sound device.
 */
#include "game/menu_frame.h"

#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/mode13.h"
#include "engine/sound_device.h"
#include "game/palettes.h"
#include "game/screen_drawing.h"

namespace {

constexpr int32_t kFramePicture = 141;
// One pair per kind: the large heading at (53, 11) and the strip at (18, 50). Kinds 2 and 3 share
// picture 328 as their strip.
constexpr int32_t kHeadings[4][2] = {{119, 120}, {266, 267}, {125, 328}, {238, 328}};

}  // namespace

void DrawMenuFrame(int32_t kind) {
  LoadImage(kFramePicture);
  LoadPalette(GamePalette);
  DrawPicture(kFramePicture, 6, 0, 308, 179);
  if (kind >= 0 && kind <= 3) {
    DrawPicture(kHeadings[kind][0], 53, 11, 216, 33);
    DrawPicture(kHeadings[kind][1], 18, 50, 284, 14);
    ReleaseImage(kHeadings[kind][0]);
    ReleaseImage(kHeadings[kind][1]);
  }
  ReleaseImage(kFramePicture);
}

void LoadMenuEffect(int32_t n) {
  if (n < 0 || n >= kEffectCount) return;
  SoundTable[n] = EngineSoundDevice != nullptr ? EngineSoundDevice->LoadEffect(n) : -1;
}

void PlayMenuEffect(int32_t n) {
  if (n < 0 || n >= kEffectCount || SoundTable[n] == -1 || EngineSoundDevice == nullptr) return;
  EngineSoundDevice->PlayEffect(SoundTable[n]);
}
