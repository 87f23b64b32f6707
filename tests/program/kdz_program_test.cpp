// The real kdz, run headless on the virtual clock with scripted input, on a
// small data set made here: the picture archive from the animation table
// and a screen archive whose five challenges are survival clocks.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/palettes.h"
#include "game/player_records.h"
#include "launcher/guard_words.h"
#include "platform/headless/script.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/process_end.h"
#include "tests/fixtures/screen_archive_builder.h"
#include "tests/program/records_changes.h"
#include "tests/program/screenshot_reader.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTypeClock = 5;
constexpr int32_t kSurvival = 22;
const int32_t kScreens[5] = {49, 25, 19, 78, 45};

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class KdzProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("kdz_program_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(fs::path(KDZ_BINARY_DIR) / "kdz", dir_ / "kdz");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteImages() { ASSERT_TRUE(ImageArchiveBuilder::FromAnimationTable().WriteTo((dir_ / "image.pud").string())); }

  // Each challenge a survival clock of `seconds`; the interlude empty.
  void WriteScreens(int32_t seconds, int32_t challenges = 5) {
    ScreenArchiveBuilder archive;
    for (int32_t n : std::vector<int32_t>(kScreens, kScreens + challenges)) {
      ScreenBuilder screen;
      screen.Object(kTypeClock, 150, 60, 4, {seconds, kSurvival});
      archive.Screen(n, screen);
    }
    archive.Screen(98, ScreenBuilder());
    ASSERT_TRUE(archive.WriteTo((dir_ / "scrndata.pud").string()));
  }

  void WriteScript(const std::vector<std::string>& lines) {
    std::ofstream s(dir_ / "script.txt");
    for (const auto& l : lines) s << l << "\n";
  }

  // Starts kdz in the folder (headless, on the virtual clock, with the
  // script when there is one); its process id, or -1.
  pid_t Launch(std::vector<std::string> args) {
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    std::vector<std::string> words = {(dir_ / "kdz").string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    setenv("KDZ_BACKEND", "headless", 1);
    setenv("KDZ_CLOCK", "virtual", 1);
    if (fs::exists(dir_ / "script.txt")) {
      setenv("KDZ_SCRIPT", (dir_ / "script.txt").c_str(), 1);
    } else {
      unsetenv("KDZ_SCRIPT");
    }
    pid_t pid = -1;
    const int spawned = asOtherUser_ && geteuid() == 0 ? SpawnAsNobody(argv, out, err, &pid)
                                                        : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
  }

  Outcome Start(std::vector<std::string> args, int seconds = 240) {
    Outcome run;
    const pid_t pid = Launch(std::move(args));
    if (pid < 0) return run;
    int status = fixtures::WaitForEnd(pid, seconds * 1000);
    if (status == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "kdz did not end";
    }
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(dir_ / "stdout.txt");
    run.err = ReadText(dir_ / "stderr.txt");
    return run;
  }

  // Root writes whatever the permissions say: the program then runs as the
  // unprivileged user, so that a read-only file is read-only for it too.
  // The folder is opened to it for the controls file.
  static int SpawnAsNobody(std::vector<char*>& argv, const fs::path& out, const fs::path& err, pid_t* pid) {
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
      if (dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
          setuid(65534) != 0) {
        _exit(127);
      }
      execve(argv[0], argv.data(), environ);
      _exit(127);
    }
    close(outFd);
    close(errFd);
    if (child < 0) return -1;
    *pid = child;
    return 0;
  }

  // Runs the next Start as another user than root (see SpawnAsNobody).
  void RunAsOtherUser() {
    asOtherUser_ = true;
    fs::permissions(dir_, fs::perms::all);
  }

  // A screenshot the script asked for; a failure when there is none.
  Screenshot Shot(const std::string& name) {
    Screenshot shot;
    EXPECT_TRUE(ReadScreenshot(dir_ / name, shot)) << name;
    return shot;
  }

  std::vector<uint8_t> Records() {
    std::ifstream in(dir_ / "hahork!.zup", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // Slot 0 of the records file, which must be whole.
  PlayerRecord FirstSlot() {
    const auto b = Records();
    EXPECT_EQ(b.size(), 4896u);
    PlayerRecord r;
    if (b.size() >= size_t(kPlayerRecordBytes)) DecodePlayerRecord(b.data(), r);
    return r;
  }

  fs::path dir_;
  bool asOtherUser_ = false;
};

// Picks slot 1 and names it "A", then the keys that follow.
std::vector<std::string> NamedPlayer(std::vector<std::string> then) {
  std::vector<std::string> s = {"100 press 1", "200 press a", "300 press enter"};
  s.insert(s.end(), then.begin(), then.end());
  return s;
}

// Whether the records file's error boxes stand on the screen: the message
// box (of a text `length` characters long) and the "<ANY INPUT>" box, each
// seen by its upper edge, face and lower edge in their colours.
bool RecordsAlertShown(const Screenshot& shot, int length) {
  const int32_t upper = ShownColour(GamePalette + 3 * 12);
  const int32_t face = ShownColour(GamePalette + 3 * 15);
  const int32_t lower = ShownColour(GamePalette + 3 * 18);
  const auto box = [&](int x, int y, int width, int height) {
    return shot.Rgb(x + width / 2, y) == upper && shot.Rgb(x + 3, y + 3) == face &&
           shot.Rgb(x + width - 4, y + height - 4) == face && shot.Rgb(x + width / 2, y + height - 1) == lower;
  };
  return box(10, 40, 8 * length + 20, 28) && box(200, 170, 8 * 11 + 15, 20);
}

// The nine slots of a fresh records file.
void WriteFreshRecords(const fs::path& file) {
  uint8_t bytes[kPlayerRecordBytes];
  EncodePlayerRecord(FreshPlayerRecord(), bytes);
  std::ofstream out(file, std::ios::binary);
  for (int s = 0; s < kPlayerSlots; ++s) out.write(reinterpret_cast<const char*>(bytes), kPlayerRecordBytes);
}

TEST_F(KdzProgramTest, WithoutTheGuardWordItRefusesAndEndsWithZero) {
  WriteScript({"# nothing to press: the program ends by itself"});
  const std::vector<std::vector<std::string>> lines = {
      {}, {"QUORBLY"}, {"Quorbly"}, {kGameGuardWord, "extra"}, {"extra", kGameGuardWord}};
  for (const auto& args : lines) {
    const Outcome run = Start(args);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("Please use GUNKS.EXE to start game!"), std::string::npos);
    EXPECT_NE(run.out.find("\u250c\u2500\u2500"), std::string::npos) << "the box's top edge";
  }
  EXPECT_FALSE(fs::exists(dir_ / "dodooby")) << "nothing was started";
}

// Rows of text-screen cells in a 640x200 screenshot that hold any lit pixel.
std::vector<int> LitTextRows(const fs::path& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<int> rows;
  if (!png_image_begin_read_from_file(&image, png.c_str())) return rows;
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (image.width != 640 || image.height != 200 ||
      !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return rows;
  }
  for (int row = 0; row < 25; ++row) {
    if (std::any_of(pixels.begin() + row * 8 * 640, pixels.begin() + (row + 1) * 8 * 640, [](uint8_t v) { return v > 60; }))
      rows.push_back(row);
  }
  return rows;
}

TEST_F(KdzProgramTest, AMissingArchiveEndsThroughTheFatalErrorScreen) {
  // A shot after the end takes the screen the program left: the error's
  // lines on the text screen, as the console printed them.
  WriteScript({"100 shot end.png"});
  Outcome run = Start({kGameGuardWord});
  EXPECT_EQ(LitTextRows(dir_ / "end.png"), (std::vector<int>{0, 1, 2, 3, 4, 5, 11, 12}))
      << "the message, the rule, three lines, the rule, ABNORMAL TERMINATION and the cursor below";
  EXPECT_EQ(run.code, 255);
  EXPECT_NE(run.out.find("Unable to open image.pud!"), std::string::npos);
  EXPECT_NE(run.out.find("A major *ERROR* has occurred!"), std::string::npos);
  EXPECT_EQ(run.out.find("Error Number"), std::string::npos);
  EXPECT_NE(run.err.find("ABNORMAL TERMINATION"), std::string::npos);

  WriteImages();
  run = Start({kGameGuardWord});
  EXPECT_EQ(run.code, 255);
  EXPECT_NE(run.out.find("Unable to open scrndata.pud!"), std::string::npos);
}

TEST_F(KdzProgramTest, QuitFromTheMenuShowsTheOrderingNoticeAndEndsWithZero) {
  WriteImages();
  WriteScreens(1);
  WriteScript(NamedPlayer({"400 press esc", "500 press y", "600 press space", "5000 shot end.png"}));
  const Outcome run = Start({kGameGuardWord});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("ORDER YOUR COPY OF SHAREWARE TODAY!"), std::string::npos);
  EXPECT_NE(run.out.find("Print ORDER.FRM..."), std::string::npos);
  const std::vector<int> lit = LitTextRows(dir_ / "end.png");
  ASSERT_FALSE(lit.empty()) << "a shot after the end shows the ordering screen";
  EXPECT_EQ(lit.front(), 0);
  EXPECT_EQ(lit.back(), 22) << "down to the cursor's row";
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;

  // The first run made the file: slot 0 named and marked played, the rest fresh.
  const auto b = Records();
  ASSERT_EQ(b.size(), 4896u);
  PlayerRecord fresh = FreshPlayerRecord();
  uint8_t golden[kPlayerRecordBytes];
  EncodePlayerRecord(fresh, golden);
  for (int s = 1; s < 9; ++s) EXPECT_EQ(std::memcmp(golden, b.data() + s * 544, 544), 0) << s;
  std::strcpy(fresh.playerName, "A");
  fresh.lastPosition = 0;
  EncodePlayerRecord(fresh, golden);
  EXPECT_EQ(std::memcmp(golden, b.data(), 544), 0);
}

// Slot 1 named, NEW GAME, and a space every 50 ticks: on survival clocks of
// a second every challenge is won, and the record saved at every start
// and win.
std::vector<std::string> NewGameWinningRun() {
  std::vector<std::string> keys = {"400 press up", "500 press up", "600 press enter"};
  for (int t = 700; t < 16000; t += 50) keys.push_back(std::to_string(t) + " press space");
  return NamedPlayer(keys);
}

TEST_F(KdzProgramTest, ARunWhoseScriptHasNoCloseIsStoppedTenMinutesAfterItsLastEvent) {
  WriteImages();
  WriteScreens(1);
  // Left at the menu, which waits for a key; the last event comes more
  // than ten minutes after the keys, and the run goes on beyond it.
  WriteScript(NamedPlayer({"90000 shot menu.png"}));
  const Outcome run = Start({kGameGuardWord});
  EXPECT_EQ(run.code, pc::headless::kScriptEndedExit);
  EXPECT_TRUE(fs::exists(dir_ / "menu.png")) << "not stopped ten minutes after the keys";
  EXPECT_EQ(run.err,
            "kdz: input script ended at tick 90000; the run was stopped after 10 minutes of machine time without "
            "input\n");
}

TEST_F(KdzProgramTest, NewGameWinsEveryPositionAndEndsAfterTheLast) {
  WriteImages();
  WriteScreens(1);
  WriteScript(NewGameWinningRun());
  const Outcome run = Start({kGameGuardWord});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("ORDER YOUR COPY OF SHAREWARE TODAY!"), std::string::npos);
  const PlayerRecord r = FirstSlot();
  EXPECT_STREQ(r.playerName, "A");
  for (int p = 0; p < 5; ++p) EXPECT_EQ(r.positionState[p], kPositionCompleted) << p;
  EXPECT_EQ(r.lastPosition, 4);
  EXPECT_EQ(r.masterLevel, 225) << "NEW GAME reset the slot";
}

TEST_F(KdzProgramTest, AFatalErrorInPlayEndsWith255AndLeavesTheMachineCleanly) {
  WriteImages();
  WriteScreens(1, 1);  // the second challenge's screen is missing
  std::vector<std::string> keys = {"400 press up", "500 press up", "600 press enter"};
  for (int t = 700; t < 6000; t += 50) keys.push_back(std::to_string(t) + " press space");
  WriteScript(NamedPlayer(keys));
  const Outcome run = Start({kGameGuardWord});
  EXPECT_EQ(run.code, 255);
  EXPECT_NE(run.out.find("Error reading PUD file"), std::string::npos);
  EXPECT_NE(run.err.find("ABNORMAL TERMINATION"), std::string::npos);
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  const PlayerRecord r = FirstSlot();
  EXPECT_EQ(r.positionState[0], kPositionCompleted) << "the won challenge was recorded before";
}

TEST_F(KdzProgramTest, AtTheBypassThresholdF2PassesTheChallengeWithoutCompletingIt) {
  WriteImages();
  WriteScreens(1);
  // Slot 1 already named, with the first challenge's bypass threshold of
  // lost attempts behind it.
  {
    PlayerRecord named = FreshPlayerRecord();
    std::strcpy(named.playerName, "A");
    named.lastPosition = 0;
    named.positionTries[0] = 5;
    uint8_t bytes[kPlayerRecordBytes];
    std::ofstream file(dir_ / "hahork!.zup", std::ios::binary);
    EncodePlayerRecord(named, bytes);
    file.write(reinterpret_cast<const char*>(bytes), kPlayerRecordBytes);
    EncodePlayerRecord(FreshPlayerRecord(), bytes);
    for (int s = 1; s < 9; ++s) file.write(reinterpret_cast<const char*>(bytes), kPlayerRecordBytes);
  }
  // The name is kept with Enter, RESUME LAST GAME is chosen, and F2 starts
  // every challenge and answers the bypass page.
  std::vector<std::string> keys = {"100 press 1", "200 press enter", "300 press enter"};
  for (int t = 400; t < 16000; t += 50) keys.push_back(std::to_string(t) + " press f2");
  WriteScript(keys);
  const Outcome run = Start({kGameGuardWord});
  EXPECT_EQ(run.code, 0);
  const PlayerRecord r = FirstSlot();
  EXPECT_STREQ(r.playerName, "A");
  EXPECT_EQ(r.positionState[0], kPositionReached) << "passed, not completed";
  EXPECT_EQ(r.positionTries[0], 5);
  for (int p = 1; p < 5; ++p) EXPECT_EQ(r.positionState[p], kPositionCompleted) << p;
}

TEST_F(KdzProgramTest, EscInAChallengeGoesBackToTheMenu) {
  WriteImages();
  WriteScreens(599);
  std::vector<std::string> keys = {"400 press up", "500 press up", "600 press enter"};
  for (int t = 700; t < 1400; t += 50) keys.push_back(std::to_string(t) + " press space");
  keys.insert(keys.end(), {"2000 down esc", "2030 up esc", "2600 press esc", "2700 press y", "2800 press space"});
  WriteScript(NamedPlayer(keys));
  const Outcome run = Start({kGameGuardWord});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("ORDER YOUR COPY OF SHAREWARE TODAY!"), std::string::npos);
  const PlayerRecord r = FirstSlot();
  EXPECT_EQ(r.positionState[0], kPositionReached) << "played, not won";
  EXPECT_EQ(r.lastPosition, 0);
  EXPECT_EQ(r.positionState[1], kPositionNotReached);
}

// A records file the player cannot write: the Enter that names the player
// leads to the error boxes, which stay up (its release does not close
// them) until the next key; the options' write that fails again later is
// not reported a second time.
TEST_F(KdzProgramTest, ARecordsFileErrorStaysUpUntilTheNextKeyAndIsReportedOnce) {
  WriteImages();
  WriteScreens(1);
  WriteFreshRecords(dir_ / "hahork!.zup");
  const std::vector<uint8_t> before = Records();
  fs::permissions(dir_ / "hahork!.zup", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunAsOtherUser();
  WriteScript(NamedPlayer({"310 shot named.png", "700 shot later.png", "800 press space", "850 shot menu.png",
                           "900 press down", "950 press down", "1000 press enter", "1050 shot options.png",
                           "1100 press esc", "1200 shot back.png", "1300 press esc", "1400 press y",
                           "1500 press space"}));
  const Outcome run = Start({kGameGuardWord}, 120);
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("ORDER YOUR COPY OF SHAREWARE TODAY!"), std::string::npos);
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  const int length = int(std::strlen("Unable to open player file!"));
  EXPECT_TRUE(RecordsAlertShown(Shot("named.png"), length)) << "shown after the Enter";
  EXPECT_TRUE(RecordsAlertShown(Shot("later.png"), length)) << "still up, its release long past";
  const Screenshot menu = Shot("menu.png");
  EXPECT_FALSE(RecordsAlertShown(menu, length)) << "closed by the next key";
  EXPECT_NE(Shot("options.png").rgb, menu.rgb) << "the options screen was shown";
  const Screenshot back = Shot("back.png");
  EXPECT_FALSE(RecordsAlertShown(back, length)) << "the failing write on leaving the options is not reported again";
  EXPECT_EQ(back.rgb, menu.rgb) << "the menu afresh";
  EXPECT_EQ(Records(), before);
}

// A records file that cannot be made: its creation is reported, and the
// nine unreadable slots of the listing that follows are not reported again.
TEST_F(KdzProgramTest, AFailedCreationIsReportedAndTheUnreadableSlotsAfterItAreNot) {
  WriteImages();
  WriteScreens(1);
  fs::create_symlink("nowhere/hahork!.zup", dir_ / "hahork!.zup");  // a name that no file can take
  WriteScript({"100 shot created.png", "200 press space", "300 shot listed.png", "400 press 1", "500 press a",
               "600 press enter", "700 press space", "800 press esc", "900 press y", "1000 press space"});
  const Outcome run = Start({kGameGuardWord}, 120);
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("ORDER YOUR COPY OF SHAREWARE TODAY!"), std::string::npos);
  EXPECT_TRUE(RecordsAlertShown(Shot("created.png"), int(std::strlen("Unable to create player file!"))));
  EXPECT_FALSE(RecordsAlertShown(Shot("listed.png"), int(std::strlen("Unable to read player record!"))));
}

// What `kdzdata records` says of a records file: empty when it is whole.
std::string RecordsVerdict(const fs::path& file) {
  const std::string out = (file.parent_path() / "verdict.txt").string();
  const std::string command = std::string(KDZ_BINARY_DIR) + "/tools/kdzdata records '" + file.string() + "' >'" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  return status == 0 ? std::string() : "kdzdata records: " + ReadText(out);
}

// The real game killed (SIGKILL) at every step of saves at the start and in
// the middle of a run: the records file is never short or torn, but one of
// the files the run saves whole (or none, before its first save).
TEST_F(KdzProgramTest, AKillAtAnyStepOfASaveLeavesTheRecordsFileOldOrNew) {
  WriteImages();
  WriteScreens(1);
  WriteScript(NewGameWinningRun());
  const fs::path records = dir_ / "hahork!.zup";

  // The run without a kill: each file it moves in is read while the run is
  // stopped right behind that move. On a loaded machine the run may get to
  // a later move before it stops; the file of that move is read then, and
  // runs go on until each move's file has been read once (the runs are alike
  // move for move, on the virtual clock).
  std::vector<std::vector<uint8_t>> saved;  // by move; empty until read
  std::vector<int> movedIn;  // which change moved each one in (1 is the first)
  // Every run starts on the same folder (a kill may leave a file beside).
  const auto startAfresh = [&] {
    fs::remove(records);
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().extension() == ".part") fs::remove(e.path());
    }
  };
  const auto runThrough = [&] {
    startAfresh();
    RecordsChanges watch(dir_);
    const pid_t pid = Launch({kGameGuardWord});
    ASSERT_GT(pid, 0);
    const int ended = fixtures::ProcessEnd(pid);
    std::vector<int> moved;
    int changes = 0;
    const auto count = [&](const std::vector<bool>& next) {
      for (const bool move : next) {
        ++changes;
        if (move) moved.push_back(changes);
      }
    };
    for (std::vector<bool> next; !(next = watch.Next(ended)).empty();) {
      const size_t moves = moved.size();
      count(next);
      if (moved.size() == moves) continue;
      kill(pid, SIGSTOP);
      siginfo_t info{};
      waitid(P_PID, pid, &info, WSTOPPED | WEXITED | WNOWAIT);
      count(watch.Take());
      if (saved.size() < moved.size()) saved.resize(moved.size());
      if (saved[moved.size() - 1].empty()) saved[moved.size() - 1] = Records();
      kill(pid, SIGCONT);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    if (movedIn.empty()) movedIn = moved;
    EXPECT_EQ(moved, movedIn) << "the runs save alike";
  };
  const auto allRead = [&] {
    return !saved.empty() && std::none_of(saved.begin(), saved.end(), [](const auto& f) { return f.empty(); });
  };
  for (int run = 0; run < 8 && !allRead(); ++run) {
    runThrough();
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(allRead()) << "some save was always followed by the next before the run could be stopped";
  ASSERT_GE(saved.size(), 10u) << "saved at the naming, NEW GAME and every start and win";
  EXPECT_EQ(RecordsVerdict(records), "");

  // Every step of the first two saves (the file made, the player named) and
  // of one in the middle of the run: its new file, bytes, close and move
  // (four changes, the last the move). The kill comes as soon as the step is
  // seen.
  std::vector<int> killAt;
  for (const size_t save : {size_t(0), size_t(1), saved.size() / 2}) {
    for (int step = 3; step >= 0; --step) killAt.push_back(movedIn[save] - step);
  }
  for (const int k : killAt) {
    startAfresh();
    RecordsChanges watch(dir_);
    const pid_t pid = Launch({kGameGuardWord});
    ASSERT_GT(pid, 0);
    const int ended = fixtures::ProcessEnd(pid);
    int seen = 0;
    for (std::vector<bool> next; seen < k && !(next = watch.Next(ended)).empty();) seen += int(next.size());
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ended);
    ASSERT_GE(seen, k) << "the run ended before change " << k;
    if (!fs::exists(records)) {
      EXPECT_LT(k, movedIn[0]) << "killed at change " << k << ": the file is gone";
      continue;
    }
    EXPECT_NE(std::find(saved.begin(), saved.end(), Records()), saved.end())
        << "killed at change " << k << ": a file the run never saved (" << Records().size() << " bytes)";
    EXPECT_EQ(RecordsVerdict(records), "") << "killed at change " << k;
  }
}

}  // namespace
