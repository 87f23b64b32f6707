// The operations of other parts of the game that the engine framework
// (scene, messages, weapons, picture cache, animation loading) calls.
//
// The engine reaches them only through this interface, so that it can be
// built and exercised on its own. The game installs its implementation with
// SetGameServices at start-up, before the first screen is loaded; tests
// install recording fakes. EngineBackedServices (engine/engine_services.h)
// already routes the engine-side operations to the engine's own objects, so
// the game only adds its own. Until something is installed the engine uses a
// minimal set (see game_services.cpp) that plays no sounds, draws nothing
// and ends the program with exit code 255 on a fatal error.
#pragma once
#include <cstdint>

class GameServices {
 public:
  virtual ~GameServices() = default;

  // The fatal-error screen: shows the text (may be null) and the number
  // (-1 = none) and ends the program with exit code 255. Never returns.
  [[noreturn]] virtual void FatalError(const char* text, int32_t number) = 0;

  // Ends the program with the exit code after closing every open file
  // (the picture cache's allocation-failure exit). Never returns.
  [[noreturn]] virtual void ExitProgram(int32_t code) = 0;

  // A lost attempt of kind 0 (countdown) or 1 (caught): 53 when the attempt
  // is lost, -1 when it does not count.
  virtual int32_t LoseAttempt(int32_t kind) = 0;

  // Steps the screen's goal counter (0 = up, other = down).
  virtual void StepGoalCounter(int8_t step) = 0;

  // Marks the challenge as won (the play flag that ends it).
  virtual void ChallengeWon() = 0;

  // The timer switches' work on the screen's fixtures: switch the object of
  // the slot on or off (a switchable fixture: state 0 on, 19 off), stop the
  // clock whose face is at the slot. Objects of another kind are left alone.
  virtual void SwitchFixtureOn(int32_t slot) = 0;
  virtual void SwitchFixtureOff(int32_t slot) = 0;
  virtual void StopClock(int32_t slot) = 0;

  // Draws a counter on the status bar with its units digit at x.
  virtual void DrawCounter(int32_t value, int32_t x) = 0;

  // The loaded handle of sound effect 0..52, -1 when none is loaded.
  virtual int32_t SoundHandle(int32_t effect) = 0;

  // Plays a loaded effect once; returns the sound number (unused here).
  virtual int32_t PlayEffect(int32_t handle) = 0;

  // 1 while the 320x200 graphics mode is set, 0 in text mode.
  virtual int32_t GraphicsMode() = 0;

  // Opens one alert box (placement, the four colours, the text); with
  // keepOpen 0 waits for any input and closes every open box.
  virtual void OpenAlert(int32_t x, int32_t y, int32_t padX, int32_t padY, int32_t upperEdge,
                         int32_t face, int32_t lowerEdge, int32_t textColour, const char* text,
                         int32_t keepOpen) = 0;

  // Waits for an input that begins after the call (keys and buttons held
  // now count only once released and pressed again), then closes every open
  // alert box. Sets that a key press led to close so, not on that key's
  // release. Where no boxes are shown there is nothing to wait for.
  virtual void CloseAlertsOnFreshInput() {}
};

// The set in use before the game installs its own: a fatal error still ends
// the program with its message and exit code; everything else is silent.
class MinimalServices : public GameServices {
 public:
  [[noreturn]] void FatalError(const char* text, int32_t number) override;
  [[noreturn]] void ExitProgram(int32_t code) override;
  int32_t LoseAttempt(int32_t) override { return 53; }
  void StepGoalCounter(int8_t) override {}
  void ChallengeWon() override {}
  void SwitchFixtureOn(int32_t) override {}
  void SwitchFixtureOff(int32_t) override {}
  void StopClock(int32_t) override {}
  void DrawCounter(int32_t, int32_t) override {}
  int32_t SoundHandle(int32_t) override { return -1; }
  int32_t PlayEffect(int32_t) override { return 0; }
  int32_t GraphicsMode() override { return 0; }
  void OpenAlert(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                 int32_t) override {}
};

// Installs the services (null puts the minimal set back).
void SetGameServices(GameServices* services);

// The services in use.
GameServices& Services();

// Calls the installed FatalError / ExitProgram; should an implementation
// return after all, the program still ends here with the same exit code.
[[noreturn]] void EngineFatalError(const char* text, int32_t number);
[[noreturn]] void EngineExit(int32_t code);

// Plays sound effect n (0..52) once through the services, when it is loaded;
// the way shots, fixtures and the built-in MsgPlaySound sound an effect.
void PlaySoundEntry(int32_t effect);
