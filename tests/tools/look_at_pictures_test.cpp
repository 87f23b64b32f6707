// The data tool's pictures for looking at a data set (screen previews and
// frame sheets) made from damaged archives: refused or drawn, never beyond
// what they hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "tools/data_set_builder.h"
#include "tools/frame_file.h"
#include "tools/game_tables.h"
#include "tests/fixtures/screen_archive_builder.h"

namespace fs = std::filesystem;
using namespace kdzdata;

namespace {

class LookAtPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("kdz_look_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LookAtPicturesTest, ScreenPreviewLeavesOutRecordsOutsideTheScreenRange) {
  PrepareElementTypes();
  fs::copy_file(fs::path(KDZ_BINARY_DIR) / "game" / "image.pud", dir_ / "image.pud");
  // Near the limits of an int, the drawing's sums would overflow.
  ScreenBuilder screen;
  screen.Scenery(INT_MAX - 1, 10, 46, 0, 3)
      .Scenery(10, INT_MAX - 5, 46, 0, 3)
      .Object(30, INT_MIN + 1, 10, 5, {0, 0, 0, 0, 0})
      // Places among the words: a second portal, a recharger, a second pad.
      .Object(41, 60, 100, 3, {INT_MAX - 3, 60, 1, 2, 1})
      .Object(10, 100, 136, 3, {5, 26, 200, INT_MIN})
      .Object(31, 100, 150, 2, {200, INT_MIN + 2})
      .Object(48, 90, 140, 4, {220, 143, INT_MAX, 143, 260, 143})
      .Scenery(100, 100, 46, 0, 3);
  ScreenArchiveBuilder archive;
  for (int32_t n = 0; n < 49; ++n) archive.Screen(n, ScreenBuilder());
  archive.Screen(49, screen);
  ASSERT_TRUE(archive.WriteTo((dir_ / "scrndata.pud").string()));
  std::string why;
  EXPECT_TRUE(WriteScreenPreview(dir_.string(), 49, (dir_ / "preview.png").string(), why)) << why;
  EXPECT_GT(fs::file_size(dir_ / "preview.png"), 0u);
}

TEST_F(LookAtPicturesTest, FrameSheetRefusesFramesLargerThanTheScreen) {
  // Two frames of 65,535 x 1 and 1 x 65,535 pixels would ask for a sheet of
  // gigabytes.
  std::vector<IntroFrame> frames(2);
  frames[0] = {0, 0, 65535, 1, Bytes(65535, 7)};
  frames[1] = {0, 0, 1, 65535, Bytes(65535, 7)};
  ASSERT_TRUE(ReplaceWholeFile((dir_ / "huge.pud").string(), PackFrameFile(frames)));
  std::string why;
  EXPECT_FALSE(WriteFrameFileSheet((dir_ / "huge.pud").string(), (dir_ / "huge.png").string(), why));
  EXPECT_NE(why.find("larger than the 320x200 screen"), std::string::npos) << why;
  // A frame the size of the screen is drawn.
  frames = {{0, 10, 320, 200, Bytes(64000, 7)}};
  ASSERT_TRUE(ReplaceWholeFile((dir_ / "full.pud").string(), PackFrameFile(frames)));
  EXPECT_TRUE(WriteFrameFileSheet((dir_ / "full.pud").string(), (dir_ / "full.png").string(), why)) << why;
}

}  // namespace
