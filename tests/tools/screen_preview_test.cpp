// The data tool's screen preview against the game's own first picture of
// each played challenge's first attempt: the challenge played in-process on
// the built data set, its first picture taken as the game's screenshots
// take it, and the two compared pixel for pixel in RGB but for the looks
// the attempt leaves to chance.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine_start.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/pud_archive.h"
#include "engine/request_flags.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "game/challenge_tables.h"
#include "game/element_type_table.h"
#include "game/game_flow_services.h"
#include "game/play_challenge.h"
#include "game/play_state.h"
#include "game/player_records.h"
#include "game/screen_archive.h"
#include "platform/headless/script.h"
#include "platform/render.h"
#include "tests/engine/device_test_support.h"
#include "tools/bounded_input.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/screen_preview.h"
#include "tools/screen_source.h"

namespace {

const std::string kGame = std::string(KDZ_BINARY_DIR) + "/game";
constexpr const char* kFirstPicture = "first_picture.png";
constexpr int kBarRows = 20;
constexpr int kPreviewScale = 2;

bool Shot = false;

// The attempt's set-up has drawn its first picture, faded it in and had it
// presented; the frame loop's first update waits on its page for this
// flip. The screenshot is taken just before, then Esc, held over two
// frames, leaves the challenge.
void ShootThenFlip() {
  if (!Shot) {
    Shot = true;
    pc::headless::SaveScreenshot(kFirstPicture);
    const uint64_t now = pc::Now();
    pc::headless::KeyByteAt(now + pc::headless::TickTime(1), 0x01);
    pc::headless::KeyByteAt(now + pc::headless::TickTime(14), 0x81);
  }
  FlipPageCallback();
}

bool ReadPng(const std::string& path, pc::RgbImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return true;
  png_image_free(&image);
  return false;
}

struct Box {
  int x0, y0, x1, y1;  // screen pixels; x1 and y1 just outside
  bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Where the first picture shows a frame the game picked at random: both
// portals of a pair, heroine and creature pads, a free-standing field's
// switch-on and a laser source's spark. The preview shows frame 0 there.
std::vector<Box> ChanceBoxes(int32_t screen) {
  kdzdata::Bytes archive;
  std::string why;
  EXPECT_TRUE(kdzdata::ReadInputFile(kGame + "/scrndata.pud", kdzdata::InputKind::ScreenArchive, archive, why)) << why;
  auto directory = kdzdata::ReadPudDirectory(archive, 0, &why);
  if (!directory || size_t(screen) >= directory->size()) {
    ADD_FAILURE() << "no screen " << screen << " in the archive " << why;
    return {};
  }
  auto block = kdzdata::DecodeScreenBlock(kdzdata::PudItemBytes(archive, (*directory)[size_t(screen)]), screen, &why);
  if (!block) {
    ADD_FAILURE() << why;
    return {};
  }
  std::vector<Box> boxes;
  auto box = [&](int id, int x, int y) {
    const kdzdata::AnimShape& a = kdzdata::AnimationShape(id);
    boxes.push_back({x, y + kBarRows, x + a.width, y + kBarRows + a.height});
  };
  for (const kdzdata::ScreenSourceRecord& r : block->records) {
    if (!r.object) continue;
    const std::vector<int32_t>& p = r.params;
    switch (r.id) {
      case kTypePortal:
        box(p.at(4) == 2 ? 245 : 247, r.x, r.y);
        box(p.at(4) == 2 ? 245 : 247, p.at(0), p.at(1));
        break;
      case kTypePelaPad:
        box(203, r.x, r.y);
        box(203, p.at(0), p.at(1));
        break;
      case kTypeFinPad: box(203, r.x, r.y); break;
      case kTypeGnkTPad:
        box(218, r.x, r.y);
        box(218, p.at(0), p.at(1));
        break;
      case kTypeFfVert: box((p.at(0) & 0xFF) == 1 ? 75 : 73, r.x, r.y); break;
      case kTypeEngyLzr: box(124, p.at(2), p.at(3) - 9); break;
      default: break;
    }
  }
  return boxes;
}

class ScreenPreviewTest : public device_test::MachineInTempDir, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    RunStaticInitialisers();
    InstallGameFlowServices();
    kdzdata::PrepareElementTypes();
    StartEngine();
    EnterGraphicsMode();
    Shot = false;
    FlipTimerSlot = Timer::AddCallback(ShootThenFlip, 6);
    Timer::SuspendCallback(FlipTimerSlot);
    ImageArchiveFile = std::fopen((kGame + "/image.pud").c_str(), "rb");
    ScreenDataFile = std::fopen((kGame + "/scrndata.pud").c_str(), "rb");
    ASSERT_NE(ImageArchiveFile, nullptr);
    ASSERT_NE(ScreenDataFile, nullptr);
    ASSERT_EQ(CreatePlayerFile(), 0);
    CurrentPlayer = FreshPlayerRecord();
    CurrentPlayerSlot = 0;
    PassRequest = GiveUpRequest = HelpRequest = PauseRequest = HintRequest = BypassLocked = 1;
  }
  void TearDown() override {
    for (FILE** archive : {&ImageArchiveFile, &ScreenDataFile}) {
      if (*archive != nullptr) std::fclose(*archive);
      *archive = nullptr;
    }
    StopEngine();
    SetGameServices(nullptr);
    RunStaticFinalisers();
    MachineInTempDir::TearDown();
  }
};

TEST_P(ScreenPreviewTest, DrawsTheFirstPictureOfTheFirstAttempt) {
  const int32_t position = GetParam();
  const int32_t screen = ChallengeOrder[position];
  std::string script;  // a space ends the title's wait
  for (int tick = 50; tick < 2000; tick += 50) script += std::to_string(tick) + " press space\n";
  std::string why;
  ASSERT_TRUE(pc::headless::LoadScript(script, &why)) << why;
  EXPECT_EQ(PlayChallenge(position), kChallengeLeft);
  pc::RgbImage game, preview;
  ASSERT_TRUE(ReadPng(kFirstPicture, game)) << "no screenshot of the first picture";
  ASSERT_EQ(game.width, 320);
  ASSERT_EQ(game.height, 200);

  ASSERT_TRUE(kdzdata::WriteScreenPreview(kGame, screen, "preview.png", why)) << why;
  ASSERT_TRUE(ReadPng("preview.png", preview));
  ASSERT_EQ(preview.width, 320 * kPreviewScale);
  ASSERT_EQ(preview.height, 200 * kPreviewScale);

  const std::vector<Box> chance = ChanceBoxes(screen);
  int differing = 0;
  std::string first;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      bool masked = false;
      for (const Box& b : chance) masked = masked || b.Holds(x, y);
      if (masked) continue;
      const uint8_t* shown = &game.rgb[size_t(y * 320 + x) * 3];
      bool same = true;
      for (int j = 0; j < kPreviewScale; ++j)
        for (int i = 0; i < kPreviewScale; ++i) {
          const size_t at = size_t((y * kPreviewScale + j) * preview.width + x * kPreviewScale + i) * 3;
          for (int c = 0; c < 3; ++c) same = same && preview.rgb[at + size_t(c)] == shown[c];
        }
      if (!same && differing++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  EXPECT_EQ(differing, 0) << "screen " << screen << ": the first differing pixel is at " << first;
}

INSTANTIATE_TEST_SUITE_P(PlayedChallenges, ScreenPreviewTest, ::testing::Range(int32_t{0}, ChallengesPerGame));

}  // namespace
