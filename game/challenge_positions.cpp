// The rules by which a run of challenges moves from position to position.
#include "game/challenge_sequence.h"
#include "game/player_records.h"

namespace {

bool Completed(const PlayerRecord& p, int32_t position) {
  return p.positionState[position] == kPositionCompleted;
}

}  // namespace

int32_t RunStartPosition(int32_t menuResult) {
  // A player who has started nothing yet (last position 255) begins at the
  // first challenge, not at the last one.
  if (menuResult == kNeverPlayed) return 0;
  return menuResult > kLastPosition ? kLastPosition : menuResult;
}

int32_t ChooseRunPosition(const PlayerRecord& player, int32_t position, bool firstSinceMenu, bool* found) {
  if (found != nullptr) *found = true;
  if (firstSinceMenu) return position;
  for (int32_t p = position; p <= kLastPosition; ++p) {
    if (!Completed(player, p)) return p;
  }
  for (int32_t p = 0; p < position && p <= kLastPosition; ++p) {
    if (!Completed(player, p)) return p;
  }
  if (found != nullptr) *found = false;
  return position;
}

void EnterPosition(PlayerRecord& player, int32_t position) {
  player.lastPosition = static_cast<uint8_t>(position);
  if (player.positionState[position] == kPositionNotReached) player.positionState[position] = kPositionReached;
}
