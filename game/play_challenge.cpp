/*
 * Plays one challenge position. PlayChallenge shows the title screen, builds the screen's scene
 * and waits for a key. It then alternates SetUpAttempt and PlayAttempt until an attempt ends the
 * challenge, and finishes with CleanUp. The play flags are shared globals where 0 marks a raised
 * request and 1 a cleared one; they are set back to 1 when handled here or in CleanUp.
 */
#include "game/play_challenge.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "elements/characters/gunk.h"
#include "elements/characters/player_control.h"
#include "engine/alert.h"
#include "engine/animation.h"
#include "engine/collision_grid.h"
#include "engine/draw_primitives.h"
#include "engine/emessage.h"
#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mode13.h"
#include "engine/multi_actor.h"
#include "engine/page_flip.h"
#include "engine/request_flags.h"
#include "engine/sound_device.h"
#include "engine/timer.h"
#include "game/bypass_prompt.h"
#include "game/challenge_tables.h"
#include "game/help_pause.h"
#include "game/hints.h"
#include "game/lost_attempt.h"
#include "game/page_hand_over.h"
#include "game/play_state.h"
#include "game/player_records.h"
#include "game/screen_drawing.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "platform/machine.h"

namespace {

constexpr int32_t kTitlePicture = 35;
constexpr int32_t kSuccessPicture = 78;
constexpr int32_t kPatchX = 140;
constexpr int32_t kPatchY = 185;
constexpr int32_t kPatchWidth = 178;
constexpr int32_t kPatchHeight = 12;

// position is the 0-based slot and number the 1-based one shown to the player. record is the
// ChallengeOrder entry that the screen and hints are built from.
struct Challenge {
  int32_t position = 0;
  int32_t number = 1;
  int32_t record = 0;
  int32_t song = 0;
  const ChallengeRecord* row = nullptr;
};

void DrawTitleScreen(const Challenge& c) {
  const ChallengeRecord& r = *c.row;
  ClearPage(0);
  GunkVariant = r.creatureLook;
  ArmHints(c.record);
  DrawPicture(kTitlePicture, 0, 0, 320, 200);
  char line[80];
  std::snprintf(line, sizeof line, "CHALLENGE # %d", static_cast<int>(c.number));
  DrawShadowedText(line, CentredX(line), 20, 2);
  std::snprintf(line, sizeof line, "NAME: %.39s", r.title);
  DrawShadowedText(line, 8, 60, 2);
  DrawShadowedText("DIFFICULTY LEVEL: 1 2 3 4 5 6 7 8 9 10", 8, 90, 2);
  std::snprintf(line, sizeof line, "%d", static_cast<int>(r.difficulty));
  // Places the digit over its number on the scale: difficulty 3 draws at column 184.
  DrawShadowedText(line, 16 * r.difficulty + 136, 90, 2, 95);
  // An out-of-range goal shows goal text 0.
  const int32_t goal = r.goal >= 0 && r.goal < kGoalTextCount ? r.goal : 0;
  std::snprintf(line, sizeof line, "GOAL: %.39s", GoalTextTable[goal]);
  DrawShadowedText(line, 8, 120, 2);
}

void WaitForAnyInput() {
  LastScanCode = -1;
  while (PollAnyInput() != 7) pc::Idle();
}

void CleanUp() {
  PassRequest = 1;
  // PassRequest and BypassLocked go back to 1, so the next challenge starts with no pass raised
  // and the bypass locked.
  BypassLocked = 1;
  if (EngineSoundDevice != nullptr) {
    EngineSoundDevice->StopAllSounds();
    EngineSoundDevice->UnloadAllEffects();
    EngineSoundDevice->StopSong();
  }
  delete CurrentMultiActor;
  CurrentMultiActor = nullptr;
  ClearAnimationCache();
  FreeImages();
}

void LeaveToScreen() {
  Timer::SuspendCallback(FlipTimerSlot);
  SelectPage(0);
  FadeOut();
}

void ServeHelp(const Challenge& c) {
  if (EngineSoundDevice != nullptr) EngineSoundDevice->PauseSong();
  HelpRequest = 1;
  Timer::SuspendCallback(FlipTimerSlot);
  ShowHelpScreen();
  RedrawStatusBar(c.number, 1);
  DrawHintMarker();
  Timer::ResumeCallback(FlipTimerSlot);
  if (EngineSoundDevice != nullptr) EngineSoundDevice->ResumeSong();
}

void ServePause() {
  if (EngineSoundDevice != nullptr) EngineSoundDevice->PauseSong();
  PauseRequest = 1;
  Timer::SuspendCallback(FlipTimerSlot);
  ShowPauseScreen();
  Timer::ResumeCallback(FlipTimerSlot);
  if (EngineSoundDevice != nullptr) EngineSoundDevice->ResumeSong();
}

void ServeHint(const Challenge& c) {
  if (EngineSoundDevice != nullptr) EngineSoundDevice->PauseSong();
  HintRequest = 1;
  Timer::SuspendCallback(FlipTimerSlot);
  ShowHintScreen(c.record, c.number);
  Timer::ResumeCallback(FlipTimerSlot);
  if (EngineSoundDevice != nullptr) EngineSoundDevice->ResumeSong();
}

enum class AttemptEnd { kLost, kChallengeOver };

// Sets one attempt up; false when the bypass prompt passed the challenge.
bool SetUpAttempt(const Challenge& c) {
  ChallengeRunning = 1;
  GiveUpRequest = 1;
  // With threshold 5, 4 attempts keep it locked, 5 ask, and 6 or more unlock it without asking. A
  // 0 from AskBypass passes the challenge.
  const BypassState bypass = BypassAt(AttemptCount, c.row->bypassThreshold);
  if (bypass != BypassState::kLocked) {
    BypassLocked = 0;
    if (bypass == BypassState::kPrompt && AskBypass() == 0) return false;
  }
  if (EngineSoundDevice != nullptr) EngineSoundDevice->PlaySong(c.song);
  SelectPage(1);
  DrawingPage = 1;
  ResetScreenActors(CurrentMultiActor, c.record);
  RedrawStatusBar(c.number, 1);
  DrawHintMarker();
  SelectPage(1);
  CurrentMultiActor->Draw();
  CopyPage1ToScreenLow();
  FadeIn();
  DisplayPage = 1;
  DrawingPage = 1;
  // Page 0 starts ready and shown, and the two back pages ready but not shown. The flip callback
  // starts from this once resumed.
  PageFlags[0] = {1, 1};
  PageFlags[1] = {1, 0};
  PageFlags[2] = {1, 0};
  Timer::ResumeCallback(FlipTimerSlot);
  return true;
}

// The frame loop of one attempt; `result` is set when the challenge ends.
AttemptEnd PlayAttempt(const Challenge& c, int32_t& result) {
  for (;;) {
    SelectPage(DrawingPage);
    // Input is read before the update, so leaving with kChallengeLeft skips the rest of the frame.
    if (ProcessPlayerInput() == kChallengeLeft) {
      LeaveToScreen();
      result = kChallengeLeft;
      return AttemptEnd::kChallengeOver;
    }
    // The grid is emptied each frame before Update. A MsgStop from Update or from SendTouches ends
    // the attempt as lost.
    CollisionGrid::Reset();
    bool lost = CurrentMultiActor->Update() == MsgStop;
    if (!lost) lost = CollisionGrid::SendTouches() == MsgStop;
    if (lost) {
      CountLostTry(c.position);
      return AttemptEnd::kLost;
    }
    switch (TakenEnding()) {
      case FrameEnding::kWon:
        ShowSuccessPanel();
        result = kChallengeWon;
        return AttemptEnd::kChallengeOver;
      case FrameEnding::kPassed:
        LeaveToScreen();
        result = kChallengePassed;
        ChallengeRunning = 1;
        return AttemptEnd::kChallengeOver;
      case FrameEnding::kGiveUp:
        // Give-up counts the try and calls LoseAttempt(0) itself. The flag is re-armed so the next
        // attempt does not end at once.
        if (EngineSoundDevice != nullptr) EngineSoundDevice->StopSong();
        GiveUpRequest = 1;
        CountLostTry(c.position);
        LoseAttempt(0);
        return AttemptEnd::kLost;
      case FrameEnding::kNone:
        break;
    }
    // Requests are served after the frame's update and before its draw, each with the flip
    // callback suspended and the song paused.
    if (HelpRequest == 0) ServeHelp(c);
    if (PauseRequest == 0) ServePause();
    if (HintRequest == 0) ServeHint(c);
    CurrentMultiActor->Draw();
    HandOverDrawnPage();
  }
}

}  // namespace

void ShowSuccessPanel() {
  Timer::SuspendCallback(FlipTimerSlot);
  SelectPage(0);
  const char* word = NextPraiseWord();
  DrawPicture(kSuccessPicture, 87, 80, 146, 34);
  DrawShadowedText(word, CentredX(word), 93, 2);
  Timer::Wait(280);
  FadeOut();
  // Re-arms ChallengeRunning, whose 0 made TakenEnding report the win.
  ChallengeRunning = 1;
}

int32_t PlayChallenge(int32_t position) {
  Challenge c;
  c.position = position;
  c.number = position + 1;
  // An out-of-range position falls back to ChallengeOrder[0].
  c.record = ChallengeOrder[position >= 0 && position < kChallengeRecordCount ? position : 0];
  c.row = &ChallengeAt(position);
  int32_t result = kChallengeWon;

  DrawTitleScreen(c);
  // Holds the 178 by 12 strip under the loading text. It is put back after the scene is built, so
  // the begin prompt is drawn on the restored strip.
  uint8_t* patch = new uint8_t[kPatchWidth * kPatchHeight];
  SaveRectAt(patch, kPatchX, kPatchY, kPatchWidth, kPatchHeight);
  DrawShadowedText("ONE MOMENT PLEASE...", kPatchX, kPatchY, 2);
  FadeIn();
  ReleaseImage(kTitlePicture);

  MakeScreenScene(c.record);

  BlitOpaqueAt(patch, kPatchX, kPatchY, kPatchWidth, kPatchHeight);
  DrawShadowedText("<ANY KEY TO BEGIN>", kPatchX, kPatchY, 2);
  delete[] patch;

  WaitForAnyInput();
  if (EngineAlert != nullptr) EngineAlert->CloseAll();
  FadeOut();
  c.song = c.row->song & 0xFF;
  // The stored tries become AttemptCount, clamped to 0..kMaxTries, so tries counted earlier keep
  // counting toward the bypass threshold and the interlude.
  AttemptCount = CurrentPlayer.positionTries[position >= 0 && position < kPositionEntries ? position : 0];
  if (AttemptCount < 0) AttemptCount = 0;
  if (AttemptCount > kMaxTries) AttemptCount = kMaxTries;
  WritePlayerRecord(CurrentPlayerSlot, &CurrentPlayer);

  for (;;) {
    if (!SetUpAttempt(c)) {
      result = kChallengePassed;
      break;
    }
    if (PlayAttempt(c, result) == AttemptEnd::kChallengeOver) break;
  }
  CleanUp();
  return result;
}
