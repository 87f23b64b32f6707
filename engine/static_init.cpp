#include "engine/static_init.h"

#include "engine/keyboard_input.h"
#include "engine/keyboard_interrupt.h"
#include "engine/sound_device.h"
#include "engine/wave_file_support.h"
#include "game/element_type_table.h"

namespace {

KeyboardHook* Hook = nullptr;
KeyBoardInput* Keyboard = nullptr;

}  // namespace

void InitKeyboardStatics() {
  if (Hook == nullptr) Hook = new KeyboardHook;
  if (Keyboard == nullptr) Keyboard = new KeyBoardInput;
}

void ReleaseKeyboardStatics() {
  delete Keyboard;
  Keyboard = nullptr;
  delete Hook;
  Hook = nullptr;
}

KeyBoardInput* StaticKeyboardInput() { return Keyboard; }

void RunStaticInitialisers() {
  InitEffectOffsets();
  InitSongOffsets();
  InitKeyboardStatics();
  // The shut-down list's fatal link is built by its own module before main;
  // it depends on nothing built here.
  InitHeroineSlotCount();
}

void RunStaticFinalisers() { ReleaseKeyboardStatics(); }
