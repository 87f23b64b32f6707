// Directory archives, frame files, shifted texts and the sound containers:
// what is written reads back the same, and damaged data is refused.
#include <gtest/gtest.h>

#include "data/text_shift.h"
#include "tools/frame_file.h"
#include "tools/pud_directory.h"
#include "tools/shifted_text.h"
#include "tools/sound/effect_synth.h"
#include "tools/sound_files.h"

using namespace kdzdata;

TEST(PudDirectory, ItemsReadBackAtTheirOffsetsMostSignificantByteFirst) {
  std::vector<Bytes> items = {{1, 2, 3}, {}, {9, 8, 7, 6, 5}};
  Bytes archive = PackPudArchive(items);
  // Three directory entries of 8 bytes each, a 4-byte offset and a 4-byte length, then 3 + 0 + 5
  // item bytes.
  ASSERT_EQ(archive.size(), 24u + 8u);
  // entry 0: offset 24 stored big-endian
  EXPECT_EQ(archive[0], 0);
  EXPECT_EQ(archive[3], 24);
  // The low byte of the first entry's length, 3.
  EXPECT_EQ(archive[7], 3);
  std::string why;
  auto dir = ReadPudDirectory(archive, 0, &why);
  ASSERT_TRUE(dir) << why;
  ASSERT_EQ(dir->size(), 3u);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(PudItemBytes(archive, (*dir)[i]), items[i]);
}

TEST(PudDirectory, SharedItemsAreStoredOnce) {
  Bytes same = {4, 4, 4, 4};
  Bytes archive = PackPudArchive({same, {1}, same, same}, true);
  // Four 8-byte entries, then the shared four bytes once plus the single byte: 4 + 1 = 5.
  EXPECT_EQ(archive.size(), 32u + 5u);
  auto dir = ReadPudDirectory(archive, 4, nullptr);
  ASSERT_TRUE(dir);
  EXPECT_EQ((*dir)[0].offset, (*dir)[3].offset);
}

TEST(PudDirectory, AnEntryPastTheEndIsRefused) {
  Bytes archive = PackPudArchive({{1, 2, 3, 4}});
  // The only item's length now runs 200 bytes from its offset, past the archive's 8 + 4 bytes.
  archive[7] = 200;  // length 200
  std::string why;
  EXPECT_FALSE(ReadPudDirectory(archive, 1, &why));
  EXPECT_NE(why.find("passes the end"), std::string::npos) << why;
}

TEST(FrameFile, FramesReadBackAndACutFileIsRefused) {
  std::vector<IntroFrame> frames = {{3, 20, 2, 2, {1, 2, 3, 4}}, {0, 10, 3, 1, {7, 8, 9}}};
  Bytes file = PackFrameFile(frames);
  EXPECT_EQ(file[1], 2);
  // Three bytes ahead of the frames, then each frame's six header bytes and its pixels: 3 + 6 + 4
  // + 6 + 3 = 22, with file[1] holding the frame count.
  EXPECT_EQ(file.size(), 3u + 6 + 4 + 6 + 3);
  auto back = ReadFrameFile(file, nullptr);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[1].pixels, frames[1].pixels);
  EXPECT_EQ((*back)[0].y, 20);
  // Dropping the last byte cuts the second frame's pixels short.
  file.pop_back();
  std::string why;
  EXPECT_FALSE(ReadFrameFile(file, &why));
  EXPECT_NE(why.find("frame 1"), std::string::npos) << why;
}

TEST(ShiftedText, HintLineEndsStayPlainScrollLineEndsAreShifted) {
  std::string text = "Tab %\n~\n";
  Bytes hints = ShiftText(text, TextShiftOffset, NewlineRule::Plain);
  Bytes scroll = ShiftText(text, TextShiftOffset, NewlineRule::Shifted);
  // Index 5 is the first line end, after "Tab %".
  EXPECT_EQ(hints[5], '\n');
  EXPECT_EQ(scroll[5], uint8_t('\n' + TextShiftOffset));
  for (size_t i = 0; i < hints.size(); ++i) {
    // Outside the kept line ends, every shifted byte must be printable.
    if (hints[i] != '\n') {
      EXPECT_GE(hints[i], 32) << "stored control character at " << i;
    }
  }
  EXPECT_EQ(UnshiftText(hints, TextShiftOffset, NewlineRule::Plain), text);
  EXPECT_EQ(UnshiftText(scroll, TextShiftOffset, NewlineRule::Shifted), text);
}

TEST(SoundFiles, WavePaddedToAnOddSizeStillParses) {
  Bytes wav = kdzsound::WaveFile(std::vector<uint8_t>(100, 128), 11025);
  // 1275 is odd, so the padding has to cope with a size that does not fall on an even boundary.
  ASSERT_TRUE(PadToSize(wav, 1275, nullptr));
  EXPECT_EQ(wav.size(), 1275u);
  std::string why;
  auto info = ParseWave(wav, &why);
  ASSERT_TRUE(info) << why;
  EXPECT_EQ(info->dataBytes, 100u);
  EXPECT_EQ(info->channels, 1);
}

TEST(SoundFiles, PaddingRefusesGapsTooSmallForAChunk) {
  Bytes wav = kdzsound::WaveFile(std::vector<uint8_t>(10, 128), 11025);
  std::string why;
  // A gap of 3 bytes cannot hold an 8-byte chunk header and shrinking is refused, while 8 bytes
  // fit an empty padding chunk exactly.
  EXPECT_FALSE(PadToSize(wav, wav.size() + 3, &why));
  EXPECT_FALSE(PadToSize(wav, wav.size() - 1, &why));
  EXPECT_TRUE(PadToSize(wav, wav.size() + 8, &why));
}

TEST(SoundFiles, MidiWithAPaddingChunkParsesAndDamageIsFound) {
  // A 14-byte header chunk of format 0, one track and 96 ticks per quarter, then a 12-byte track:
  // note 60 on at delta 0, off at delta 96, and end of track.
  Bytes mid = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
               'M', 'T', 'r', 'k', 0, 0, 0, 12, 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0};
  ASSERT_TRUE(PadToSize(mid, 100, nullptr));
  std::string why;
  auto info = ParseMidi(mid, &why);
  ASSERT_TRUE(info) << why;
  EXPECT_EQ(info->notes, 1);
  EXPECT_EQ(info->lengthTicks, 96u);
  Bytes cut = mid;
  cut[21] = 8;  // the track now ends before its end-of-track event
  EXPECT_FALSE(ParseMidi(cut, &why));
}

TEST(SoundFiles, BackToBackSplitNeedsTheExactSum) {
  Bytes a = PackBackToBack({{1, 2}, {3}, {4, 5, 6}});
  // The sizes 2 + 1 + 3 add up to the six packed bytes; {2, 1, 2} gives 5 and is refused.
  auto items = SplitBackToBack(a, {2, 1, 3}, nullptr);
  ASSERT_TRUE(items);
  EXPECT_EQ((*items)[2], (Bytes{4, 5, 6}));
  std::string why;
  EXPECT_FALSE(SplitBackToBack(a, {2, 1, 2}, &why));
}
