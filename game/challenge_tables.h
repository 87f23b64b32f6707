// The built-in challenge tables: the challenge descriptions, which record a
// challenge position plays, the goal sentences and the success panel's
// words. Nothing writes them at run time.
#pragma once
#include <cstdint>

constexpr int32_t kChallengeRecordCount = 150;
constexpr int32_t kGoalTextCount = 10;
constexpr int32_t kPraiseWordCount = 25;
// Challenge positions of a game: 0 to 4, shown as 1 to 5.
constexpr int32_t ChallengesPerGame = 5;

struct ChallengeRecord {
  char title[40];           // zero-terminated, at most 29 characters of text
  int32_t difficulty;       // 1 to 10
  int32_t goal;             // index into GoalTextTable
  int32_t bypassThreshold;  // AttemptCount from which F2 passes the challenge
  int32_t hintCount;        // 0 to 3
  int32_t hintThreshold[3];
  int32_t creatureLook;     // copied into GunkVariant
  int32_t song;             // low byte: the song of every attempt
};

extern const ChallengeRecord ChallengeTable[kChallengeRecordCount];
// Challenge position -> challenge record index (also the screen number).
extern const int32_t ChallengeOrder[kChallengeRecordCount];
extern const char GoalTextTable[kGoalTextCount][40];
extern const char PraiseTable[kPraiseWordCount][20];

// The praise word shown last; 0 at program start and never reset.
extern int32_t PraiseIndex;

// Advances PraiseIndex (25 wraps to 0) and returns the word it then names.
const char* NextPraiseWord();

// The record a challenge position plays (position taken within 0..149).
const ChallengeRecord& ChallengeAt(int32_t position);
