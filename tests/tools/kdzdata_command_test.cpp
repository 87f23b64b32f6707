// The real kdzdata on what a modder or a script might hand it: a fifo, a
// folder, a device or a file larger than the game could load in place of
// an input is refused at once with one line; a number argument is a whole
// number in its range or the command stops, naming it; a build that cannot
// replace every archive leaves the old ones.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/process_end.h"

namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string(KDZ_BINARY_DIR) + "/tools/kdzdata";
const std::string kGame = std::string(KDZ_BINARY_DIR) + "/game";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
  return names;
}

struct Ended {
  int code = -1;  // -1: killed by a signal, or still running at the limit
  std::string err;
};

class KdzdataCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("kdz_kdzdata_command_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "logs");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Folder(const std::string& name) {
    fs::remove_all(dir_ / name);
    fs::create_directories(dir_ / name);
    return dir_ / name;
  }

  // Runs kdzdata with `args` to its end; one that runs on past two minutes
  // (waiting on a fifo, reading without end) is stopped and counts as -1.
  Ended Run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {kTool};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path out = dir_ / "logs" / "stdout.txt", err = dir_ / "logs" / "stderr.txt";
    const int inFd = open("/dev/null", O_RDONLY);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Ended ended;
    if (inFd < 0 || outFd < 0 || errFd < 0) return ended;
    const pid_t child = fork();
    if (child == 0) {
      if (dup2(inFd, 0) >= 0 && dup2(outFd, 1) >= 0 && dup2(errFd, 2) >= 0) execv(argv[0], argv.data());
      _exit(127);
    }
    close(inFd);
    close(outFd);
    close(errFd);
    if (child < 0) return ended;
    const int status = fixtures::WaitForEnd(child, 120000);
    if (status == -1) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      ended.err = "still running after two minutes";
      return ended;
    }
    ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ended.err = ReadText(err);
    return ended;
  }

  fs::path dir_;
};

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

// A command refused with `code`: one line that says `says`, and nothing
// written into `out`.
void ExpectRefused(const Ended& ended, int code, const std::string& says, const fs::path& out) {
  EXPECT_EQ(ended.code, code) << ended.err;
  EXPECT_TRUE(OneLine(ended.err)) << ended.err;
  EXPECT_NE(ended.err.find(says), std::string::npos) << ended.err;
  EXPECT_EQ(Names(out), std::set<std::string>{});
}

}  // namespace

TEST_F(KdzdataCommandTest, AnInputThatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
  enum Special { kFifo, kFolder, kDevice, kSparse };
  struct Input {
    const char* name;
    Special special;
    const char* says;
  };
  const Input inputs[] = {
      {"a fifo", kFifo, "not a regular file"},
      {"a folder", kFolder, "not a regular file"},
      {"/dev/zero", kDevice, "not a regular file"},
      {"a 2 GB sparse file", kSparse, "bytes, larger than the "},
  };
  // Each command with its input "@" (a file of that name in the case's
  // folder, or the folder itself as "@/").
  struct Command {
    const char* input;
    std::vector<std::string> args;
  };
  const Command commands[] = {
      {"mensch.pud", {"list", "@"}},
      {"magoo.pud", {"unpack", "@", "out/unpacked"}},
      {"hahork!.zup", {"records", "@"}},
      {"intro.pud", {"frames", "@", "out/frames.png"}},
      {"image.pud", {"sheet", "@", "out/sheet.png"}},
      {"font.sf2", {"music-font", "@", "out/music.sf2"}},
      {"hints.txt", {"pack", "hints", "@/", "out/mensch.pud"}},
      {"scrndata.pud", {"validate", "@/"}},
  };
  for (const Input& in : inputs) {
    for (const Command& c : commands) {
      SCOPED_TRACE(c.args[0] + " on " + in.name);
      const fs::path folder = Folder("case"), out = Folder("out"), input = folder / c.input;
      // validate finds every other archive whole.
      for (const char* archive : {"image.pud", "intro.pud", "presents.pud", "mensch.pud", "magoo.pud",
                                  "tunebox.pud", "pukhpukh.pud"})
        if (c.args[0] == "validate") fs::copy_file(kGame + "/" + archive, folder / archive);
      switch (in.special) {
        case kFifo: ASSERT_EQ(mkfifo(input.c_str(), 0600), 0); break;
        case kFolder: fs::create_directory(input); break;
        case kDevice: fs::create_symlink("/dev/zero", input); break;
        case kSparse: {
          const int fd = open(input.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          ASSERT_GE(fd, 0);
          ASSERT_EQ(ftruncate(fd, off_t(2) << 30), 0);
          close(fd);
          break;
        }
      }
      std::vector<std::string> args;
      for (const std::string& a : c.args) {
        if (a == "@") args.push_back(input.string());
        else if (a == "@/") args.push_back(folder.string());
        else if (a.rfind("out/", 0) == 0) args.push_back((out / a.substr(4)).string());
        else args.push_back(a);
      }
      ExpectRefused(Run(args), 1, in.says, out);
    }
  }
}

// Every form the usage shows: the ids and the scale are optional, each
// after the one before it.
TEST_F(KdzdataCommandTest, SheetTakesEveryFormOfItsUsage) {
  const std::string image = kGame + "/image.pud";
  const std::vector<std::vector<std::string>> forms = {
      {}, {"330"}, {"5", "9"}, {"5", "9", "1"}, {"337", "337", "4"}};
  for (const auto& form : forms) {
    std::string shown;
    for (const std::string& a : form) shown += " " + a;
    SCOPED_TRACE("sheet <image.pud> <out.png>" + shown);
    const fs::path out = Folder("out");
    std::vector<std::string> args = {"sheet", image, (out / "sheet.png").string()};
    args.insert(args.end(), form.begin(), form.end());
    const Ended ended = Run(args);
    EXPECT_EQ(ended.code, 0) << ended.err;
    EXPECT_TRUE(ended.err.empty()) << ended.err;
    EXPECT_EQ(Names(out), std::set<std::string>{"sheet.png"});
  }
  // A last id before the first draws nothing, and says so.
  const fs::path out = Folder("out");
  const Ended ended = Run({"sheet", image, (out / "sheet.png").string(), "9", "5"});
  EXPECT_EQ(ended.code, 1);
  EXPECT_NE(ended.err.find("no ids to show"), std::string::npos) << ended.err;
}

TEST_F(KdzdataCommandTest, ANumberArgumentIsWholeAndInItsRange) {
  struct Case {
    std::vector<std::string> args;  // "out" is the picture
    const char* named;
  };
  const std::string image = kGame + "/image.pud";
  const Case cases[] = {
      {{"preview", kGame, "abc", "out"}, "kdzdata preview: screen \"abc\" is not a number from 0 to 149"},
      {{"preview", kGame, "5x", "out"}, "screen \"5x\" is not a number"},
      {{"preview", kGame, "", "out"}, "screen \"\" is not a number"},
      {{"preview", kGame, " 7", "out"}, "screen \" 7\" is not a number"},
      {{"preview", kGame, "150", "out"}, "screen \"150\" is not a number from 0 to 149"},
      {{"preview", kGame, "-1", "out"}, "screen \"-1\" is not a number"},
      {{"preview", kGame, "4294967345", "out"}, "screen \"4294967345\" is not a number"},
      {{"sheet", image, "out", "x", "3"}, "kdzdata sheet: first id \"x\" is not a number from 0 to 337"},
      {{"sheet", image, "out", "0", "400"}, "last id \"400\" is not a number from 0 to 337"},
      {{"sheet", image, "out", "0", "3", "0"}, "scale \"0\" is not a number from 1 to 4"},
      {{"sheet", image, "out", "0", "3", "16"}, "scale \"16\" is not a number from 1 to 4"},
      {{"sheet", image, "out", "0", "3", "2.5"}, "scale \"2.5\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const fs::path out = Folder("out");
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
      if (a == "out") a = (out / "picture.png").string();
    ExpectRefused(Run(args), 2, c.named, out);
  }
}

// What a build finds in an archive's place: the game's own rules for its
// files hold. A link to a regular file is followed, and that file gets the
// new archive; anything else that cannot be replaced (a folder of the
// user's, a fifo, a link to one, a write-protected archive) is refused with
// one line, and every old archive is kept.
TEST_F(KdzdataCommandTest, ABuildReplacesOnlyWhatTheGameWouldAndOtherwiseLeavesTheOldArchives) {
  const std::vector<std::string> archives = {"image.pud", "intro.pud", "magoo.pud", "mensch.pud",
                                             "presents.pud", "pukhpukh.pud", "scrndata.pud"};
  struct Case {
    const char* what;
    void (*make)(const fs::path& song, const fs::path& elsewhere);
    bool builds;
  };
  const Case cases[] = {
      {"a folder of the user's",
       [](const fs::path& song, const fs::path&) {
         fs::create_directory(song);
         std::ofstream(song / "mine.txt") << "the user's own";
       },
       false},
      {"a fifo", [](const fs::path& song, const fs::path&) { ASSERT_EQ(mkfifo(song.c_str(), 0600), 0); }, false},
      {"a link to a fifo",
       [](const fs::path& song, const fs::path& elsewhere) {
         ASSERT_EQ(mkfifo((elsewhere / "pipe").c_str(), 0600), 0);
         fs::create_symlink(elsewhere / "pipe", song);
       },
       false},
      {"a write-protected archive",
       [](const fs::path& song, const fs::path&) {
         std::ofstream(song) << "the old tunebox.pud";
         ASSERT_EQ(chmod(song.c_str(), 0444), 0);
       },
       false},
      {"a link to an archive elsewhere",
       [](const fs::path& song, const fs::path& elsewhere) {
         std::ofstream(elsewhere / "songs.pud") << "the old tunebox.pud";
         fs::create_symlink(elsewhere / "songs.pud", song);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Root writes a write-protected file all the same, as the game would.
    if (std::string(c.what) == "a write-protected archive" && geteuid() == 0) continue;
    const fs::path game = Folder("game"), elsewhere = Folder("elsewhere");
    for (const std::string& a : archives) std::ofstream(game / a) << "the old " << a;
    c.make(game / "tunebox.pud", elsewhere);
    const fs::file_type kind = fs::symlink_status(game / "tunebox.pud").type();
    const Ended ended = Run({"build", std::string(KDZ_SOURCE_DIR) + "/data", game.string()});
    std::set<std::string> names(archives.begin(), archives.end());
    names.insert("tunebox.pud");
    EXPECT_EQ(Names(game), names);
    EXPECT_EQ(fs::symlink_status(game / "tunebox.pud").type(), kind);
    if (c.builds) {
      EXPECT_EQ(ended.code, 0) << ended.err;
      EXPECT_EQ(ReadText(elsewhere / "songs.pud"), ReadText(kGame + "/tunebox.pud"));
      EXPECT_EQ(ReadText(game / "image.pud"), ReadText(kGame + "/image.pud"));
      EXPECT_EQ(Names(elsewhere), std::set<std::string>{"songs.pud"});
      continue;
    }
    EXPECT_EQ(ended.code, 1) << ended.err;
    EXPECT_TRUE(OneLine(ended.err)) << ended.err;
    EXPECT_NE(ended.err.find("cannot write " + (game / "tunebox.pud").string()), std::string::npos) << ended.err;
    for (const std::string& a : archives) EXPECT_EQ(ReadText(game / a), "the old " + a);
    if (fs::is_directory(game / "tunebox.pud")) {
      EXPECT_EQ(ReadText(game / "tunebox.pud" / "mine.txt"), "the user's own");
    }
  }
}
