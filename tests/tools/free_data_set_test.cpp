// The free data set as the build writes it into the game folder: every
// archive valid, every kind unpacks and packs back to the same bytes, the
// generators give the same bytes every time, and the content is what the
// game asks of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/fixtures/read_bytes.h"
#include "elements/fixtures/finish.h"
#include "engine/single_actor.h"
#include "game/challenge_tables.h"
#include "game/element_type_table.h"
#include "tests/tools/screen_sources_support.h"
#include "tools/archive_commands.h"
#include "tools/data_set_builder.h"
#include "tools/art/art_generator.h"
#include "tools/data_set_rules.h"
#include "tools/game_tables.h"
#include "tools/screen_source.h"
#include "tools/sound/effect_synth.h"
#include "tools/sound/song_book.h"
#include "tools/sound_files.h"

using namespace kdzdata;
namespace fs = std::filesystem;

namespace {

const std::string kGame = std::string(KDZ_BINARY_DIR) + "/game";

std::string Scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("kdzdata_test_" + std::to_string(::getpid())) / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

}  // namespace

TEST(FreeDataSet, EveryArchiveIsValid) {
  PrepareElementTypes();
  Problems p;
  CheckGameFolder(kGame, p);
  EXPECT_TRUE(p.empty()) << FormatProblems(p);
}

TEST(FreeDataSet, EveryKindUnpacksAndPacksBackToTheSameBytes) {
  PrepareElementTypes();
  const std::pair<const char*, const char*> kinds[] = {
      {"image.pud", "image"},     {"scrndata.pud", "screens"}, {"intro.pud", "frames"},
      {"presents.pud", "frames"}, {"mensch.pud", "hints"},     {"magoo.pud", "scroll"},
      {"tunebox.pud", "songs"},   {"pukhpukh.pud", "effects"}};
  for (auto [file, kind] : kinds) {
    std::string folder = Scratch(std::string("unpacked_") + file);
    std::string why;
    ASSERT_EQ(UnpackArchive(kGame + "/" + file, folder, why), 0) << file << ": " << why;
    std::string packed = folder + "/" + file;
    ASSERT_EQ(PackArchive(KindByName(kind), folder, packed, why), 0) << file << ": " << why;
    Bytes a, b;
    ASSERT_TRUE(fixtures::ReadBytes(kGame + "/" + file, a));
    ASSERT_TRUE(fixtures::ReadBytes(packed, b));
    EXPECT_EQ(a, b) << file;
    std::string listing;
    EXPECT_EQ(ListArchive(kGame + "/" + file, listing, why), 0) << why;
    EXPECT_FALSE(listing.empty());
    fs::remove_all(folder);
  }
}

TEST(FreeDataSet, GeneratorsAreReproducible) {
  EXPECT_EQ(kdzart::GenerateImageItems(), kdzart::GenerateImageItems());
  EXPECT_EQ(kdzsound::MakeAllSongs(), kdzsound::MakeAllSongs());
  EXPECT_EQ(kdzsound::MakeAllEffects(), kdzsound::MakeAllEffects());
  EXPECT_EQ(kdzart::GeneratePresentsFile(), kdzart::GeneratePresentsFile());
}

TEST(FreeDataSet, PlayedSongsAreTunesThatEndOnABarLine) {
  std::vector<int32_t> sizes = SongSizeTable();
  std::vector<int> played = {161, 163};  // the presentation, the title and menus
  for (int32_t pos = 0; pos < ChallengesPerGame; ++pos) played.push_back(ChallengeAt(pos).song & 0xFF);
  for (int n : played) {
    ASSERT_TRUE(kdzsound::SongIsPlayed(n));
    Bytes song = kdzsound::MakeSong(n, sizes[size_t(n)]);
    EXPECT_EQ(song.size(), size_t(sizes[size_t(n)]));
    std::string why;
    auto info = ParseMidi(song, &why);
    ASSERT_TRUE(info) << n << ": " << why;
    EXPECT_GE(info->notes, n == 161 ? 6 : 100) << "song " << n;
    EXPECT_EQ(info->lengthTicks % (4 * uint32_t(info->division)), 0u) << "song " << n << " would not loop on the beat";
  }
}

TEST(FreeDataSet, EffectsHaveSoundWhereTheyPlay) {
  std::vector<int32_t> sizes = EffectSizeTable();
  for (int n = 0; n < int(sizes.size()); ++n) {
    Bytes e = kdzsound::MakeEffect(n, sizes[size_t(n)]);
    ASSERT_EQ(e.size(), size_t(sizes[size_t(n)])) << n;
    auto info = ParseWave(e, nullptr);
    ASSERT_TRUE(info) << n;
    int loud = 0;
    for (uint32_t i = 0; i < info->dataBytes; ++i) loud += std::abs(int(e[info->dataOffset + i]) - 128) > 20;
    EXPECT_GT(loud, int(info->dataBytes) / 20) << "effect " << n << " is nearly silent";
  }
}

TEST(FreeDataSet, TheMenuFrameReadsInTheTitlePaletteToo) {
  // The frame picture is drawn over the title picture's palette when the
  // title is cut short, so it keeps off the entries that palette changes.
  std::vector<Bytes> items = kdzart::GenerateImageItems();
  const Bytes& frame = items[141];
  for (size_t i = 7; i < frame.size(); ++i) {
    ASSERT_FALSE(frame[i] >= 128 && frame[i] < 224) << "pixel " << i - 7 << " uses entry " << int(frame[i]);
  }
}

// The pictures that only dress the caves (the backdrops, the cracks in the
// rock, the old machinery) use none of the colours that say "this acts":
// the teal of the places she can use, the force fields' magenta and the
// lime of a lit lamp.
TEST(FreeDataSet, TheCavesDressingLooksLikeNothingSheCanUse) {
  const std::vector<Bytes> items = kdzart::GenerateImageItems();
  for (int id : {268, 269, 270, 271, 272, 273, 242, 243, 244, 4, 6}) {
    const Bytes& item = items[size_t(id)];
    for (size_t i = 7; i < item.size(); ++i) {
      const int v = item[i];
      ASSERT_FALSE((v >= 113 && v <= 127) || (v >= 224 && v <= 239) || v == 245)
          << "picture " << id << " byte " << i - 7 << " uses entry " << v;
    }
  }
}

// A heroine pad (and the exit pad, which has the same picture and reach)
// shows exactly where down works on it: from every x at which the pad takes
// her down input, at least half of her boots (as her standing pictures
// show them, facing either way) stand over the pad's picture; from every
// other x, less than half.
TEST(FreeDataSet, APadsPictureShowsWhereDownWorksOnIt) {
  const std::vector<Bytes> items = kdzart::GenerateImageItems();
  // Whether column x of frame 0 of `id` holds a pixel in rows first..last.
  auto drawn = [&](int id, int x, int first, int last) {
    const AnimShape& s = AnimationShape(id);
    if (x < 0 || x >= s.width) return false;
    for (int y = first; y <= last; ++y)
      if (items[size_t(id)][7 + size_t(y * s.width + x)] != 0) return true;
    return false;
  };
  const int padId = 203, padHeight = AnimationShape(padId).height;
  SingleActor pad, heroine;
  pad.SetX(0);
  for (int standing : {2, 3}) {  // facing left, facing right
    const AnimShape& her = AnimationShape(standing);
    const int soles = her.height - 1;
    int boots = 0;
    for (int c = 0; c < her.width; ++c) boots += drawn(standing, c, soles, soles);
    ASSERT_GT(boots, 0);
    for (int hx = -2 * her.width; hx <= 2 * her.width; ++hx) {
      heroine.SetX(hx);
      int overPad = 0;
      for (int c = 0; c < her.width; ++c)
        overPad += drawn(standing, c, soles, soles) && drawn(padId, hx + c, 0, padHeight - 1);
      EXPECT_EQ(HeroineInPadRange(heroine, pad), 2 * overPad >= boots) << "her x " << hx << ", standing picture " << standing;
    }
  }
}

// Every creature drip, creatures' door and creatures' vat of the screens has
// the scenery that shows it standing where it acts, after the last object
// record: drawn over the ledge or floor and under the fixtures' own
// pictures, and taking no other record's slot. Moving a fixture without its
// scenery fails here.
TEST(FreeDataSet, CreatureDripsDoorsAndVatsStandInTheirScenery) {
  int looked = 0;
  for (const auto& [path, screen] : DataSetScreenSources()) {
    const auto& records = screen.records;
    size_t lastObject = 0;
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i].object) lastObject = i;
    for (const ScreenSourceRecord& r : records) {
      if (!r.object) continue;
      kdzart::FixtureScenery want;
      if (r.id == kTypeGunkDrip)
        want = kdzart::kDripHole;
      else if (r.id == kTypeTdGunk)
        want = kdzart::kCreatureDoorFrame;
      else if (r.id == kTypeGnkPad || r.id == kTypeGnkPadWa)
        want = kdzart::kCreatureVatPit;
      else
        continue;
      const auto at = std::find_if(records.begin(), records.end(), [&](const ScreenSourceRecord& s) {
        return !s.object && s.id == want.id && s.x == r.x + want.dx && s.y == r.y + want.dy;
      });
      ASSERT_NE(at, records.end()) << path << " line " << r.line << ": no scenery " << want.id << " at ("
                                   << r.x + want.dx << ", " << r.y + want.dy << ")";
      EXPECT_EQ(at->rankOrCount, kdzart::kFixtureSceneryRank) << path << " line " << at->line;
      EXPECT_GT(size_t(at - records.begin()), lastObject) << path << " line " << at->line;
      ++looked;
    }
  }
  EXPECT_GE(looked, 4) << "the screens hold a creature drip, a door and two vats";
}

TEST(FreeDataSet, TwoBuildsGiveTheSameBytes) {
  PrepareElementTypes();
  GameFiles a, b;
  Problems p;
  std::string why;
  ASSERT_TRUE(BuildDataSet(std::string(KDZ_SOURCE_DIR) + "/data", a, p, why)) << why;
  ASSERT_TRUE(BuildDataSet(std::string(KDZ_SOURCE_DIR) + "/data", b, p, why)) << why;
  EXPECT_TRUE(p.empty()) << FormatProblems(p);
  EXPECT_EQ(a.size(), 8u);
  for (const char* f : {"image.pud", "scrndata.pud", "intro.pud", "presents.pud", "mensch.pud", "magoo.pud",
                        "tunebox.pud", "pukhpukh.pud"}) {
    EXPECT_EQ(a[f], b[f]) << f;
    // and the game folder of this build holds the same
    Bytes built;
    ASSERT_TRUE(fixtures::ReadBytes(kGame + "/" + f, built)) << f;
    EXPECT_EQ(a[f], built) << f;
  }
}

#ifdef KDZ_GAME_PROGRAM
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "game/player_records.h"
#include "launcher/guard_words.h"

// The recorded winning run, replayed through the real program on the free
// data set: every one of the five challenges is won, the game ends on the
// exit picture and the ordering screen, and the records file says so.
TEST(FreeDataSet, TheWinningRunWinsEveryChallenge) {
  std::string dir = Scratch("winning_run");
  for (const char* f : {"image.pud", "scrndata.pud", "intro.pud", "presents.pud", "mensch.pud", "magoo.pud",
                        "tunebox.pud", "pukhpukh.pud"})
    fs::copy_file(kGame + "/" + f, dir + "/" + f);
  // the picture archive is looked up beside the program
  fs::copy_file(KDZ_GAME_PROGRAM, dir + "/kdz");
  const std::string script = std::string(KDZ_SOURCE_DIR) + "/data/replays/winning_run.script";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    std::FILE* out = std::freopen("output.txt", "w", stdout);
    (void)out;
    setenv("KDZ_BACKEND", "headless", 1);
    setenv("KDZ_CLOCK", "virtual", 1);
    setenv("KDZ_SCRIPT", script.c_str(), 1);
    execl("./kdz", "kdz", kGameGuardWord, static_cast<char*>(nullptr));
    _exit(121);
  }
  int status = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  pid_t done = 0;
  while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the run did not end (the game waits for input the script no longer gives)";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  Bytes screen, records;
  ASSERT_TRUE(fixtures::ReadBytes(dir + "/output.txt", screen));
  EXPECT_NE(std::string(screen.begin(), screen.end()).find("ORDER YOUR COPY OF SHAREWARE TODAY!"), std::string::npos);
  ASSERT_TRUE(fixtures::ReadBytes(dir + "/hahork!.zup", records));
  ASSERT_EQ(records.size(), size_t(kPlayerSlots * kPlayerRecordBytes));
  PlayerRecord first;
  DecodePlayerRecord(records.data(), first);
  EXPECT_STREQ(first.playerName, "PELA");
  for (int pos = 0; pos < 5; ++pos) EXPECT_EQ(first.positionState[pos], kPositionCompleted) << "challenge " << pos + 1;
  fs::remove_all(dir);
}
#else
TEST(FreeDataSet, TheWinningRunWinsEveryChallenge) {
  GTEST_SKIP() << "this build has no game program to replay the run with";
}
#endif
