// The game flow's play words: the won flag of the challenge in play, the
// goal counter's slot, the creature pool's slots and the attempts on the
// current challenge.
#pragma once
#include <cstdint>

// 1 while the challenge is played; 0 once it is won.
extern int32_t ChallengeRunning;
// The object slot of the screen's goal counter, -1 when it has none.
extern int32_t GoalCounterSlot;
// The first and last slot of the screen's creature pool, both -1 when the
// screen has none.
extern int32_t GunkPoolFirst;
extern int32_t GunkPoolLast;
// Attempts on the current challenge, 0 to 99 (shown on the status bar).
extern int32_t AttemptCount;

// Results of one challenge.
constexpr int32_t kChallengeWon = 0;
constexpr int32_t kChallengePassed = 1;
constexpr int32_t kChallengeLeft = 7;
