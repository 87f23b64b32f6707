// One challenge position from its title screen through its attempts and
// frame loop to its result, and the clean-up that ends it.
#pragma once
#include <cstdint>

// Plays the challenge at `position` (0 to 4): 0 won, 1 passed (F2 in play
// or at the bypass prompt), 7 left with Esc.
int32_t PlayChallenge(int32_t position);

// Which of the play flags that end a frame is taken, in the loop's order:
// won before passed before give-up.
enum class FrameEnding { kNone, kWon, kPassed, kGiveUp };
FrameEnding TakenEnding();

// F2 at an attempt start: locked below the challenge's bypass threshold,
// the bypass prompt at the threshold, open above it.
enum class BypassState { kLocked, kPrompt, kOpen };
BypassState BypassAt(int32_t attempts, int32_t threshold);

// Raises the tries of a position by one, never above 99.
void CountLostTry(int32_t position);

// The praise panel of a won challenge, drawn on the screen.
void ShowSuccessPanel();
