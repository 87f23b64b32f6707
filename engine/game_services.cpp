#include "engine/game_services.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Used before the game has installed its own: a fatal error still ends the
// program with its message and exit code; everything else is silent.
class MinimalServices final : public GameServices {
 public:
  [[noreturn]] void FatalError(const char* text, int32_t number) override {
    if (number != -1) std::printf("Error Number: %d\n", static_cast<int>(number));
    if (text != nullptr) std::printf("%s\n", text);
    std::fflush(stdout);
    std::exit(255);
  }
  [[noreturn]] void ExitProgram(int32_t code) override {
    std::fflush(nullptr);
    std::exit(static_cast<int>(code));
  }
  int32_t LoseAttempt(int32_t) override { return 53; }
  void StepGoalCounter(int8_t) override {}
  void ChallengeWon() override {}
  void DrawCounter(int32_t, int32_t) override {}
  int32_t SoundHandle(int32_t) override { return -1; }
  int32_t PlayEffect(int32_t) override { return 0; }
  int32_t GraphicsMode() override { return 0; }
  void OpenAlert(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                 const char*, int32_t) override {}
};

MinimalServices minimalServices;
GameServices* installed = nullptr;

}  // namespace

void SetGameServices(GameServices* services) { installed = services; }

GameServices& Services() { return installed != nullptr ? *installed : minimalServices; }

void EngineFatalError(const char* text, int32_t number) {
  Services().FatalError(text, number);
  std::fflush(nullptr);
  std::_Exit(255);
}

void EngineExit(int32_t code) {
  Services().ExitProgram(code);
  std::fflush(nullptr);
  std::_Exit(static_cast<int>(code));
}
