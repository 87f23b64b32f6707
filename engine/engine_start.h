// Engine start and stop: the engine's single global objects, built in a
// fixed order by StartEngine and torn down by StopEngine.
#pragma once
#include <cstdint>

class KeyBoardSupport;
class MouseInput;
class JoystickInput;
class Mode13;
class Alert;
class Timer;
class SoundDevice;

// Null before StartEngine and again after StopEngine. The weapons and the
// creature pool list (EngineWeapons, GunkPoolList) and the scene
// (CurrentMultiActor) are declared with their classes.
extern KeyBoardSupport* EngineKeyBoardSupport;
extern MouseInput* EngineMouse;
extern JoystickInput* EngineJoystick;
extern Mode13* EngineScreen;
extern Alert* EngineAlert;
extern Timer* EngineTimer;
extern SoundDevice* EngineSoundDevice;

void StartEngine();
void StopEngine();

// The timer callback of the sound kit's periodic service (every tick).
void SoundServiceCallback();
