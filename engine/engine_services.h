// A GameServices base whose engine-side operations go to the engine's own
// objects: the status-bar counter, the sound effects through SoundTable and
// EngineSoundDevice, the display mode and the alert boxes of EngineAlert.
// The game derives from it and supplies the operations of the game flow
// and the fixtures (fatal-error screen, program exit, lost attempt, goal
// counter, challenge won), then installs it with SetGameServices.
#pragma once
#include "engine/game_services.h"

class EngineBackedServices : public GameServices {
 public:
  void DrawCounter(int32_t value, int32_t x) override;
  int32_t SoundHandle(int32_t effect) override;
  int32_t PlayEffect(int32_t handle) override;
  int32_t GraphicsMode() override;
  void OpenAlert(int32_t x, int32_t y, int32_t padX, int32_t padY, int32_t upperEdge, int32_t face,
                 int32_t lowerEdge, int32_t textColour, const char* text, int32_t keepOpen) override;
  void CloseAlertsOnFreshInput() override;
};
