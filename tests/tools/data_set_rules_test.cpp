// The validator: one broken input per rule, each found and named.
#include <gtest/gtest.h>

#include "data/palettes.h"
#include "data/text_shift.h"
#include "tools/art/art_generator.h"
#include "tools/data_set_builder.h"
#include "tools/data_set_rules.h"
#include "tools/frame_file.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"
#include "tools/shifted_text.h"
#include "tools/sound/effect_synth.h"
#include "tools/sound/song_book.h"
#include "tools/sound_files.h"

using namespace kdzdata;

namespace {

// Parses the screen source and runs the screen checks on it. A source that does not parse fails
// the test and yields no problems, so a case expecting a word then also fails on Mentions.
Problems CheckSource(const std::string& text, bool withSlots = false) {
  PrepareElementTypes();
  std::string why;
  auto s = ParseScreenSource(text, &why);
  EXPECT_TRUE(s) << why;
  Problems p;
  if (!s) return p;
  // Unless withSlots is set, the slot count is replaced by the number needed, so a "slots" line is
  // only checked when a case asks for it.
  if (!withSlots) s->slotCount = ScreenSlotsNeeded(*s);
  CheckScreen(*s, p);
  return p;
}

// Looks for the word in both the description and the place of each problem, so an expected word
// may name either one.
bool Mentions(const Problems& p, const std::string& word) {
  for (const Problem& x : p)
    if (x.what.find(word) != std::string::npos || x.where.find(word) != std::string::npos) return true;
  return false;
}

// A sound challenge screen (49 wants a heroine and a finish pad).
const char* kGood49 =
    "screen 49\nscenery 268 0 0 rank 0\nobject WALL 0 118 3\nobject FINPAD 270 145 2\n"
    "object PELA 24 126 5 4 20 10 0 0\nobject GUNK 190 143 5 1\n";

// One broken screen: a label for failure messages, the screen source, and a substring the problem
// list must contain.
struct ScreenCase {
  const char* name;
  std::string text;
  const char* expect;  // a word of the problem
};

}  // namespace

// The second CheckSource call, in the message, runs only when the expectation fails.
TEST(ScreenRules, ASoundScreenPasses) { EXPECT_TRUE(CheckSource(kGood49).empty()) << FormatProblems(CheckSource(kGood49)); }

TEST(ScreenRules, AnEntranceSheWalksTowardPasses) {
  // Two heroines start off the screen, at x -16 and x 320, and one starts inside it; each pair
  // must pass with no problems.
  for (const char* text : {"screen 5\nobject PELA -16 126 5 2 0 0 0 0\nobject PELA_ENT 0 149 3\n",
                           "screen 5\nobject PELA 320 126 5 1 0 0 0 0\nobject PELA_ENT 300 126 3\n",
                           "screen 5\nobject PELA 150 126 5 2 0 0 0 0\nobject PELA_ENT 160 140 3\n"}) {
    EXPECT_TRUE(CheckSource(text).empty()) << text << FormatProblems(CheckSource(text));
  }
}

TEST(ScreenRules, PortalsChutesPadsAndCreatureFixturesPass) {
  // The fixtures are appended to the sound challenge screen, so its own needs stay met and any
  // problem would come from the added lines.
  const std::string text = std::string(kGood49) +
                           "object PORTAL 100 100 3 200 60 1 2 2\nobject PORTAL 40 90 3 260 90 2 1 1\n"
                           "object CHUT_ENT 100 106 3 0 2\nobject CHUT_EXT 116 130 3 8 26\n"
                           "object CHUT_EXT 116 130 3 0 21\nobject PELAPAD 100 150 2 200 80\n"
                           "object STRT_PAD 20 150 2\n"
                           "object DRIP_TP1 100 0 1 5 6\nobject DRIP_TP3 100 0 3 5 6 50 8 100 21\n"
                           "object EDGE_LR1 0 144 4 1 30\nobject EDGE_LR3 0 144 4 2 10 60 90\n"
                           "object PROP_1 150 150 3 20 6\nobject PROP_3 250 150 3 5 6 30 8 60 26\n"
                           "object SENTRY_1 60 140 4 200 143\nobject SENTRY_3 90 140 4 220 143 240 143 260 143\n"
                           "object SENTRY_4 120 140 4 280 143 40\nobject GNKTPAD 40 150 2 280 150 5 7 6 0\n";
  EXPECT_TRUE(CheckSource(text).empty()) << FormatProblems(CheckSource(text));
}

TEST(ScreenRules, LiftsSourcesAndStepsThatHoldTogetherPass) {
  // As above, built on the sound challenge screen so that only the lifts, sources and steps are
  // under test.
  const std::string text = std::string(kGood49) +
                           "object ELEVATOR 150 82 5 5 1 4 3 2 1 0 1 2 0 1 2 0\n"  // five stops, one both-sided
                           "object ELEVATOR 50 82 5 0 0 0 0 0 0 0 0 0 0 0 0 0\n"   // a cage without stops
                           "object ENGY_OUT 40 136 3 99 1\nobject ENGY_LZR 60 136 3 0 26 200 150\n"
                           "object STEPS 100 138 8 1 1\n";
  EXPECT_TRUE(CheckSource(text).empty()) << FormatProblems(CheckSource(text));
}

// The "goal not met" case keeps the text before the FINPAD line and the text from the PELA line
// on, so only the finish pad is removed.
TEST(ScreenRules, EachBrokenScreenIsFound) {
  std::string g = kGood49;
  const ScreenCase cases[] = {
      {"unknown type id", "screen 5\nobject 64 0 0 5\n", "unknown element type"},
      {"too few parameters", "screen 5\nobject PELA 0 0 5 0 1 2\n", "takes 5 parameter words"},
      {"wrong slot count", "screen 5\nslots 3\nobject WALL 0 0 5\nobject PELA 0 0 5 0 0 0 0 0\n", "slot count 3"},
      {"elevator side count", "screen 5\nobject ELEVATOR 0 0 5 2 0 0 0 0 0 0 1 0 0 0 0 0\n", "ELEVATOR p1"},
      {"elevator of six stops", "screen 5\nobject ELEVATOR 0 0 5 6 0 0 1 2 3 4 1 1 1 1 1 5\n", "6 stops"},
      {"elevator of one stop", "screen 5\nobject ELEVATOR 0 0 5 1 0 3 0 0 0 0 1 0 0 0 0 3\n", "never halt"},
      {"elevator stops on one level", "screen 5\nobject ELEVATOR 0 0 5 2 0 3 3 0 0 0 1 2 0 0 0 3\n", "never halt"},
      {"elevator level 10", "screen 5\nobject ELEVATOR 0 0 5 2 0 0 10 0 0 0 1 2 0 0 0 0\n", "level 10"},
      {"elevator starting level", "screen 5\nobject ELEVATOR 0 0 5 2 0 0 1 0 0 0 1 2 0 0 0 -40\n", "starting level -40"},
      {"portal place", "screen 5\nobject PORTAL 0 0 5 200 2147483647 1 2 1\n", "PORTAL: p1 = 2147483647 places an object outside -320..640"},
      {"field place", "screen 5\nobject FP1_FF 0 0 5 26 22 -400 20 22\n", "FP1_FF: p2 = -400"},
      {"elevator side word", "screen 5\nobject ELEVATOR 0 0 5 2 0 0 1 0 0 0 1 3 0 0 0 0\n", "side word 3"},
      {"energy refill above 99", "screen 5\nobject ENGY_OUT 0 0 5 100 1\n", "ENGY_OUT refill p0 = 100"},
      {"energy refill below 0", "screen 5\nobject ENGY_LZR 0 0 5 -1 26 0 0\n", "ENGY_LZR refill p0 = -1"},
      {"steps at the top layer", "screen 5\nobject STEPS 0 0 9 1 1\n", "STEPS layer 9"},
      {"heroine state not built", "screen 5\nobject PELA 0 0 5 17 0 0 0 0\n", "state 17"},
      {"creature state not built", "screen 5\nobject GUNK 0 0 5 12\n", "state 12"},
      {"clock count 0", "screen 5\nobject CLOCK 0 0 5 0 22\n", "CLOCK count 0"},
      {"clock count 600", "screen 5\nobject CLOCK 0 0 5 600 22\n", "CLOCK count 600"},
      {"field switch word", "screen 5\nobject FP1_FF 0 0 5 0 21 0 0 0\n", "force-field word p1"},
      {"interlude heroine", "screen 98\nobject PELA 0 0 5 0 0 0 0 0\n", "interlude"},
      {"interlude goal counter", "screen 98\nobject KILLER 0 0 5 3\n", "interlude"},
      {"interlude creature pad", "screen 98\nobject GNKPAD 0 0 5 1 21 10 0\n", "interlude"},
      {"animation id", "screen 5\nscenery 338 0 0\n", "animation id 338"},
      {"start frame", "screen 5\nscenery 29 0 0 frame 10\n", "start frame 10"},
      {"scenery rank", "screen 5\nscenery 46 0 0 rank 12\n", "display rank 12"},
      {"layer", "screen 5\nobject WALL 0 0 11\n", "layer 11"},
      {"x near the 32-bit limit", "screen 5\nobject WALL 2147483640 0 3\n", "x 2147483640 outside -320..640"},
      {"y below the range", "screen 5\nscenery 46 0 -321\n", "y -321 outside"},
      {"entrance without heroine", "screen 5\nobject PELA_ENT 0 0 5\n", "PELA_ENT"},
      {"ammunition", "screen 5\nobject PELA 0 0 5 0 100 0 0 0\n", "ammunition"},
      {"entrance, heroine standing", "screen 5\nobject PELA -16 126 5 4 0 0 0 0\nobject PELA_ENT 0 149 3\n",
       "never move"},
      {"entrance, heroine walking away", "screen 5\nobject PELA 20 126 5 2 0 0 0 0\nobject PELA_ENT 0 149 3\n",
       "never move"},
      {"entrance, heroine past the right trigger", "screen 5\nobject PELA 305 126 5 2 0 0 0 0\nobject PELA_ENT 300 149 3\n",
       "never move"},
      {"entrance, trigger off her rows", "screen 5\nobject PELA -16 100 5 2 0 0 0 0\nobject PELA_ENT 0 149 3\n",
       "walk past"},
      {"challenge without heroine", "screen 49\nobject FINPAD 270 145 2\n", "exactly one PELA"},
      {"goal not met", g.substr(0, g.find("object FINPAD")) + g.substr(g.find("object PELA")), "goal 4"},
      {"survival without survival clock", "screen 45\nobject PELA 0 0 5 0 0 0 0 0\nobject CLOCK 0 0 5 30 23\n", "goal 3"},
      {"pad release interval", "screen 5\nobject GNKPAD 0 148 2 1 6 10 65536\n", "GNKPAD: p3 = 65536"},
      {"waiting pad delay", "screen 5\nobject GNKPADWA 0 148 2 1 6 -1 10\n", "GNKPADWA: p2 = -1"},
      {"pad creature state", "screen 5\nobject GNKPAD 0 148 2 1 12 10 30\n", "GNKPAD: p1 = 12"},
      {"drip creature state", "screen 5\nobject GUNKDRIP 0 146 3 3 31\n", "GUNKDRIP: p1 = 31"},
      {"door puddle state", "screen 5\nobject TD_PELA 0 114 3 11\n", "TD_PELA: p0 = 11"},
      {"creature door states", "screen 5\nobject TD_GUNK 0 114 3 1 1 4 32 0 8\n", "TD_GUNK: p3 = 32"},
      {"portal mouth", "screen 5\nobject PORTAL 0 0 3 200 60 1 0 2\n", "PORTAL mouth p3"},
      {"portal size", "screen 5\nobject PORTAL 0 0 3 200 60 1 2 3\n", "PORTAL size p4"},
      {"chute end after-state", "screen 5\nobject CHUT_EXT 116 130 3 8 12\n", "after-state 12"},
      {"drip end state", "screen 5\nobject DRIP_TP3 100 0 3 5 6 50 12 100 8\n", "DRIP_TP3: p3 = 12"},
      {"drip mark at layer 0", "screen 5\nobject DRIP_TP1 100 0 0 5 6\n", "drip mark undrawn"},
      {"prop end state", "screen 5\nobject PROP_1 100 150 3 5 31\n", "PROP_1: p1 = 31"},
      {"teleport pad arrival state", "screen 5\nobject GNKTPAD 40 150 2 280 150 11 7 6 0\n", "GNKTPAD: p2 = 11"},
      {"teleport pad standing arrival", "screen 5\nobject GNKTPAD 40 150 2 280 150 7 256 6 0\n", "arrival state p3 = 256"},
  };
  for (const ScreenCase& c : cases) {
    // Only "wrong slot count" keeps its own slot count, so its "slots 3" is checked rather than
    // replaced.
    Problems p = CheckSource(c.text, std::string(c.name) == "wrong slot count");
    EXPECT_TRUE(Mentions(p, c.expect)) << c.name << ": got\n" << FormatProblems(p);
  }
}

namespace {

// A whole picture archive as the generator makes it, built once.
const Bytes& GoodImages() {
  // A function-local static, generated on the first call and shared by the image tests, which copy
  // it before damaging bytes.
  static const Bytes archive = PackPudArchive(kdzart::GenerateImageItems());
  return archive;
}

// Offset of frame `frame` of entry `id` in the archive.
size_t FrameAt(const Bytes& archive, int id, int frame) {
  auto dir = ReadPudDirectory(archive, 0, nullptr);
  const AnimShape& s = AnimationShape(id);
  // The entry's offset, past its 7 header bytes, then whole frames of width * height bytes: frame
  // 2 of a 5 x 7 shape starts 7 + 70 bytes into the entry.
  return (*dir)[size_t(id)].offset + 7 + size_t(frame) * size_t(s.width * s.height);
}

}  // namespace

TEST(ImageRules, TheGeneratedArtPasses) {
  Problems p;
  CheckImageArchive(GoodImages(), p);
  EXPECT_TRUE(p.empty()) << FormatProblems(p);
}

// The program draws its labels, texts and list marks in entries of its own;
// no picture shown in the game palette may borrow them, or a picture would
// change colour where the program's colour differs from the painter's.
TEST(ImageRules, PicturesLeaveTheProgramsOwnColoursToIt) {
  const std::vector<Bytes> items = kdzart::GenerateImageItems();
  for (size_t id = 0; id < items.size(); ++id) {
    if (id == 240 || id == 306) continue;  // shown in palettes of their own
    // Starts at 7 to skip the same header bytes that FrameAt skips.
    for (size_t i = 7; i < items[id].size(); ++i) {
      const int v = items[id][i];
      // Colours 0 and 251 are allowed even when they are program entries; any other program entry
      // fails that picture once.
      if (v != 0 && v != 251 && palette_detail::IsProgramEntry(v)) {
        ADD_FAILURE() << "picture " << id << " uses colour " << v;
        break;
      }
    }
  }
}

TEST(ImageRules, ABrokenMaskIsFound) {
  // Frames 0 and 1 of id 1 share one routine; a hole in frame 1 breaks that.
  Bytes a = GoodImages();
  size_t f1 = FrameAt(a, 1, 1);
  size_t i = 0;
  while (a[f1 + i] == 0) ++i;
  a[f1 + i] = 0;
  Problems p;
  CheckImageArchive(a, p);
  ASSERT_FALSE(p.empty());
  EXPECT_TRUE(Mentions(p, "entry 1 frame 1")) << FormatProblems(p);
  EXPECT_TRUE(Mentions(p, "SpriteA1F0")) << FormatProblems(p);
}

TEST(ImageRules, AFrameWhoseRoutineDrawsNothingMustBeEmpty) {
  Bytes a = GoodImages();
  // Sets a pixel in frame 9 of entry 23, a frame that has to stay empty.
  a[FrameAt(a, 23, 9) + 5] = 7;
  Problems p;
  CheckImageArchive(a, p);
  EXPECT_TRUE(Mentions(p, "draws nothing")) << FormatProblems(p);
}

TEST(ImageRules, FullPicturesMustBeOpaque) {
  Bytes a = GoodImages();
  // Makes one pixel of entry 270's first frame transparent.
  a[FrameAt(a, 270, 0) + 1000] = 0;
  Problems p;
  CheckImageArchive(a, p);
  EXPECT_TRUE(Mentions(p, "entry 270")) << FormatProblems(p);
}

TEST(ImageRules, AnEntryOfTheWrongLengthIsFound) {
  std::vector<Bytes> items = kdzart::GenerateImageItems();
  // Entry 29 ends up one byte shorter than its shape requires.
  items[29].pop_back();
  Problems p;
  CheckImageArchive(PackPudArchive(items), p);
  EXPECT_TRUE(Mentions(p, "entry 29")) << FormatProblems(p);
  EXPECT_TRUE(Mentions(p, "7 + 10 x 5 x 7")) << FormatProblems(p);
  // Cutting the list to 300 entries leaves fewer than the 338 the archive needs.
  items.resize(300);
  Problems q;
  CheckImageArchive(PackPudArchive(items), q);
  EXPECT_TRUE(Mentions(q, "338 needed")) << FormatProblems(q);
}

TEST(FrameRules, IntroAndPresentationFrames) {
  Problems p;
  // A full 320 x 180 frame of 57600 bytes placed at y 30 reaches row 210.
  CheckIntroFrames(PackFrameFile({{0, 30, 320, 180, Bytes(57600, 1)}}), p);
  EXPECT_TRUE(Mentions(p, "passes the end of the screen")) << FormatProblems(p);
  p.clear();
  // Right in size for its pixels, but not the 320 x 180 an intro frame must be.
  CheckIntroFrames(PackFrameFile({{0, 0, 100, 100, Bytes(10000, 1)}}), p);
  EXPECT_TRUE(Mentions(p, "320x180 needed")) << FormatProblems(p);
  p.clear();
  // Starting at x 250 and 100 wide, the frame ends at column 350.
  CheckPresentsFrames(PackFrameFile({{250, 20, 100, 10, Bytes(1000, 1)}}), p);
  EXPECT_TRUE(Mentions(p, "not wholly on the screen")) << FormatProblems(p);
  p.clear();
  Bytes cut = PackFrameFile({{0, 20, 10, 10, Bytes(100, 1)}});
  // Removing five bytes leaves the frame's pixels running past the file's end.
  cut.resize(cut.size() - 5);
  CheckPresentsFrames(cut, p);
  EXPECT_TRUE(Mentions(p, "pass the end")) << FormatProblems(p);
  p.clear();
  CheckIntroFrames(kdzart::GenerateIntroFile(), p);
  CheckPresentsFrames(kdzart::GeneratePresentsFile(), p);
  EXPECT_TRUE(p.empty()) << FormatProblems(p);
}

namespace {

// Builds the hint text from its source and shifts it with plain line ends, the rule the hint tests
// in the archive format tests use for hints.
Bytes HintFile(const std::string& source) {
  std::string text, why;
  EXPECT_TRUE(HintFileText(source, text, why)) << why;
  return ShiftText(text, TextShiftOffset, NewlineRule::Plain);
}

const char* kHintSource =
    "record 49\nhint\nFirst steps.\nrecord 25\nhint\nOne line.\nrecord 19\nhint\nFirst.\nhint\nSecond.\nrecord 78\nhint\nA.\nhint\nB.\n"
    "record 45\nhint\nLast.\n";

}  // namespace

TEST(TextRules, HintFile) {
  Problems p;
  CheckHintFile(HintFile(kHintSource), p);
  EXPECT_TRUE(p.empty()) << FormatProblems(p);
  p.clear();
  std::string extra = std::string(kHintSource);
  // 13 is the length of "First steps.\n"; the replacement gives record 49 a second hint.
  extra.replace(extra.find("First steps.\n"), 13, "First steps.\nhint\nA second is not offered.\n");
  CheckHintFile(HintFile(extra), p);
  EXPECT_TRUE(Mentions(p, "record 49")) << FormatProblems(p);
  p.clear();
  std::string wide = std::string(kHintSource);
  // 9 is the length of "One line.", replaced by a line of 39 characters.
  wide.replace(wide.find("One line."), 9, std::string(39, 'x'));
  CheckHintFile(HintFile(wide), p);
  EXPECT_TRUE(Mentions(p, "39 characters")) << FormatProblems(p);
  p.clear();
  // Adds record 120 with one hint of sixteen lines.
  std::string tall = std::string(kHintSource) + "record 120\nhint\n" + std::string("line\n") + "line\nline\nline\nline\nline\nline\nline\nline\nline\nline\nline\nline\nline\nline\n";
  CheckHintFile(HintFile(tall), p);
  EXPECT_TRUE(Mentions(p, "do not fit")) << FormatProblems(p);
  p.clear();
  Bytes cut = HintFile(kHintSource);
  // Halving the file cuts it in the middle; any problem at all is enough.
  cut.resize(cut.size() / 2);
  CheckHintFile(cut, p);
  EXPECT_FALSE(p.empty());
  p.clear();
  Bytes control = HintFile(kHintSource);
  // Byte 3 becomes 9, a tab, which is a control character.
  control[3] = 9;
  CheckHintFile(control, p);
  EXPECT_TRUE(Mentions(p, "control character")) << FormatProblems(p);
}

TEST(TextRules, ScrollText) {
  // Scroll text is shifted with its line ends shifted too.
  auto check = [](const std::string& text) {
    Problems p;
    CheckScrollText(ShiftText(text, TextShiftOffset, NewlineRule::Shifted), p);
    return p;
  };
  // Every line starts with a kind letter, T, C, L or R, or is a lone space line.
  EXPECT_TRUE(check("TTitle\nCCentre\nLLeft\nRRight\n \n").empty());
  // X is not one of the kind letters.
  EXPECT_TRUE(Mentions(check("Xodd kind\n"), "kind letter"));
  // After the kind letter, 41 characters is one more than the 40 allowed.
  EXPECT_TRUE(Mentions(check("C" + std::string(41, 'a') + "\n"), "more than 40"));
  // The last line has no line end.
  EXPECT_TRUE(Mentions(check("CNo end"), "no line end"));
}

TEST(SoundRules, SongAndEffectArchives) {
  Problems p;
  std::vector<Bytes> songs = kdzsound::MakeAllSongs();
  // p is not cleared after this check, which is meant to find nothing; the damaged archive's
  // problems are added to the same list.
  CheckSongArchive(PackBackToBack(songs), p);
  EXPECT_TRUE(p.empty()) << FormatProblems(p);
  Bytes damaged = songs[7];
  // Byte 9 is the low byte of the format word in the MThd header.
  damaged[9] = 2;  // MIDI format 2
  std::vector<Bytes> bad = songs;
  bad[7] = damaged;
  CheckSongArchive(PackBackToBack(bad), p);
  EXPECT_TRUE(Mentions(p, "song 7")) << FormatProblems(p);
  p.clear();
  // One song fewer than the size table expects.
  bad.pop_back();
  CheckSongArchive(PackBackToBack(bad), p);
  EXPECT_TRUE(Mentions(p, "size table")) << FormatProblems(p);

  p.clear();
  std::vector<Bytes> effects = kdzsound::MakeAllEffects();
  CheckEffectArchive(PackBackToBack(effects), p);
  EXPECT_TRUE(p.empty()) << FormatProblems(p);
  // Byte 22 of a WAV file's header is the low byte of its channel count.
  effects[3][22] = 2;  // two channels
  CheckEffectArchive(PackBackToBack(effects), p);
  EXPECT_TRUE(Mentions(p, "effect 3")) << FormatProblems(p);
}
