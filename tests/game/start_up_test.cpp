// The start-up's checks and texts: the guard word, the picture archive's
// place beside the program at any path length, the refusal boxes and the
// fatal-error screen.
#include <gtest/gtest.h>

#include <string>

#include "game/end_screens.h"
#include "game/start_up.h"
#include "launcher/guard_words.h"

namespace {

// Acceptance needs exactly two arguments with the second equal to kGameGuardWord: a change of
// case, a missing word, a repeated word or extra trailing characters all fail.
TEST(StartUpTest, OnlyTheGuardWordAloneIsAccepted) {
  const char* ok[] = {"kdz", kGameGuardWord};
  EXPECT_TRUE(GuardWordAccepted(2, ok));
  const char* upper[] = {"kdz", "QUORBLY"};
  const char* mixed[] = {"kdz", "Quorbly"};
  const char* none[] = {"kdz"};
  const char* two[] = {"kdz", kGameGuardWord, kGameGuardWord};
  const char* longer[] = {"kdz", "quorblyx"};
  EXPECT_FALSE(GuardWordAccepted(2, upper));
  EXPECT_FALSE(GuardWordAccepted(2, mixed));
  EXPECT_FALSE(GuardWordAccepted(1, none));
  EXPECT_FALSE(GuardWordAccepted(3, two));
  EXPECT_FALSE(GuardWordAccepted(2, longer));
}

TEST(StartUpTest, ThePictureArchiveLiesBesideTheProgramWhateverThePathsLength) {
  // The name after the last backslash or drive colon is replaced by image.pud. With no separator,
  // or a null path, the result is the bare name.
  EXPECT_EQ(BuildImagePath("C:\\GAMES\\KDZ.EXE"), "C:\\GAMES\\image.pud");
  EXPECT_EQ(BuildImagePath("KDZ.EXE"), "image.pud");
  EXPECT_EQ(BuildImagePath("A:KDZ.EXE"), "A:image.pud");
  EXPECT_EQ(BuildImagePath(nullptr), "image.pud");
  std::string deep = "\\";
  for (int i = 0; i < 40; ++i) deep += "FOLDER" + std::to_string(i) + "\\";
  // Forty nested folders make a path far over 80 characters, and it must still come back whole.
  EXPECT_EQ(BuildImagePath((deep + "kdz").c_str()), deep + "image.pud") << "no 80-character limit";
}

TEST(StartUpTest, TheRefusalBoxIsAsWideAsItsMessage) {
  const std::string box = MessageBox("Please use GUNKS.EXE to start game!");
  std::string edge;
  // The edge is 37 long: the 35-character message plus one space on each side. Two newlines come
  // before the box and two blank lines after it.
  for (int i = 0; i < 37; ++i) edge += "\u2500";
  EXPECT_EQ(box, "\n\n\u250c" + edge + "\u2510\n\u2502 Please use GUNKS.EXE to start game! \u2502\n\u2514" + edge +
                     "\u2518\n\n\n");
}

TEST(EndScreensTest, TheFatalErrorScreenShowsTheNumberOnlyWhenThereIsOne) {
  std::string rule;
  for (int i = 0; i < 79; ++i) rule += "\u2500";
  const std::string advice = rule + "\nA major *ERROR* has occurred!\n" +
                             "Due to the nature of these errors, your computer may be unstable.\n" +
                             "We recommend that you reboot your computer.\n" + rule + "\n\n\n\n\n\n";
  // A number of -1 leaves out the Error Number line, 12 puts it before the message, and a null
  // message leaves only the advice between its two 79-character rules.
  EXPECT_EQ(std::string(FatalErrorText("Unable to open image.pud!", -1)), "Unable to open image.pud!\n" + advice);
  EXPECT_EQ(std::string(FatalErrorText("X", 12)), "Error Number: 12\nX\n" + advice);
  EXPECT_EQ(std::string(FatalErrorText(nullptr, -1)), advice);
}

TEST(EndScreensDeathTest, AFatalErrorEndsWith255AndTheAbnormalEnd) {
  // FatalError must end the process with exit code 255 and write text matching ABNORMAL
  // TERMINATION to stderr.
  EXPECT_EXIT(FatalError("Error reading PUD file", -1), ::testing::ExitedWithCode(255), "ABNORMAL TERMINATION");
}

}  // namespace
