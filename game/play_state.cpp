#include "game/play_state.h"

#include "elements/characters/gunk.h"

int32_t ChallengeRunning = 1;
int32_t GoalCounterSlot = -1;
int32_t GunkPoolFirst = -1;
int32_t GunkPoolLast = -1;
int32_t AttemptCount = 0;
// Set from the challenge record before its screen is built.
int32_t GunkVariant = 0;
