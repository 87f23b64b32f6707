#include "game/play_state.h"

int32_t ChallengeRunning = 1;
int32_t GoalCounterSlot = -1;
int32_t AttemptCount = 0;
