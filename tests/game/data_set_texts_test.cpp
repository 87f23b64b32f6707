// The introduction's frame files, the hint file and the scroll text of the
// free data set, read by the game's own readers: every frame lies within
// its file and the screen, every hint and scroll line fits the page, and
// the story lines fit their places.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/story_lines.h"
#include "game/challenge_tables.h"
#include "game/hints.h"
#include "game/introduction.h"
#include "game/scroll_text.h"

namespace {

// KDZ_BINARY_DIR comes from the build, and the trailing slash lets data file names be appended
// directly.
const std::string kGameDir = std::string(KDZ_BINARY_DIR) + "/game/";

// This returns null when the file is absent, and each caller then skips its test rather than
// failing, so a build without the data set still passes.
FILE* OpenDataFile(const char* name, const char* mode) {
  return std::fopen((kGameDir + name).c_str(), mode);
}

// Each frame file is walked frame by frame. FrameFileFrameAt reports where the next frame starts,
// and after FrameFileCount frames the walk must end exactly at the file size, with no bytes left
// over or missing.
TEST(DataSetTexts, FrameFilesHoldEveryFrameTheyPromise) {
  for (const char* name : {IntroFrameFileName, PresentsFrameFileName}) {
    FrameFileBuffer file;
    if (!ReadFrameFile((kGameDir + name).c_str(), &file)) GTEST_SKIP() << "no data set in " << kGameDir;
    const int32_t count = FrameFileCount(file);
    EXPECT_GE(count, 1) << name;
    // The first frame is read at byte 3, and each later offset is the `next` that the previous
    // frame reported.
    int32_t offset = 3;
    for (int32_t i = 0; i < count; ++i) {
      FrameFileFrame frame;
      int32_t next = 0;
      ASSERT_TRUE(FrameFileFrameAt(file, offset, &frame, &next)) << name << " frame " << i;
      // The introduction file is judged by the game's own IntroFrameFits. The other file is judged
      // against a 320 by 200 screen with y counted from 10: y = 10 and height 200 give 10 - 10 +
      // 200 = 200, which just fits.
      if (std::strcmp(name, IntroFrameFileName) == 0) {
        EXPECT_TRUE(IntroFrameFits(file, frame)) << "frame " << i;
      } else {
        EXPECT_LE(frame.x + frame.width, 320) << "frame " << i;
        EXPECT_GE(frame.y, 10) << "frame " << i;
        EXPECT_LE(frame.y - 10 + frame.height, 200) << "frame " << i;
      }
      offset = next;
    }
    EXPECT_EQ(offset, file.size) << name;
    FreeFrameFile(&file);
  }
}

// As read here, each record is a header line "number blocks following", then `blocks` blocks, each
// a line count followed by that many text lines. `following` must equal the sum of 1 + lines over
// the blocks: two blocks of 3 and 2 lines give 4 + 3 = 7.
TEST(DataSetTexts, EveryHintRecordIsWholeAndFitsThePage) {
  FILE* f = OpenDataFile(HintFileName, "r");
  if (f == nullptr) GTEST_SKIP() << "no data set in " << kGameDir;
  char line[kHintLineBytes];
  // There is one record per challenge, in order, so each record's number must equal its index.
  for (int32_t r = 0; r < kChallengeRecordCount; ++r) {
    ASSERT_TRUE(ReadHintLine(f, line)) << "record " << r;
    int number = -1, blocks = -1, following = -1;
    ASSERT_EQ(std::sscanf(line, "%d %d %d", &number, &blocks, &following), 3) << "record " << r;
    EXPECT_EQ(number, r);
    EXPECT_GE(blocks, ChallengeTable[r].hintCount) << "record " << r;
    int32_t used = 0;
    int32_t pageLines = 0;
    for (int32_t b = 0; b < blocks; ++b) {
      ASSERT_TRUE(ReadHintLine(f, line));
      int lines = -1;
      ASSERT_EQ(std::sscanf(line, "%d", &lines), 1);
      used += 1 + lines;
      for (int32_t k = 0; k < lines; ++k) {
        ASSERT_TRUE(ReadHintLine(f, line));
        // ReadHintLine keeps the line end, so a line without '\n' was cut off. The line end is not
        // counted against kHintLineChars.
        ASSERT_EQ(line[std::strlen(line) - 1], '\n');
        EXPECT_LE(std::strlen(line) - 1, size_t(kHintLineChars)) << "record " << r << ": " << line;
      }
      pageLines += lines + 1;
    }
    EXPECT_EQ(used, following) << "record " << r;
    // pageLines counts the text lines plus one per block. With rows 10 apart from 30, five page
    // lines give 30 + 10 * 3 = 60, and that must not pass kHintLowestRow.
    if (pageLines > 0) {
      EXPECT_LE(30 + 10 * (pageLines - 2), kHintLowestRow) << "record " << r;
    }
  }
  // Reading fails after the last record, so the file holds exactly kChallengeRecordCount records.
  EXPECT_FALSE(ReadHintLine(f, line));
  std::fclose(f);
}

TEST(DataSetTexts, EveryScrollLineIsShownWhole) {
  FILE* f = OpenDataFile(ScrollTextFileName, "rb");
  if (f == nullptr) GTEST_SKIP() << "no data set in " << kGameDir;
  int32_t lines = 0;
  // ReadScrollLine returns 0 for each line it put into ScrollReadBuffer.
  while (ReadScrollLine(f) == 0) {
    const size_t length = std::strlen(ScrollReadBuffer);
    ASSERT_GE(length, 1u);
    // The last two characters of a line are not counted as visible. A one-character line has no
    // visible part to check.
    if (length >= 2) {
      EXPECT_LE(length - 2, size_t(kScrollVisibleChars)) << ScrollReadBuffer;
    }
    ++lines;
  }
  EXPECT_GE(lines, 1);
  // The text ends with a line end: nothing is left unread.
  EXPECT_EQ(ScrollReadBuffer[0], '\0');
  std::fclose(f);
}

TEST(DataSetTexts, StoryLinesFitTheirPlaces) {
  for (int32_t i = 0; i < StoryLineCount; ++i) {
    const int32_t length = int32_t(std::strlen(StoryLineTexts[i]));
    // A negative x means the line is centred at 8 pixels a character on a 320-pixel row: 10
    // characters give x = (320 - 80) / 2 = 120.
    const int32_t x = StoryLinePlaces[i].x < 0 ? (320 - 8 * length) / 2 : StoryLinePlaces[i].x;
    EXPECT_GE(x, 0) << i;
    EXPECT_LE(x + 8 * length, 320) << i;
    EXPECT_LE(length, 38) << i;
  }
}

}  // namespace
