/*
 * Tests that ReadControlsFile reads the controls file "dodooby" in a private temporary directory
 * into ControlsRecord, with MusicOn and EffectsOn following from it. A missing or damaged file is
 * replaced by the default line before it is read. Values outside their tables fall back to their
 * defaults, and the three trailing overrides can force sound on. When the file cannot be written,
 * or is a folder or a fifo, the call returns 0, leaves the defaults in the record and leaves
 * nothing on disk changed. MachineInTempDir saves ControlsRecord before each test and restores it
 * afterwards, so one test's values never reach the next.
 */
#include "engine/controls_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/engine/device_test_support.h"
#include "tests/fixtures/failing_saves.h"

namespace {

using device_test::MachineInTempDir;

class ControlsFileTest : public MachineInTempDir {};

// The files a save of the controls file left beside it ("dodooby.*.part").
int FilesBeside() {
  // Counts names that begin with "dodooby." and end in ".part". The rfind at position 0 is a
  // prefix test, and each true match adds 1 to the count.
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    n += name.rfind("dodooby.", 0) == 0 && e.path().extension() == ".part";
  }
  return n;
}

TEST_F(ControlsFileTest, MissingFileIsCreatedWithTheDefaultLineAndRead) {
  // The record is cleared first, so any default seen afterwards must come from the read and not
  // from an earlier test.
  ControlsRecord = {};
  EXPECT_EQ(ReadControlsFile(), 1);
  EXPECT_EQ(ReadFile("dodooby"), "1 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1");
  // The 51 bytes are exactly the default line's 33 digit and sign characters plus 18 spaces, so no
  // newline is written after it.
  EXPECT_EQ(ReadFile("dodooby").size(), 51u);
  const ControlsValues& r = ControlsRecord;
  EXPECT_EQ(r.SoundLevel, 1);
  EXPECT_EQ(r.PortIndex, 2);
  EXPECT_EQ(r.DmaIndex, 2);
  EXPECT_EQ(r.IrqIndex, 4);
  EXPECT_EQ(r.InputDevice, 1);
  EXPECT_EQ(r.KeyLeft, 75);
  EXPECT_EQ(r.KeyRight, 77);
  EXPECT_EQ(r.KeyUp, 72);
  EXPECT_EQ(r.KeyDown, 80);
  EXPECT_EQ(r.KeyFire, 57);
  EXPECT_EQ(r.KeyWeapon1, 63);
  EXPECT_EQ(r.KeyWeapon4, 66);
  EXPECT_EQ(r.KeyGiveUp, 48);
  EXPECT_EQ(r.KeyPause, 25);
  EXPECT_EQ(r.PortOverride, -1);
  EXPECT_EQ(r.DmaOverride, -1);
  EXPECT_EQ(r.IrqOverride, -1);
  EXPECT_FALSE(MusicOn());
  EXPECT_FALSE(EffectsOn());
}

TEST_F(ControlsFileTest, AWrittenFileIsReadBackWithItsOwnValues) {
  WriteFile("dodooby", "2 3 4 5 4 30 32 17 31 29 2 3 4 5 49 24 -1 -1 -1\n");
  EXPECT_EQ(ReadControlsFile(), 1);
  const ControlsValues& r = ControlsRecord;
  // A stored level of 2 is read back as 3. The table below pins the other cases: 0 stays 0, 1
  // stays 1 and 3 becomes 4.
  EXPECT_EQ(r.SoundLevel, 3);
  EXPECT_EQ(r.PortIndex, 3);
  EXPECT_EQ(r.DmaIndex, 4);
  EXPECT_EQ(r.IrqIndex, 5);
  EXPECT_EQ(r.InputDevice, 4);
  EXPECT_EQ(r.KeyLeft, 30);
  EXPECT_EQ(r.KeyFire, 29);
  EXPECT_EQ(r.KeyWeapon2, 3);
  EXPECT_EQ(r.KeyGiveUp, 49);
  EXPECT_EQ(r.KeyPause, 24);
  // The file is read, never rewritten.
  EXPECT_EQ(ReadFile("dodooby"), "2 3 4 5 4 30 32 17 31 29 2 3 4 5 49 24 -1 -1 -1\n");
}

// Each case holds one controls line and what reading it must leave in the record and in the two
// sound switches.
struct SoundCase {
  const char* line;
  int32_t soundLevel;
  bool music;
  bool effects;
  int32_t portOverride;
  int32_t dmaOverride;
};

class ControlsSoundRules : public MachineInTempDir, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ControlsSoundRules, LevelFixUpsAndTheTwoRules) {
  const SoundCase& c = GetParam();
  WriteFile("dodooby", c.line);
  ASSERT_EQ(ReadControlsFile(), 1);
  EXPECT_EQ(ControlsRecord.SoundLevel, c.soundLevel);
  EXPECT_EQ(MusicOn(), c.music);
  EXPECT_EQ(EffectsOn(), c.effects);
  EXPECT_EQ(ControlsRecord.PortOverride, c.portOverride);
  EXPECT_EQ(ControlsRecord.DmaOverride, c.dmaOverride);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlsSoundRules,
    ::testing::Values(
        SoundCase{"0 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1", 0, false, false, -1, -1},
        SoundCase{"2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1", 3, true, true, -1, -1},
        SoundCase{"3 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1", 4, true, true, -1, -1},
        // FM-only card: music without effects.
        SoundCase{"2 8 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1", 3, true, false, -1, -1},
        // The 17th number is hexadecimal and forces sound on.
        SoundCase{"1 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 220 -1 -1", 3, true, true, 0x220, -1},
        // A DMA override (the 18th number) forces sound on as well.
        SoundCase{"0 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 5 -1", 3, true, true, -1, 5},
        // A port override keeps effects on even on the FM-only card.
        SoundCase{"2 8 2 4 1 75 77 72 80 57 63 64 65 66 48 25 240 -1 -1", 3, true, true, 0x240, -1},
        // Anything after the 19th number is ignored.
        SoundCase{"1 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1 7 junk", 1, false, false, -1, -1}));

struct RangeCase {
  const char* line;
  ControlsValues expected;
};

class ControlsOutOfRange : public MachineInTempDir, public ::testing::WithParamInterface<RangeCase> {};

// Every field not listed in a case is set to its default line value, so only the fields that
// differ show what was rejected.
TEST_P(ControlsOutOfRange, ValuesOutsideTheirTablesTakeTheirDefault) {
  WriteFile("dodooby", GetParam().line);
  ASSERT_EQ(ReadControlsFile(), 1);
  const ControlsValues& e = GetParam().expected;
  const ControlsValues& r = ControlsRecord;
  EXPECT_EQ(r.PortIndex, e.PortIndex);
  EXPECT_EQ(r.DmaIndex, e.DmaIndex);
  EXPECT_EQ(r.IrqIndex, e.IrqIndex);
  EXPECT_EQ(r.InputDevice, e.InputDevice);
  EXPECT_EQ(r.KeyLeft, e.KeyLeft);
  EXPECT_EQ(r.KeyRight, e.KeyRight);
  EXPECT_EQ(r.KeyUp, e.KeyUp);
  EXPECT_EQ(r.KeyDown, e.KeyDown);
  EXPECT_EQ(r.KeyFire, e.KeyFire);
  EXPECT_EQ(r.KeyWeapon1, e.KeyWeapon1);
  EXPECT_EQ(r.KeyWeapon4, e.KeyWeapon4);
  EXPECT_EQ(r.KeyGiveUp, e.KeyGiveUp);
  EXPECT_EQ(r.KeyPause, e.KeyPause);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlsOutOfRange,
    ::testing::Values(
        RangeCase{"1 9 7 9 9 256 -1 300 80 57 63 64 65 66 48 25 -1 -1 -1",
                  {1, 2, 2, 4, 1, 75, 77, 72, 80, 57, 63, 64, 65, 66, 48, 25, -1, -1, -1}},
        RangeCase{"1 -1 -3 -9 0 75 77 72 80 999 -5 64 65 1000 -48 4096 -1 -1 -1",
                  {1, 2, 2, 4, 1, 75, 77, 72, 80, 57, 63, 64, 65, 66, 48, 25, -1, -1, -1}},
        RangeCase{"1 8 6 8 4 255 0 1 80 57 63 64 65 66 48 25 -1 -1 -1",
                  {1, 8, 6, 8, 4, 255, 0, 1, 80, 57, 63, 64, 65, 66, 48, 25, -1, -1, -1}},
        RangeCase{"1 2 2 4 1 99999999999 77 72 80 57 63 64 65 66 48 25 -1 -1 -1",
                  {1, 2, 2, 4, 1, 75, 77, 72, 80, 57, 63, 64, 65, 66, 48, 25, -1, -1, -1}}));

// INT_MAX is kept as it is rather than raised like level 2, so the level fix-up cannot wrap around
// to a negative number.
TEST_F(ControlsFileTest, AHugeSoundLevelDoesNotOverflow) {
  WriteFile("dodooby", "2147483647 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1");
  ASSERT_EQ(ReadControlsFile(), 1);
  EXPECT_EQ(ControlsRecord.SoundLevel, 2147483647);
  EXPECT_TRUE(MusicOn());
}

class ControlsDamaged : public MachineInTempDir, public ::testing::WithParamInterface<const char*> {};

TEST_P(ControlsDamaged, IsReplacedByTheDefaultsAsIfMissing) {
  WriteFile("dodooby", GetParam());
  ControlsRecord = {};
  EXPECT_EQ(ReadControlsFile(), 1);
  EXPECT_EQ(ReadFile("dodooby"), ControlsDefaultLine);
  EXPECT_EQ(ControlsRecord.SoundLevel, 1);
  EXPECT_EQ(ControlsRecord.KeyLeft, 75);
  EXPECT_EQ(ControlsRecord.KeyPause, 25);
  EXPECT_EQ(ControlsRecord.PortOverride, -1);
  EXPECT_FALSE(EffectsOn());
}

// An empty line, text, 18 numbers instead of 19, a non-number key and an override "zz" that is not
// hexadecimal are each treated like a missing file.
INSTANTIATE_TEST_SUITE_P(Table, ControlsDamaged,
                         ::testing::Values("", "garbage", "1 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1",
                                           "1 2 2 4 1 75 x 72 80 57 63 64 65 66 48 25 -1 -1 -1",
                                           "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 zz -1 -1"));

// A full disk: the player's file stays as it was (a damaged one too, to be
// rewritten once it can be), and a missing one is not made empty.
TEST_F(ControlsFileTest, AFileThatCannotBeWrittenStaysAsItWas) {
  // Each old file is either empty or cut short, so each one would need rewriting. While the
  // FailingSaves object is alive, that rewrite fails and ReadControlsFile returns 0.
  for (const char* old : {"", "0 2 2 4 1 30 x", "4 2 2 4 1 30 32 17 31 29 2 3 4"}) {
    WriteFile("dodooby", old);
    {
      fixtures::FailingSaves full(fixtures::SaveStep::Byte, 10);
      EXPECT_EQ(ReadControlsFile(), 0) << old;
    }
    EXPECT_EQ(ReadFile("dodooby"), old);
    EXPECT_EQ(ControlsRecord.SoundLevel, 1) << "the defaults in the record";
    EXPECT_EQ(ControlsRecord.KeyLeft, 75);
  }
  // With no file at all, the failing save at byte 0 must not leave an empty file or a part file
  // behind.
  std::remove("dodooby");
  {
    fixtures::FailingSaves full(fixtures::SaveStep::Byte, 0);
    EXPECT_EQ(ReadControlsFile(), 0);
  }
  struct stat st;
  EXPECT_NE(stat("dodooby", &st), 0) << "no file made";
  EXPECT_EQ(FilesBeside(), 0) << "nothing left beside";
}

// A folder, a fifo or a link to a fifo of that name can be neither read as
// a file nor replaced; nothing waits on the fifo, and it stays one.
TEST_F(ControlsFileTest, UnreadableAndUncreatableFileLeavesTheDefaultsInTheRecord) {
  struct Case {
    const char* what;
    void (*make)();
    bool (*kept)(const struct stat&);
  };
  const Case cases[] = {
      {"a folder", [] { ASSERT_EQ(mkdir("dodooby", 0700), 0); },
       [](const struct stat& st) { return S_ISDIR(st.st_mode); }},
      {"a fifo", [] { ASSERT_EQ(mkfifo("dodooby", 0600), 0); },
       [](const struct stat& st) { return S_ISFIFO(st.st_mode); }},
      {"a link to a fifo",
       [] {
         ASSERT_EQ(mkfifo("pipe", 0600), 0);
         ASSERT_EQ(symlink("pipe", "dodooby"), 0);
       },
       [](const struct stat& st) { return S_ISFIFO(st.st_mode); }},
  };
  alarm(60);  // a read that waited on the fifo would hang the run
  for (const Case& c : cases) {
    // Each case's make step calls mkdir, mkfifo or symlink, which return errors if the name
    // already exists, so the previous case's entries are removed first.
    std::filesystem::remove_all("dodooby");
    std::filesystem::remove_all("pipe");
    c.make();
    ControlsRecord = {};
    EXPECT_EQ(ReadControlsFile(), 0) << c.what;
    EXPECT_EQ(ControlsRecord.SoundLevel, 1) << c.what;
    EXPECT_EQ(ControlsRecord.KeyFire, 57) << c.what;
    EXPECT_EQ(ControlsRecord.PortOverride, -1) << c.what;
    EXPECT_FALSE(MusicOn()) << c.what;
    EXPECT_FALSE(EffectsOn()) << c.what;
    struct stat st;
    // stat follows the link, so in the third case the kept check sees the fifo at the end of the
    // link and not the link itself.
    ASSERT_EQ(stat("dodooby", &st), 0) << c.what;
    EXPECT_TRUE(c.kept(st)) << c.what;
    EXPECT_EQ(FilesBeside(), 0) << c.what << ": nothing left beside";
  }
  alarm(0);
}

// These pin the table entries the range cases depend on: port index 2 is the default 0x220, and
// index 8 is 0x388, the FM-only choice.
TEST(ControlsTables, HardwareChoices) {
  EXPECT_EQ(SoundPortTable[0], 0);
  EXPECT_EQ(SoundPortTable[2], 0x220);
  EXPECT_EQ(SoundPortTable[7], 0x280);
  EXPECT_EQ(SoundPortTable[8], 0x388);
  EXPECT_EQ(SoundDmaTable[2], 1);
  EXPECT_EQ(SoundDmaTable[6], 7);
  EXPECT_EQ(SoundIrqTable[4], 7);
  EXPECT_EQ(SoundIrqTable[8], 15);
}

}  // namespace
