// One challenge played in-process on the virtual clock with scripted keys:
// its results, what the clean-up leaves, the give-up key's counted try,
// the bypass page and a help request raised before play.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "elements/characters/all_elements.h"
#include "engine/animation.h"
#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/mode13.h"
#include "engine/multi_actor.h"
#include "engine/page_flip.h"
#include "engine/pud_archive.h"
#include "engine/request_flags.h"
#include "engine/sound_device.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "game/challenge_tables.h"
#include "game/game_flow_services.h"
#include "game/play_challenge.h"
#include "game/play_state.h"
#include "game/player_records.h"
#include "game/screen_archive.h"
#include "platform/headless/script.h"
#include "tests/engine/device_test_support.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_archive_builder.h"

namespace {

// This is the object type that Screens places as the survival clock.
constexpr int32_t kTypeClock = 5;

class PlayChallengeTest : public device_test::MachineInTempDir {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    // The static initialisers, game services, element registry and engine are started in that
    // order, before graphics mode.
    RunStaticInitialisers();
    InstallGameFlowServices();
    RegisterAllElements();
    StartEngine();
    EnterGraphicsMode();
    // The page-flip callback is registered and suspended at once. ExpectCleanedUp checks that play
    // leaves it suspended again, with id -1.
    FlipTimerSlot = Timer::AddCallback(FlipPageCallback, 6);
    Timer::SuspendCallback(FlipTimerSlot);
    ImageArchiveFile = ImageArchiveBuilder::FromAnimationTable().OpenStream();
    ASSERT_EQ(CreatePlayerFile(), 0);
    CurrentPlayer = FreshPlayerRecord();
    CurrentPlayerSlot = 0;
    // A flag at 1 is idle, and a test sets one to 0 to raise it. After play, PassRequest and
    // BypassLocked must be back at 1.
    PassRequest = GiveUpRequest = HelpRequest = PauseRequest = HintRequest = BypassLocked = 1;
  }
  void TearDown() override {
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    // ScreenDataFile stays null when a test never calls Screens.
    if (ScreenDataFile != nullptr) std::fclose(ScreenDataFile);
    ScreenDataFile = nullptr;
    StopEngine();
    // Game services are cleared before the static finalisers run.
    SetGameServices(nullptr);
    RunStaticFinalisers();
    MachineInTempDir::TearDown();
  }
  // Screen 49 (position 0) a survival clock of `seconds`; the interlude empty.
  void Screens(int32_t seconds) {
    ScreenBuilder clock;
    clock.Object(kTypeClock, 150, 60, 4, {seconds, 22});
    // The archive stays open in ScreenDataFile until TearDown closes it.
    ScreenDataFile = ScreenArchiveBuilder().Screen(49, clock).Screen(98, ScreenBuilder()).OpenStream();
  }
  static void Script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(pc::headless::LoadScript(text, &error)) << error;
  }
  // Spaces every 50 ticks from `from` to `to`: one of them ends the title's wait.
  static std::string Spaces(int from, int to) {
    std::string s;
    // Spaces(50, 800) gives 15 presses, at ticks 50, 100 and so on up to 750.
    for (int t = from; t < to; t += 50) s += std::to_string(t) + " press space\n";
    return s;
  }
  static void ExpectCleanedUp() {
    EXPECT_EQ(CurrentMultiActor, nullptr);
    // An ASSERT stops at the first animation or picture still cached, and prints its index.
    for (int32_t id = 0; id < kAnimationIdCount; ++id) ASSERT_EQ(AnimationCache.firstAnimation[id], nullptr);
    for (int32_t n = 0; n < kImageCacheSize; ++n) ASSERT_EQ(ImageCache[n], nullptr) << n;
    EXPECT_EQ(TimerSlots[FlipTimerSlot].id, -1) << "the flip slot is suspended";
    EXPECT_EQ(PassRequest, 1);
    EXPECT_EQ(BypassLocked, 1);
    EXPECT_EQ(CurrentPage, 0);
  }
};

TEST_F(PlayChallengeTest, TheClockRunningOutWinsWithTheNextPraiseWord) {
  Screens(1);
  Script(Spaces(50, 800));
  // PraiseIndex is global, so it is reset to 0 at the end for the tests that follow.
  PraiseIndex = 3;
  EXPECT_EQ(PlayChallenge(0), kChallengeWon);
  EXPECT_EQ(PraiseIndex, 4);
  EXPECT_EQ(ChallengeRunning, 1);
  ExpectCleanedUp();
  PraiseIndex = 0;
}

TEST_F(PlayChallengeTest, EscLeavesWithSevenAndCountsNoTry) {
  Screens(599);
  // Esc comes at 1500, well after the last title press at 750, so it lands in play.
  Script(Spaces(50, 800) + "1500 down esc\n1530 up esc\n");
  EXPECT_EQ(PlayChallenge(0), kChallengeLeft);
  EXPECT_EQ(CurrentPlayer.positionTries[0], 0);
  ExpectCleanedUp();
}

TEST_F(PlayChallengeTest, TheGiveUpKeyCountsATryAndPlaysTheInterludeBeforeTheNextAttempt) {
  Screens(599);
  // The give-up key at 1500 counts one try. Esc at 5000 falls after the interlude and ends the
  // next attempt.
  Script(Spaces(50, 800) + "1500 down b\n1530 up b\n5000 down esc\n5030 up esc\n");
  EXPECT_EQ(PlayChallenge(0), kChallengeLeft);
  EXPECT_EQ(CurrentPlayer.positionTries[0], 1);
  EXPECT_EQ(AttemptCount, 1);
  PlayerRecord stored;
  ASSERT_EQ(ReadPlayerRecord(0, &stored), 0);
  EXPECT_EQ(stored.positionTries[0], 1) << "the try is written at once";
  ExpectCleanedUp();
}

TEST_F(PlayChallengeTest, F2OnTheBypassPagePassesWithoutPlaying) {
  Screens(1);
  // Tries equal to the threshold bring up the bypass page. F2 is pressed every 50 ticks from 50 to
  // 1450.
  CurrentPlayer.positionTries[0] = ChallengeAt(0).bypassThreshold;
  std::string keys;
  for (int t = 50; t < 1500; t += 50) keys += std::to_string(t) + " press f2\n";
  Script(keys);
  EXPECT_EQ(PlayChallenge(0), kChallengePassed);
  EXPECT_EQ(AttemptCount, ChallengeAt(0).bypassThreshold);
  // The page stays up with its palette: passing in play would have faded out.
  pc::Out(0x3C7, 108);
  uint8_t rgb[3];
  for (uint8_t& c : rgb) c = pc::In(0x3C9);
  EXPECT_NE(rgb[0] + rgb[1] + rgb[2], 0);
  ExpectCleanedUp();
}

TEST_F(PlayChallengeTest, AHelpRequestRaisedBeforePlayIsServedInTheFirstFrame) {
  Screens(599);
  // Help is raised before play. After leaving, the flag is back at 1, which shows it was served.
  HelpRequest = 0;
  Script(Spaces(50, 800) + "1500 press space\n1600 press space\n2500 down esc\n2530 up esc\n");
  EXPECT_EQ(PlayChallenge(0), kChallengeLeft);
  EXPECT_EQ(HelpRequest, 1);
  ExpectCleanedUp();
}

TEST_F(PlayChallengeTest, APassInTheSameFrameAsAHelpRequestEndsTheFrameBeforeHelpIsServed) {
  Screens(599);
  // One try above the threshold makes F2 live in play without the bypass page.
  CurrentPlayer.positionTries[0] = ChallengeAt(0).bypassThreshold + 1;  // F2 live, no prompt
  // F1 and F2 go down and up at the same ticks, so both requests fall in one frame.
  Script(Spaces(50, 800) + "1500 down f1\n1500 down f2\n1530 up f1\n1530 up f2\n2500 press space\n");
  EXPECT_EQ(PlayChallenge(0), kChallengePassed);
  EXPECT_EQ(HelpRequest, 0) << "left raised for the first frame of the next challenge";
  EXPECT_EQ(CurrentPlayer.positionTries[0], ChallengeAt(0).bypassThreshold + 1);
  ExpectCleanedUp();
  // The flag is reset to idle so that later tests start without a pending help request.
  HelpRequest = 1;
}

}  // namespace
