// The help and pause keys in play, with sound on: the song is paused and
// the page-flip slot suspended for as long as the page is up, and both are
// resumed before the frame goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "elements/characters/all_elements.h"
#include "engine/multi_actor.h"
#include "engine/page_flip.h"
#include "engine/request_flags.h"
#include "game/game_flow_services.h"
#include "game/play_challenge.h"
#include "game/play_state.h"
#include "game/player_records.h"
#include "game/screen_archive.h"
#include "tests/fixtures/screen_archive_builder.h"
#include "tests/game/flow_screens_support.h"

namespace {

using Op = pc::SoundKitFunctionTable;

constexpr int32_t kTypeClock = 5;

// What a timer callback saw on every tick while the challenge ran.
struct TickSample {
  bool flipRunning;
  Op lastSongOp;
};

device_test::FakeSoundKit* SampledKit = nullptr;
std::vector<TickSample>* Samples = nullptr;

bool IsSongOp(uint16_t op) {
  return op == uint16_t(Op::PlayMusic) || op == uint16_t(Op::PauseMusic) || op == uint16_t(Op::ResumeMusic) ||
         op == uint16_t(Op::StopMusic);
}

void SampleTick() {
  Op last = Op::GetVersion;
  for (const device_test::KitCall& call : SampledKit->calls) {
    if (IsSongOp(call.op)) last = Op(call.op);
  }
  Samples->push_back({TimerSlots[FlipTimerSlot].id != -1, last});
}

class FrameLoopRequestTest : public flow_screens::FlowScreenTest {
 protected:
  void SetUp() override {
    FlowScreenTest::SetUp();
    InstallGameFlowServices();
    RegisterAllElements();
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = ImageArchiveBuilder::FromAnimationTable().OpenStream();
    FlipTimerSlot = Timer::AddCallback(FlipPageCallback, 6);
    Timer::SuspendCallback(FlipTimerSlot);
    ASSERT_EQ(CreatePlayerFile(), 0);
    CurrentPlayer = FreshPlayerRecord();
    CurrentPlayerSlot = 0;
    PassRequest = GiveUpRequest = HelpRequest = PauseRequest = HintRequest = BypassLocked = 1;
    ScreenBuilder clock;
    clock.Object(kTypeClock, 150, 60, 4, {599, 22});
    ScreenDataFile = ScreenArchiveBuilder().Screen(49, clock).Screen(98, ScreenBuilder()).OpenStream();
    SampledKit = kit_.get();
    Samples = &samples_;
  }
  void TearDown() override {
    if (ScreenDataFile != nullptr) std::fclose(ScreenDataFile);
    ScreenDataFile = nullptr;
    SetGameServices(nullptr);
    SampledKit = nullptr;
    Samples = nullptr;
    FlowScreenTest::TearDown();
  }

  // Plays position 0 with the script, sampling every tick once play began.
  int32_t Play(const std::string& script) {
    std::string error;
    EXPECT_TRUE(pc::headless::LoadScript(script, &error)) << error;
    sampler_ = Timer::AddCallback(SampleTick, 1);
    const int32_t result = PlayChallenge(0);
    Timer::RemoveCallback(sampler_);
    return result;
  }

  // The song operations asked of the kit, in order, from the first song started on.
  std::vector<Op> SongOpsFromPlay() const {
    std::vector<Op> ops;
    for (const device_test::KitCall& call : kit_->calls) {
      if (!IsSongOp(call.op)) continue;
      if (ops.empty() && call.op != uint16_t(Op::PlayMusic)) continue;
      ops.push_back(Op(call.op));
    }
    return ops;
  }

  // Ticks on which the song was paused, and how many of them saw the flip slot running.
  void CountPaused(int* paused, int* pausedWithFlip) const {
    *paused = *pausedWithFlip = 0;
    for (const TickSample& s : samples_) {
      if (s.lastSongOp != Op::PauseMusic) continue;
      ++*paused;
      if (s.flipRunning) ++*pausedWithFlip;
    }
  }

  // True when some tick after the last paused one saw the song resumed with the flip slot running.
  bool PlayWentOnAfterwards() const {
    bool seenPause = false;
    for (const TickSample& s : samples_) {
      if (s.lastSongOp == Op::PauseMusic) seenPause = true;
      if (seenPause && s.lastSongOp == Op::ResumeMusic && s.flipRunning) return true;
    }
    return false;
  }

  static std::string StartKeys() {
    std::string s;
    for (int t = 50; t < 800; t += 50) s += std::to_string(t) + " press space\n";
    return s;
  }

  std::vector<TickSample> samples_;
  int32_t sampler_ = -1;
};

TEST_F(FrameLoopRequestTest, HelpPausesTheSongAndTheFlipSlotUntilItsKeyAndResumesBoth) {
  const int32_t result =
      Play(StartKeys() + "1500 down f1\n1530 up f1\n2400 press space\n3000 down esc\n3030 up esc\n");
  EXPECT_EQ(result, kChallengeLeft);
  EXPECT_EQ(HelpRequest, 1);
  EXPECT_EQ(SongOpsFromPlay(), (std::vector<Op>{Op::PlayMusic, Op::PauseMusic, Op::ResumeMusic, Op::StopMusic}));
  int paused = 0, pausedWithFlip = 0;
  CountPaused(&paused, &pausedWithFlip);
  EXPECT_GT(paused, 500) << "the help page waits for its key";
  EXPECT_EQ(pausedWithFlip, 0) << "no page copy while the help page is up";
  EXPECT_TRUE(PlayWentOnAfterwards());
}

TEST_F(FrameLoopRequestTest, PausePausesTheSongAndTheFlipSlotForAtLeastItsWaitAndResumesBoth) {
  const int32_t result = Play(StartKeys() + "1500 down p\n1530 up p\n1800 press space\n3000 down esc\n3030 up esc\n");
  EXPECT_EQ(result, kChallengeLeft);
  EXPECT_EQ(PauseRequest, 1);
  EXPECT_EQ(SongOpsFromPlay(), (std::vector<Op>{Op::PlayMusic, Op::PauseMusic, Op::ResumeMusic, Op::StopMusic}));
  int paused = 0, pausedWithFlip = 0;
  CountPaused(&paused, &pausedWithFlip);
  EXPECT_GE(paused, 169) << "an early key does not end the pause before its wait";
  EXPECT_EQ(pausedWithFlip, 0);
  EXPECT_TRUE(PlayWentOnAfterwards());
}

}  // namespace
