// The picture cache over the picture archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/image_cache.h"
#include "engine/pud_archive.h"
#include "scene_test_support.h"

namespace {

using scene_test::RawArchive;

// An archive item: a 7-byte header filled with 0x11, then the pixel bytes in one colour, so
// Picture(320 * 20, 5) is 6,407 bytes long.
std::vector<uint8_t> Picture(int32_t pixels, uint8_t colour) {
  std::vector<uint8_t> item(7 + static_cast<size_t>(pixels), colour);
  std::fill(item.begin(), item.begin() + 7, uint8_t{0x11});
  return item;
}

class ImageCacheTest : public ::testing::Test {
 protected:
  // Freeing the cache and installing the recording services before each test makes every LoadImage
  // start uncached and captures its alerts.
  void SetUp() override {
    FreeImages();
    SetGameServices(&services);
  }
  void TearDown() override {
    FreeImages();
    if (ImageArchiveFile != nullptr) std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    SetGameServices(nullptr);
  }
  scene_test::RecordingServices services;
};

TEST_F(ImageCacheTest, LoadsTheWholeItemOnce) {
  RawArchive archive;
  archive.Put(36, 0x300, Picture(320 * 20, 5));
  ImageArchiveFile = archive.Open();
  LoadImage(36);
  ASSERT_NE(ImageCache[36], nullptr);
  EXPECT_EQ(ImageCacheLength[36], 7 + 6400);
  EXPECT_EQ(ImageCache[36][0], 0x11);
  EXPECT_EQ(ImageCache[36][7 + 6399], 5);
  // Cached: nothing is read, even with the stream moved elsewhere or gone.
  uint8_t* before = ImageCache[36];
  // Moving the stream shows that a cached load neither seeks nor reads: ftell stays at 3.
  std::fseek(ImageArchiveFile, 3, SEEK_SET);
  LoadImage(36);
  EXPECT_EQ(ImageCache[36], before);
  EXPECT_EQ(std::ftell(ImageArchiveFile), 3);
  EXPECT_TRUE(services.alerts.empty());
}

TEST_F(ImageCacheTest, EveryLoadSeeksToItsOwnEntry) {
  RawArchive archive;
  archive.Put(109, 0x1000, Picture(7 * 13, 1));
  archive.Put(110, 0x900, Picture(7 * 13, 2));
  archive.Put(5, 0x20000, Picture(70000, 3));  // length above 65,535, offset above 65,535
  ImageArchiveFile = archive.Open();
  LoadImage(110);
  LoadImage(5);
  LoadImage(109);
  EXPECT_EQ(ImageCache[109][7], 1);
  EXPECT_EQ(ImageCache[110][7], 2);
  // 70,000 pixels plus the 7-byte header give a cached length of 70,007.
  EXPECT_EQ(ImageCacheLength[5], 70007);
  EXPECT_EQ(ImageCache[5][70006], 3);
}

TEST_F(ImageCacheTest, ReleasedOrFreedPicturesAreReadAgain) {
  RawArchive archive;
  archive.Put(1, 100, Picture(4, 7));
  archive.Put(2, 200, Picture(4, 8));
  ImageArchiveFile = archive.Open();
  LoadImage(1);
  LoadImage(2);
  ReleaseImage(1);
  EXPECT_EQ(ImageCache[1], nullptr);
  EXPECT_NE(ImageCache[2], nullptr);
  // With the stream at the end, a correct reload shows that LoadImage seeks to the entry's own
  // offset rather than reading from where the stream stands.
  std::fseek(ImageArchiveFile, 0, SEEK_END);
  LoadImage(1);
  ASSERT_NE(ImageCache[1], nullptr);
  EXPECT_EQ(ImageCache[1][7], 7);
  FreeImages();
  for (int32_t n = 0; n < kImageCacheSize; ++n) ASSERT_EQ(ImageCache[n], nullptr);
  LoadImage(2);
  EXPECT_EQ(ImageCache[2][10], 8);
}

TEST_F(ImageCacheTest, ShortReadAlertsOnceAndKeepsThePartlyFilledPicture) {
  RawArchive archive;
  archive.Put(3, 100, Picture(10, 9), 7 + 500);  // the file holds 17 of 507 bytes
  ImageArchiveFile = archive.Open();
  LoadImage(3);
  ASSERT_NE(ImageCache[3], nullptr);
  EXPECT_EQ(ImageCacheLength[3], 507);
  EXPECT_EQ(ImageCache[3][16], 9);
  EXPECT_EQ(ImageCache[3][17], 0);   // the part not read is zero
  EXPECT_EQ(ImageCache[3][506], 0);
  // A short read raises three boxes: two kept open at (10, 40), then "<ANY INPUT>" at x 200, which
  // is not kept open.
  ASSERT_EQ(services.alerts.size(), 3u);
  EXPECT_EQ(services.alerts[0].text, "Error in IPP RAM Copy");
  EXPECT_EQ(services.alerts[0].x, 10);
  EXPECT_EQ(services.alerts[0].y, 40);
  EXPECT_EQ(services.alerts[0].keepOpen, 1);
  EXPECT_EQ(services.alerts[1].text, "You should SAVE & EXIT");
  EXPECT_EQ(services.alerts[2].text, "<ANY INPUT>");
  EXPECT_EQ(services.alerts[2].x, 200);
  EXPECT_EQ(services.alerts[2].keepOpen, 0);
  LoadImage(3);  // stays cached: no second alert
  EXPECT_EQ(services.alerts.size(), 3u);
}

TEST_F(ImageCacheTest, EntryBeyondTheDirectoryIsAShortRead) {
  RawArchive archive;
  archive.Put(0, 16, Picture(1, 1));
  ImageArchiveFile = archive.Open();
  // Number 1999 lies past the archive's one entry, yet a buffer is still cached and the same three
  // alerts appear as for a short read.
  LoadImage(1999);
  EXPECT_NE(ImageCache[1999], nullptr);
  EXPECT_EQ(services.alerts.size(), 3u);
}

TEST_F(ImageCacheTest, NumbersOutsideTheCacheAreIgnored) {
  RawArchive archive;
  archive.Put(0, 16, Picture(1, 1));
  ImageArchiveFile = archive.Open();
  // Numbers outside 0 to kImageCacheSize - 1 are neither loaded nor released, and they raise no
  // alert.
  LoadImage(-1);
  LoadImage(kImageCacheSize);
  ReleaseImage(kImageCacheSize);
  EXPECT_TRUE(services.alerts.empty());
}

// At the exit: the alert boxes opened, one per line, then whether the cache
// was emptied.
class ExitReporter : public scene_test::RecordingServices {
 public:
  // Writes each recorded alert as "text|keepOpen", then whether slot 0 is still cached, and exits
  // through the base, so the death test can match the lines on stderr.
  [[noreturn]] void ExitProgram(int32_t code) override {
    for (const AlertCall& a : alerts) std::fprintf(stderr, "%s|%d\n", a.text.c_str(), static_cast<int>(a.keepOpen));
    std::fprintf(stderr, "cache %s\n", ImageCache[0] == nullptr ? "empty" : "kept");
    RecordingServices::ExitProgram(code);
  }
};

TEST_F(ImageCacheTest, AnImpossibleLengthShowsItsAlertsEmptiesTheCacheAndEndsWith255) {
  // The threadsafe style runs the death-test child by re-running the test binary, so the exit code
  // and stderr come from a separate process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    int32_t graphicsMode;
    const char* firstLine;
  };
  // The first alert line depends on the graphics mode: mode 1 gives the short text and mode 0 the
  // longer text-mode wording.
  const Case cases[] = {{1, "Allocate Error - Save & EXIT"}, {0, "Unable to allocate memory - Save work and EXIT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graphicsMode);
    RawArchive archive;
    // Entry 4 claims a length of 0xFFFFFFF0 bytes, which cannot be allocated; entry 0 is loaded
    // first to show that the failure empties the whole cache before the exit with 255.
    archive.Entry(4, 64, 0xFFFFFFF0u);
    archive.Put(0, 64, Picture(1, 1));
    ImageArchiveFile = archive.Open();
    ExitReporter reporter;
    reporter.graphicsMode = c.graphicsMode;
    SetGameServices(&reporter);
    // Expected stderr: three boxes for the failed allocation, three more for the shutdown, then
    // the cache report. The pipes are escaped because the matcher treats the text as a regular
    // expression.
    const std::string expected = std::string(c.firstLine) +
                                 "\\|1\ncp_Initted_IPPs\\|1\n<ANY INPUT>\\|0\n"
                                 "Error Allocating Memory\\|1\nShutting Down System\\|1\n<ANY INPUT>\\|0\n"
                                 "cache empty\n";
    EXPECT_EXIT(
        {
          LoadImage(0);
          LoadImage(4);
        },
        ::testing::ExitedWithCode(255), "^" + expected + "$");
    // The exit happened in the child, so the parent still has to restore its services and close
    // the archive.
    SetGameServices(&services);
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
  }
}

TEST_F(ImageCacheTest, CheckAllocationAlertsOnlyForNull) {
  int32_t value = 0;
  // CheckAllocation returns 0 and stays silent for a non-null pointer, and returns 1 with three
  // alerts for null; graphics mode 0 with a last argument of 0 gives the text-mode line at (12,
  // 4).
  EXPECT_EQ(CheckAllocation(&value, "here", 1), 0);
  EXPECT_TRUE(services.alerts.empty());
  EXPECT_EQ(CheckAllocation(nullptr, "here", 1), 1);
  ASSERT_EQ(services.alerts.size(), 3u);
  EXPECT_EQ(services.alerts[0].text, "Allocate Error - Save & EXIT");
  EXPECT_EQ(services.alerts[1].text, "here");
  services.alerts.clear();
  services.graphicsMode = 0;
  EXPECT_EQ(CheckAllocation(nullptr, "there", 0), 1);
  ASSERT_EQ(services.alerts.size(), 3u);
  EXPECT_EQ(services.alerts[0].text, "Unable to allocate memory - EXITING");
  EXPECT_EQ(services.alerts[0].x, 12);
  EXPECT_EQ(services.alerts[0].y, 4);
}

}  // namespace
