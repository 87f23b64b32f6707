/*
 * Builds the engine's global objects at start-up and tears them down at shutdown. StartEngine
 * reads the controls file first, because its record decides which input devices are made and how
 * the sound kit is set up. The sound kit is started only when music is on, and its service tick
 * then runs from a timer callback. StopEngine suspends the timers before anything is freed, then
 * deletes every object and sets each global back to null.
 */
#include "engine/engine_start.h"

#include "engine/alert.h"
#include "engine/controls_file.h"
#include "engine/joystick_input.h"
#include "engine/keyboard_input.h"
#include "engine/keyboard_support.h"
#include "engine/mode13.h"
#include "engine/mouse_input.h"
#include "engine/multi_actor.h"
#include "engine/sound_device.h"
#include "engine/sound_kit_client.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "engine/weapon_class.h"

KeyBoardSupport* EngineKeyBoardSupport = nullptr;
MouseInput* EngineMouse = nullptr;
JoystickInput* EngineJoystick = nullptr;
Mode13* EngineScreen = nullptr;
Alert* EngineAlert = nullptr;
Timer* EngineTimer = nullptr;
SoundDevice* EngineSoundDevice = nullptr;

namespace {

// Input device 4 asks for both the mouse and the joystick, so it passes this test and the next
// one.
bool WantsMouse() { return ControlsRecord.InputDevice == 2 || ControlsRecord.InputDevice == 4; }
bool WantsJoystick() { return ControlsRecord.InputDevice == 3 || ControlsRecord.InputDevice == 4; }

void StartSoundKit(SoundDevice& sound) {
  const ControlsValues& c = ControlsRecord;
  sound.HardwareRequest = HardwareRequestRecord{};
  // An override of -1 means none, and the setting is then looked up in its table by the stored
  // index; port, DMA and IRQ follow the same rule.
  sound.HardwareRequest.port = uint16_t(c.PortOverride != -1 ? c.PortOverride : SoundPortTable[c.PortIndex]);
  sound.HardwareRequest.dma = uint16_t(c.DmaOverride != -1 ? c.DmaOverride : SoundDmaTable[c.DmaIndex]);
  sound.HardwareRequest.irq = uint16_t(c.IrqOverride != -1 ? c.IrqOverride : SoundIrqTable[c.IrqIndex]);

  // A failed detection, and likewise a failed init below, sets SoundLevel to 1; the kit is still
  // initialised after a failed detection.
  if (SoundKitDetect(sound.HardwareRequest, sound.HardwareDescription) == 0) ControlsRecord.SoundLevel = 1;

  sound.KitSettings = KitSettingsRecord{};
  sound.KitSettings.useMusic = 1;
  sound.KitSettings.useDigitized = 8;
  sound.KitSettings.playbackRate = 8000;
  sound.KitSettings.maxSounds = 16;
  sound.KitSettings.externalTick = 1;
  if (SoundKitInit(sound.HardwareDescription, sound.KitSettings) == 0) {
    ControlsRecord.SoundLevel = 1;
  } else {
    if (EffectsOn()) SoundKitSetDigitizedLevel(sound.EffectsLevel);
    if (MusicOn()) {
      SoundKitSetMusicLevel(sound.MusicLevel);
      SoundKitSetMasterLevel(sound.MasterLevel);
    }
  }
  // The service callback is registered with the timer whatever the outcome of the init.
  Timer::AddCallback(SoundServiceCallback, 1);
}

}  // namespace

void SoundServiceCallback() { SoundKitTick(); }

void StartEngine() {
  ReadControlsFile();
  if (StaticKeyboardInput() != nullptr) StaticKeyboardInput()->BindKeys();
  // The scene pointer is nulled before anything else is built, so that StopEngine's delete of it
  // finds either a scene made later or null.
  CurrentMultiActor = nullptr;
  EngineKeyBoardSupport = new KeyBoardSupport;
  if (WantsMouse()) EngineMouse = new MouseInput;
  if (WantsJoystick()) EngineJoystick = new JoystickInput;
  EngineScreen = new Mode13;
  EngineAlert = new Alert;
  // The devices are enabled only after the screen and the alert exist, and the cursor is started
  // once everything else is built.
  if (EngineMouse != nullptr) EngineMouse->Enable();
  if (EngineJoystick != nullptr) EngineJoystick->Enable();
  EngineTimer = new Timer;
  EngineWeapons = new WeaponClass[kWeaponCount];
  GunkPoolList = new PoolList(10);
  EngineSoundDevice = new SoundDevice;
  if (EngineMouse != nullptr) EngineMouse->StartCursor();
  // Without music the sound device exists but the kit is never started or given its timer
  // callback.
  if (!MusicOn()) return;
  StartSoundKit(*EngineSoundDevice);
}

void StopEngine() {
  // Timers are suspended first so that no callback, such as the sound tick, runs while the objects
  // it uses are being freed.
  Timer::SuspendAll();
  if (EngineWeapons != nullptr) {
    // Each weapon's pool list and the creature pool list are emptied before their owners are
    // deleted.
    for (int32_t k = 0; k < kWeaponCount; ++k) ClearPoolList(&EngineWeapons[k].poolList);
  }
  if (GunkPoolList != nullptr) ClearPoolList(GunkPoolList);
  delete[] EngineWeapons;
  EngineWeapons = nullptr;
  delete GunkPoolList;
  GunkPoolList = nullptr;
  delete EngineTimer;
  EngineTimer = nullptr;
  delete EngineAlert;
  EngineAlert = nullptr;
  delete EngineScreen;
  EngineScreen = nullptr;
  delete EngineMouse;
  EngineMouse = nullptr;
  delete EngineJoystick;
  EngineJoystick = nullptr;
  delete EngineKeyBoardSupport;
  EngineKeyBoardSupport = nullptr;
  delete CurrentMultiActor;
  CurrentMultiActor = nullptr;
  // The kit is shut down only when music is on, the same test that decided whether it was started.
  if (MusicOn()) SoundKitShutdown();
  delete EngineSoundDevice;
  EngineSoundDevice = nullptr;
}
