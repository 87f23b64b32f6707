// The small rules of a challenge in play: the bypass key's state at an
// attempt start, the play flag that ends a frame, and the tries cap.
#include "engine/request_flags.h"
#include "game/play_challenge.h"
#include "game/play_state.h"
#include "game/player_records.h"

BypassState BypassAt(int32_t attempts, int32_t threshold) {
  if (attempts < threshold) return BypassState::kLocked;
  return attempts == threshold ? BypassState::kPrompt : BypassState::kOpen;
}

FrameEnding TakenEnding() {
  if (ChallengeRunning == 0) return FrameEnding::kWon;
  if (PassRequest == 0) return FrameEnding::kPassed;
  if (GiveUpRequest == 0) return FrameEnding::kGiveUp;
  return FrameEnding::kNone;
}

void CountLostTry(int32_t position) {
  if (position < 0 || position >= kPositionEntries) return;
  int32_t& tries = CurrentPlayer.positionTries[position];
  if (tries < kMaxTries) tries = tries < 0 ? 1 : tries + 1;
  WritePlayerRecord(CurrentPlayerSlot, &CurrentPlayer);
}
