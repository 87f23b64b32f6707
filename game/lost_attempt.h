// The end of a lost attempt and, after every third loss, the interlude: a
// short scene of its own, built from the interlude screen, that plays for
// up to 144 frames or until any input.
#pragma once
#include <cstdint>

constexpr int32_t kInterludeFrames = 144;
constexpr int32_t kCatchEffect = 49;
constexpr int32_t kInterludeEffect = 8;

// Kind 0: a countdown ran out or the player gave up; kind 1: a creature
// reached the heroine (its catch rules have already let the meeting count).
// Returns 53 (MsgStop): the attempt is lost.
int32_t LoseAttempt(int32_t kind);

// True when a loss at this attempt count (before the loss) plays the interlude.
bool InterludeDue(int32_t attemptsBefore);

// Plays the interlude over the current challenge's scene and puts the
// challenge's scene, animation cache, sound table, heroine, goal-counter
// and creature-pool state back afterwards.
void PlayInterlude();
