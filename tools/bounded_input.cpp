#include "tools/bounded_input.h"

#include <algorithm>
#include <numeric>

#include "engine/sound_device.h"
#include "engine/wave_file_support.h"
#include "game/challenge_tables.h"
#include "game/element_type_table.h"
#include "game/hints.h"
#include "game/player_records.h"
#include "game/screen_archive.h"
#include "game/scroll_text.h"
#include "platform/regular_file.h"
#include "tools/data_set_rules.h"

namespace kdzdata {
namespace {

// A screen block the loader can lay out: the slot count, at most
// kMaxScreenSlots - 1 records (each owns a slot at least) of the type with
// the most parameter words, and the end record.
uint64_t ScreenBlockBytes() {
  int32_t words = 0;
  for (const ElementTypeRow& row : ElementTypeTable) words = std::max(words, row.parameterWords);
  return 4 * (1 + uint64_t(kMaxScreenSlots - 1) * uint64_t(kScreenRecordWords + words) + kScreenRecordWords);
}

// The game streams the hint file line by line into a buffer of
// kHintLineBytes; a record's page shows kHintPageLines lines at most, which
// with one count line per hint and a blank between two hints leaves 15
// lines after the record's header.
constexpr uint64_t kHintFileBytes = uint64_t(kHintRecords) * (1 + kHintPageLines + 1) * kHintLineBytes;
// The scroll text is streamed too, kScrollReadBytes a line at most, and
// scrolls for as long as it lasts: 10,000 lines take more than half an hour.
constexpr uint64_t kScrollTextBytes = 10000 * uint64_t(kScrollReadBytes);
// The largest frame either frame file's reader draws is the whole screen,
// and its count byte numbers 255 frames at most.
constexpr uint64_t kFramePixels = 320 * 200;
constexpr uint64_t kFrameFileBytes = 3 + 255 * (6 + kFramePixels);

uint64_t Largest(const int32_t* sizes, int count) { return uint64_t(*std::max_element(sizes, sizes + count)); }
uint64_t Sum(const int32_t* sizes, int count) { return std::accumulate(sizes, sizes + count, uint64_t(0)); }

}  // namespace

InputBound BoundOf(InputKind kind) {
  switch (kind) {
    case InputKind::ImageArchive:
      // The animation table's pictures, each read into the load buffer.
      return {uint64_t(kImageEntries) * (8 + uint64_t(kImageItemLimit)), "the game reads of a picture archive"};
    case InputKind::ImageItem:
      // The largest the load buffer holds (a whole-screen picture is 64,007).
      return {uint64_t(kImageItemLimit), "the game reads of a picture"};
    case InputKind::ScreenArchive:
      return {uint64_t(kChallengeRecordCount) * (8 + ScreenBlockBytes()), "the game reads of a screen archive"};
    case InputKind::ScreenSource:
      // Any word of a block is at most 12 characters of text (sign, 10
      // digits and a blank) for its 4 bytes; as much again is left for the
      // records' keywords and for comments.
      return {ScreenBlockBytes() * 3 * 2, "kdzdata takes of a screen source"};
    case InputKind::FrameFile:
      return {kFrameFileBytes, "the game draws of a frame file"};
    case InputKind::FrameList:
      return {255 * 64, "kdzdata takes of a frame list"};
    case InputKind::FramePixels:
      return {kFramePixels, "the game draws of a frame"};
    case InputKind::HintFile:
      return {kHintFileBytes, "the game shows of a hint file"};
    case InputKind::HintSource:
      // The hint file's lines with the source's own and room for comments.
      return {4 * kHintFileBytes, "kdzdata takes of a hint source"};
    case InputKind::ScrollText:
      return {kScrollTextBytes, "kdzdata takes of a scroll text"};
    case InputKind::SongArchive:
      return {Sum(SongSizes, kSongCount), "the game reads of a song archive"};
    case InputKind::Song:
      return {Largest(SongSizes, kSongCount), "the game reads of a song"};
    case InputKind::EffectArchive:
      return {Sum(EffectSizes, kEffectCount), "the game reads of an effect archive"};
    case InputKind::Effect:
      return {Largest(EffectSizes, kEffectCount), "the game reads of an effect"};
    case InputKind::RecordsFile:
      return {uint64_t(kPlayerFileBytes), "the game reads of a records file"};
    case InputKind::SoundFont:
      // General MIDI fonts run to a few hundred megabytes at most.
      return {uint64_t(512) << 20, "kdzdata takes of a SoundFont"};
  }
  return {0, "kdzdata takes of an unknown kind"};
}

std::string TooLargeText(uint64_t size, InputKind kind) {
  const InputBound bound = BoundOf(kind);
  return std::to_string(size) + " bytes, larger than the " + std::to_string(bound.bytes) + " bytes " + bound.what;
}

InputRead ReadInput(const std::string& path, InputKind kind, Bytes& out, std::string& why) {
  uint64_t size = 0;
  switch (pc::ReadRegularFile(path.c_str(), BoundOf(kind).bytes, out, &size)) {
    case pc::ReadResult::Whole:
      return InputRead::Whole;
    case pc::ReadResult::NotOpened:
      why = "cannot read " + path;
      return InputRead::NotOpened;
    case pc::ReadResult::NotRegular:
      why = "cannot read " + path + ": not a regular file";
      return InputRead::NotRegular;
    case pc::ReadResult::TooLarge:
      break;
  }
  why = path + ": " + TooLargeText(size, kind);
  return InputRead::TooLarge;
}

bool ReadInputText(const std::string& path, InputKind kind, std::string& out, std::string& why) {
  Bytes b;
  if (!ReadInputFile(path, kind, b, why)) return false;
  out.assign(b.begin(), b.end());
  return true;
}

}  // namespace kdzdata
