/*
 * Forwards each engine-side service to the engine's global objects and tables, and quietly does
 * nothing, or returns the same values as the minimal set, when the object it needs has not been
 * built (before StartEngine or after StopEngine).
 */
#include "engine/engine_services.h"

#include "engine/alert.h"
#include "engine/engine_start.h"
#include "engine/fresh_input_wait.h"
#include "engine/mode13.h"
#include "engine/sound_device.h"
#include "engine/status_bar.h"
#include "engine/wave_file_support.h"

void EngineBackedServices::DrawCounter(int32_t value, int32_t x) { ::DrawCounter(value, x); }

int32_t EngineBackedServices::SoundHandle(int32_t effect) {
  // Effects outside 0 to kEffectCount - 1 get -1, the same answer as an unloaded effect, so
  // PlaySoundEntry plays nothing for them.
  if (effect < 0 || effect >= kEffectCount) return -1;
  return SoundTable[effect];
}

int32_t EngineBackedServices::PlayEffect(int32_t handle) {
  // With no sound device, or the unloaded handle -1, nothing plays and 0 is returned.
  if (EngineSoundDevice == nullptr || handle == -1) return 0;
  return EngineSoundDevice->PlayEffect(handle);
}

int32_t EngineBackedServices::GraphicsMode() { return ::GraphicsMode; }

void EngineBackedServices::OpenAlert(int32_t x, int32_t y, int32_t padX, int32_t padY, int32_t upperEdge,
                                     int32_t face, int32_t lowerEdge, int32_t textColour, const char* text,
                                     int32_t keepOpen) {
  if (EngineAlert == nullptr) return;
  // The colours are narrowed to bytes, so only their low eight bits reach the box (300 would
  // arrive as 44).
  EngineAlert->Open(x, y, padX, padY, static_cast<uint8_t>(upperEdge), static_cast<uint8_t>(face),
                    static_cast<uint8_t>(lowerEdge), static_cast<uint8_t>(textColour), text, keepOpen);
}

void EngineBackedServices::CloseAlertsOnFreshInput() {
  if (EngineAlert == nullptr) return;
  // The wait comes before the close so that the boxes stay on screen until a new input; without an
  // alert object neither happens.
  WaitFreshInput();
  EngineAlert->CloseAll();
}
