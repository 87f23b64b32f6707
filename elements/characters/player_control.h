// The player control: once a frame, before the scene update, the input
// devices are polled into the 13 logical inputs, and every actor whose
// current state accepts an input gets the state changes and messages that
// the held inputs mean to it.
#pragma once
#include <cstdint>

// What ProcessPlayerInput returns when the player pressed Esc: the play loop
// leaves the challenge for the menu.
constexpr int32_t kPlayerLeaves = 7;

// 1: the heroine stops walking in the frame in which no accepted direction
// is held; 0: she walks on. Every attempt starts with 1.
extern int32_t StopWalkOnRelease;

// Polls the devices and hands the inputs to the actors of CurrentMultiActor.
// Returns 0, or kPlayerLeaves (after the Esc key has been let go) when Esc
// is held; then no actor is touched in this frame.
int32_t ProcessPlayerInput();
