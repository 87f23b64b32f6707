// The objects that live for the whole run, built by one explicit sequence
// before anything else of the game runs and destroyed, last built first,
// when the program ends.
#pragma once

class KeyBoardInput;
class KeyboardHook;

// The keyboard hook (interrupt 9 taken over) and then the keyboard device.
void InitKeyboardStatics();
// The keyboard device and then the hook (interrupt 9 given back).
void ReleaseKeyboardStatics();

// The keyboard device built by InitKeyboardStatics, or null.
KeyBoardInput* StaticKeyboardInput();

// The game's start-up sequence, in this order: the effect and song offset
// tables, the keyboard statics, the heroine's extra object slots. The
// machine must be running. The game's main calls it first.
void RunStaticInitialisers();
// Destroys what RunStaticInitialisers built, last built first.
void RunStaticFinalisers();
