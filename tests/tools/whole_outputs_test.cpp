// What kdzdata writes is whole or not there: a save that fails at any step
// leaves the old file byte for byte and nothing beside it, an unpack that
// fails leaves no folder and no part of one, and pack never makes an
// archive of a folder that holds none of its items.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tests/fixtures/read_bytes.h"
#include "tests/fixtures/failing_saves.h"
#include "platform/folder.h"
#include "tools/archive_commands.h"
#include "tools/data_set_builder.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"

namespace fs = std::filesystem;
using namespace kdzdata;
using fixtures::FailingCall;
using fixtures::FailingSaves;
using fixtures::SaveStep;

namespace {

// Folder of the game archives the build made; the writers read their sources from it, and the
// build test compares its output to these files byte for byte.
const std::string kGame = std::string(KDZ_BINARY_DIR) + "/game";
// The writers are made to fail at each of these four save steps in turn, so a failure at opening,
// at writing a byte, at flushing and at renaming are all checked.
const SaveStep kSteps[] = {SaveStep::Open, SaveStep::Byte, SaveStep::Flush, SaveStep::Rename};

// Each test gets its own scratch folder under gtest's temp folder, named with the process id so
// that two test processes never share one; TearDown removes it whole.
class WholeOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareElementTypes();
    dir_ = fs::path(::testing::TempDir()) / ("kdz_whole_outputs_" + std::to_string(getpid()));
    // Anything already under that name is removed first, so that it cannot show up in the Names
    // checks.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A new folder of the test's.
  std::string Folder(const std::string& name) {
    // Removing and creating again means each call gives an empty folder, even when a loop asks for
    // the same name once per case.
    fs::remove_all(dir_ / name);
    fs::create_directories(dir_ / name);
    return (dir_ / name).string();
  }
  static void Put(const std::string& path, const std::string& text) {
    ASSERT_TRUE(ReplaceWholeFile(path, Bytes(text.begin(), text.end()))) << path;
  }
  static Bytes Contents(const std::string& path) {
    Bytes b;
    fixtures::ReadBytes(path, b);
    return b;
  }
  // The error_code form of directory_iterator sets the error and stops instead of throwing, so a
  // folder that cannot be listed gives an empty set.
  static std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

// A screen archive of 50 empty screens; `damaged` leaves screen 45 a block
// that does not end.
Bytes ScreenArchive(bool damaged) {
  // With damaged, item 45 becomes eight zero bytes, and the unpack test expects the refusal to
  // name "screen 45: ".
  ScreenSource empty;
  empty.number = 0;
  std::vector<Bytes> blocks(50, EncodeScreenBlock(empty));
  if (damaged) blocks[45] = Bytes(8, 0);
  return PackPudArchive(blocks);
}

}  // namespace

// Five writers, each with a target that already holds other text: under each failing step the
// write must fail, name the target on one line, leave its bytes as they were, and leave no other
// file in the folder. A last write with nothing failing must then change the file, so the earlier
// runs tested a write that would have replaced it.
TEST_F(WholeOutputsTest, AFailedSaveLeavesTheOldFileAndNothingBeside) {
  const std::string hints = Folder("hints"), pictures = Folder("pictures");
  Put(hints + "/hints.txt", "0 0 1\n1\nA hint of more than ten bytes\n");
  Put(pictures + "/entry_000.bin", "KD picture");
  struct Output {
    const char* name;
    std::function<bool(const std::string& target, std::string& why)> write;
  };
  const Output outputs[] = {
      {"pack hints", [&](const std::string& t, std::string& why) { return PackArchive(ArchiveKind::HintText, hints, t, why) == 0; }},
      {"pack image", [&](const std::string& t, std::string& why) { return PackArchive(ArchiveKind::Image, pictures, t, why) == 0; }},
      {"preview", [](const std::string& t, std::string& why) { return WriteScreenPreview(kGame, 49, t, why); }},
      {"sheet", [](const std::string& t, std::string& why) { return WriteContactSheet(kGame + "/image.pud", t, 0, 3, why, 1); }},
      {"frames", [](const std::string& t, std::string& why) { return WriteFrameFileSheet(kGame + "/intro.pud", t, why); }},
  };
  for (const Output& o : outputs) {
    const std::string out = Folder("out"), target = out + "/" + o.name;
    Put(target, std::string("the old ") + o.name);
    const Bytes old = Contents(target);
    for (SaveStep step : kSteps) {
      SCOPED_TRACE(std::string(o.name) + ", a save failing at " + fixtures::SaveStepName(step));
      std::string why;
      {
        // The braces scope the failure to this one write; the checks below and the final write run
        // with saves working again.
        FailingSaves failing(step, 10);
        EXPECT_FALSE(o.write(target, why));
      }
      EXPECT_NE(why.find("cannot write " + target), std::string::npos) << why;
      EXPECT_EQ(why.find('\n'), std::string::npos) << why;
      EXPECT_TRUE(Contents(target) == old);
      // The folder holding only the target shows that no temporary or partly written file was left
      // beside it.
      EXPECT_EQ(Names(out), std::set<std::string>{o.name});
    }
    std::string why;
    EXPECT_TRUE(o.write(target, why)) << o.name << ": " << why;
    EXPECT_FALSE(Contents(target) == old) << o.name;
    EXPECT_EQ(Names(out), std::set<std::string>{o.name}) << o.name;
  }
}

// For each archive and each failing step, unpack must return 1, name a path inside the target, and
// leave out without even the target folder; an unpack with nothing failing then creates exactly
// that folder.
TEST_F(WholeOutputsTest, AFailedUnpackLeavesNoFolder) {
  for (const char* archive : {"mensch.pud", "intro.pud"}) {
    const std::string out = Folder("out"), target = out + "/unpacked";
    for (SaveStep step : kSteps) {
      SCOPED_TRACE(std::string(archive) + ", a save failing at " + fixtures::SaveStepName(step));
      std::string why;
      {
        FailingSaves failing(step, 10);
        EXPECT_EQ(UnpackArchive(kGame + "/" + archive, target, why), 1);
      }
      EXPECT_NE(why.find("cannot write " + target + "/"), std::string::npos) << why;
      EXPECT_EQ(Names(out), std::set<std::string>{});
    }
    std::string why;
    EXPECT_EQ(UnpackArchive(kGame + "/" + archive, target, why), 0) << why;
    EXPECT_EQ(Names(out), std::set<std::string>{"unpacked"});
  }
}

// Into a new folder, an empty one, or one that holds a file of the user's;
// from a whole archive, or from one whose screen 45 is damaged.
TEST_F(WholeOutputsTest, UnpackFillsANewOrEmptyFolderWholeOrLeavesWhatWasThere) {
  // kNone leaves the folder for unpack to create; kEmpty creates it beforehand; kTaken also puts
  // the user's own file in it.
  enum Target { kNone, kEmpty, kTaken };
  struct Case {
    const char* name;
    Target target;
    bool damaged;
    const char* refusal;  // null when it unpacks
  };
  const Case cases[] = {
      {"new folder", kNone, false, nullptr},
      {"empty folder", kEmpty, false, nullptr},
      {"folder holding a file", kTaken, false, "is not empty"},
      {"new folder, damaged archive", kNone, true, "screen 45: "},
      {"empty folder, damaged archive", kEmpty, true, "screen 45: "},
      {"folder holding a file, damaged archive", kTaken, true, "is not empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archives = Folder("archives"), out = Folder("out"), target = out + "/screens";
    const std::string archive = archives + "/scrndata.pud";
    const Bytes stored = ScreenArchive(c.damaged);
    ASSERT_TRUE(ReplaceWholeFile(archive, stored));
    if (c.target != kNone) fs::create_directory(target);
    const std::string mine = "the user's own";
    if (c.target == kTaken) Put(target + "/mine.txt", mine);
    std::string why;
    const int result = UnpackArchive(archive, target, why);
    // The folder is there afterward when it existed before or the unpack succeeded; a new folder
    // with a damaged archive must leave out empty.
    const bool folderThere = c.target != kNone || c.refusal == nullptr;
    EXPECT_EQ(Names(out), folderThere ? std::set<std::string>{"screens"} : std::set<std::string>{});
    if (c.refusal == nullptr) {
      ASSERT_EQ(result, 0) << why;
      // One file per item: ScreenArchive packs 50 blocks, and screen_049.scr shows each name
      // carries a three-digit number.
      EXPECT_EQ(Names(target).size(), 50u);
      EXPECT_EQ(Names(target).count("screen_049.scr"), 1u);
      continue;
    }
    EXPECT_EQ(result, 1);
    EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    // A refused unpack leaves an existing folder as it was: an empty one stays empty, and the
    // user's file stays with its exact bytes.
    if (c.target == kEmpty) {
      EXPECT_EQ(Names(target), std::set<std::string>{});
    }
    if (c.target == kTaken) {
      EXPECT_EQ(Names(target), std::set<std::string>{"mine.txt"});
      EXPECT_TRUE(Contents(target + "/mine.txt") == Bytes(mine.begin(), mine.end()));
    }
    // Nothing is written beside the source archive either.
    EXPECT_EQ(Names(archives), std::set<std::string>{"scrndata.pud"});
  }
}

// Into the current folder, or an empty one named with or without a slash:
// the items land in it, all of them, or (a save failing) none.
TEST_F(WholeOutputsTest, UnpackFillsTheCurrentFolderWhenItIsEmpty) {
  // The test changes the process's working folder so that "." can be a target; every check in the
  // loop is an EXPECT, so the old folder is always restored at the end.
  const fs::path before = fs::current_path();
  const std::string here = Folder("here");
  fs::current_path(here);
  // The same folder spelled four ways: relative, relative with a slash, absolute, absolute with a
  // slash.
  for (const std::string& target : {std::string("."), std::string("./"), here, here + "/"}) {
    SCOPED_TRACE(target);
    std::string why;
    EXPECT_EQ(UnpackArchive(kGame + "/intro.pud", target, why), 0) << why;
    EXPECT_EQ(Names(here).count("frames.txt"), 1u);
    EXPECT_EQ(Names(here).size(), 2u) << "the frame list and its one frame";
    // A second unpack into the folder, now holding two files, is refused, so the emptiness check
    // holds for "." as well.
    EXPECT_EQ(UnpackArchive(kGame + "/intro.pud", target, why), 1) << "no longer empty";
    EXPECT_NE(why.find("is not empty"), std::string::npos) << why;
    // The folder is emptied so that the failing run starts from an empty target again.
    for (const std::string& name : Names(here)) fs::remove(fs::path(here) / name);
    {
      // The first item has already been placed when the second rename fails; an empty folder
      // afterward shows that item was taken out again.
      const FailingCall failing(SaveStep::Rename, 2);  // the second item
      EXPECT_EQ(UnpackArchive(kGame + "/intro.pud", target, why), 1);
    }
    EXPECT_NE(why.find("cannot write "), std::string::npos) << why;
    EXPECT_EQ(Names(here), std::set<std::string>{}) << "none of the items, nothing beside them";
  }
  fs::current_path(before);
}

// The build's archives take their places as one set: a step that fails
// leaves the old archives and nothing beside them; the folder is flushed
// after the last rename; a file system without hard links builds all the
// same.
TEST_F(WholeOutputsTest, ABuildPlacesItsArchivesAllTogetherOrLeavesTheOldOnes) {
  // The eight archives a build writes; each starts as "the old <name>", so whether it was replaced
  // shows in its contents.
  const std::set<std::string> archives = {"image.pud",  "intro.pud",   "magoo.pud",    "mensch.pud",
                                          "presents.pud", "pukhpukh.pud", "scrndata.pud", "tunebox.pud"};
  struct Case {
    SaveStep step;
    int call;  // 0: none fails
    bool noLinks;
  };
  // Without hard links, the copies of the seven old archives kept aside are
  // named (renamed) before the first archive is placed.
  const Case cases[] = {{SaveStep::Open, 0, false},   {SaveStep::Open, 0, true},    {SaveStep::Open, 8, false},
                        {SaveStep::Byte, 3, false},   {SaveStep::Flush, 8, false},  {SaveStep::Rename, 1, false},
                        {SaveStep::Rename, 5, false}, {SaveStep::Rename, 15, true}};
  // In each case the build must find no problems in the sources and leave exactly the eight names.
  // It succeeds only when no call fails, and then matches the reference build in kGame and has
  // flushed the folder after its last rename. When it fails, every archive keeps its old text.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(fixtures::SaveStepName(c.step)) + " #" + std::to_string(c.call) +
                 (c.noLinks ? ", no hard links" : ""));
    const std::string game = Folder("game");
    for (const std::string& a : archives) Put(game + "/" + a, "the old " + a);
    Problems problems;
    std::string why;
    bool built = false, flushed = false;
    {
      const FailingCall failing(c.step, c.call, c.noLinks);
      built = BuildGameFolder(std::string(KDZ_SOURCE_DIR) + "/data", game, problems, why);
      flushed = failing.FolderFlushedAfterTheLastRename();
    }
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(Names(game), archives);
    EXPECT_EQ(built, c.call == 0) << why;
    if (built) {
      for (const std::string& a : archives) EXPECT_TRUE(Contents(game + "/" + a) == Contents(kGame + "/" + a)) << a;
      EXPECT_TRUE(flushed);
      continue;
    }
    EXPECT_NE(why.find("cannot write " + game + "/"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    for (const std::string& a : archives) {
      const std::string old = "the old " + a;
      EXPECT_TRUE(Contents(game + "/" + a) == Bytes(old.begin(), old.end())) << a;
    }
  }
}

// A disk that fails the folder's flush after the archives took their
// places, or the third rename and every one after it so that the first two
// old archives cannot be put back: the build fails, and its one line says
// what is where. A build that works again completes the set and leaves the
// kept old archives to the user.
TEST_F(WholeOutputsTest, AFailedBuildsLineSaysWhereTheOldArchivesAre) {
  const std::vector<std::string> archives = {"image.pud",  "intro.pud",    "magoo.pud",    "mensch.pud",
                                             "presents.pud", "pukhpukh.pud", "scrndata.pud", "tunebox.pud"};
  // Two runs: the flush fails at its ninth call, or the renames fail from the third on through
  // AndEveryLaterOne.
  for (const bool flushFails : {true, false}) {
    SCOPED_TRACE(flushFails ? "the folder's flush fails" : "renames from the third on fail");
    const std::string game = Folder("game");
    for (const std::string& a : archives) Put(game + "/" + a, "the old " + a);
    Problems problems;
    std::string why;
    bool built = true;
    {
      FailingCall failing(flushFails ? SaveStep::Flush : SaveStep::Rename, flushFails ? 9 : 3);
      if (!flushFails) failing.AndEveryLaterOne();
      built = BuildGameFolder(std::string(KDZ_SOURCE_DIR) + "/data", game, problems, why);
    }
    EXPECT_FALSE(built);
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    std::set<std::string> names(archives.begin(), archives.end());
    for (size_t n = 0; n < archives.size(); ++n) {
      const std::string path = game + "/" + archives[n];
      // After a failed flush every archive is already new; when the renames fail from the third
      // on, only the first two in this list were placed and could not be put back. The expected
      // message naming magoo.pud, the third, relies on this list following the build's order.
      const bool isNew = flushFails || n < 2;
      EXPECT_EQ(Contents(path) == Contents(kGame + "/" + archives[n]), isNew) << archives[n];
      if (flushFails || !isNew) continue;
      // "<name> is the new one and its old one is kept as <kept>"
      const std::string told = archives[n] + " is the new one and its old one is kept as ";
      const size_t at = why.find(told);
      ASSERT_NE(at, std::string::npos) << why;
      // The kept path is cut from the message up to the next comma or semicolon; its file name
      // must be the archive's name followed by a dot, and the file must hold the old text.
      const std::string kept = why.substr(at + told.size(), why.find_first_of(",;", at) - at - told.size());
      EXPECT_EQ(pc::NameOf(kept).rfind(archives[n] + ".", 0), 0u) << kept;
      const std::string old = "the old " + archives[n];
      EXPECT_TRUE(Contents(kept) == Bytes(old.begin(), old.end())) << kept;
      names.insert(pc::NameOf(kept));
    }
    if (flushFails) {
      EXPECT_EQ(why, "cannot flush the folder " + game +
                         ": the disk failed, and the new archives in it may not survive a power cut");
    } else {
      const std::string start = "cannot write " + game + "/magoo.pud; not every old archive could be put back: ";
      EXPECT_EQ(why.rfind(start, 0), 0u) << why;
    }
    // The folder holds the eight archives plus the kept copies of the first two; after a failed
    // flush, only the eight.
    EXPECT_EQ(Names(game), names);
    // A build that works again succeeds and leaves the same names, so the kept copies stay for the
    // user to remove.
    ASSERT_TRUE(BuildGameFolder(std::string(KDZ_SOURCE_DIR) + "/data", game, problems, why)) << why;
    EXPECT_EQ(Names(game), names);
  }
}

// Each folder lacks valid items for the kind packed from it. Pack must return 1 with a one-line
// refusal, and the old archive must stay unchanged with nothing beside it.
TEST_F(WholeOutputsTest, PackRefusesAFolderWithoutItsItemsAndKeepsTheOldArchive) {
  const std::string empty = Folder("empty"), songs = Folder("songs"), texts = Folder("texts"),
                    cut = Folder("cut"), many = Folder("many");
  Put(songs + "/song_000.mid", "MThd");
  // Empty hint, scroll and frame lists, each refused under its own kind.
  Put(texts + "/hints.txt", "");
  Put(texts + "/scroll.txt", "");
  Put(texts + "/frames.txt", "");
  // The second frame line has three numbers, so the last frame is refused as lacking its fourth.
  Put(cut + "/frames.txt", "0 10 1 1\n0 10 1\n");
  Put(cut + "/frame_000.raw", "x");
  std::string list;
  // 256 frame lines and files, one more than the 255 frames pack accepts.
  for (int n = 0; n < 256; ++n) {
    list += "0 10 0 0\n";
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%03d.raw", n);
    Put(many + name, "");
  }
  Put(many + "/frames.txt", list);
  // Two sources of one screen: the later would take the other's place.
  const std::string twice = Folder("twice");
  Put(twice + "/screen_003.scr", "screen 3\n");
  Put(twice + "/screen_004.scr", "screen 4\n");
  // screen_009.scr declares screen 3, so pack must refuse it and name both files rather than let
  // either take the other's place.
  Put(twice + "/screen_009.scr", "# a copy of screen 3 kept under another name\nscreen 3\n");
  struct Case {
    ArchiveKind kind;
    std::string folder;
    std::string refusal;
  };
  const Case cases[] = {
      {ArchiveKind::Image, (dir_ / "missing").string(), "cannot list the folder"},
      {ArchiveKind::Image, empty, "no entry_NNN.bin files in"},
      {ArchiveKind::Image, songs, "no entry_NNN.bin files in"},
      {ArchiveKind::Screens, (dir_ / "missing").string(), "cannot list the folder"},
      {ArchiveKind::Screens, empty, "no screen_NNN.scr files in"},
      {ArchiveKind::Screens, songs, "no screen_NNN.scr files in"},
      {ArchiveKind::Screens, twice, twice + "/screen_009.scr: screen 3 is given by " + twice + "/screen_003.scr too"},
      {ArchiveKind::FrameFile, texts, "no frames in"},
      {ArchiveKind::FrameFile, cut, "the last frame has not all four numbers"},
      {ArchiveKind::FrameFile, many, "more than the 255 frames"},
      {ArchiveKind::HintText, texts, "hints.txt is empty"},
      {ArchiveKind::ScrollText, texts, "scroll.txt is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + " (" + c.refusal + ")");
    const std::string archives = Folder("archives"), archive = archives + "/the.pud";
    Put(archive, "the old archive");
    const Bytes old = Contents(archive);
    std::string why;
    EXPECT_EQ(PackArchive(c.kind, c.folder, archive, why), 1);
    EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    EXPECT_TRUE(Contents(archive) == old);
    EXPECT_EQ(Names(archives), std::set<std::string>{"the.pud"});
  }
}
