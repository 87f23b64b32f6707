// DOS names reach the right host files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos_file.h"
#include "platform/machine.h"

namespace {

// Fixture that makes a fresh temporary folder, enters it, and fills it with lower-case files plus
// a mixed-case file in a subfolder; TearDown goes back to the saved folder before removing it.
class DosFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the six X's in place, so afterwards pattern holds the path of the folder it
    // made.
    char pattern[] = "/tmp/kdz-dosfile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    Write("hahork!.zup", "records");
    Write("kdz.exe", "program");
    Write("image.pud", "pictures");
    ASSERT_EQ(mkdir("data", 0755), 0);
    Write("data/Mixed.Txt", "nested");
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_), 0);
    std::system(("rm -rf " + dir_).c_str());
  }
  static void Write(const char* name, const char* text) {
    FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  }
  // Gives "(none)" when DosOpen returns null, so a missing file reads differently from an empty
  // one; it reads at most 63 bytes.
  static std::string Read(const char* dosName) {
    FILE* f = pc::DosOpen(dosName, "rb");
    if (!f) return "(none)";
    char buf[64] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    return std::string(buf, n);
  }
  std::string dir_;
  char old_[4096] = {};
};

TEST_F(DosFileTest, NamesMatchHostFilesIgnoringCase) {
  struct Case {
    const char* dos;
    const char* content;
  } cases[] = {
      {".\\hahork!.zup", "records"}, {".\\HAHORK!.ZUP", "records"}, {"KDZ.EXE", "program"},
      {"Image.Pud", "pictures"},     {"DATA\\MIXED.TXT", "nested"}, {"data/mixed.txt", "nested"},
      {"missing.pud", "(none)"},
  };
  // Backslashes and any letter case must reach the host's spelling; for example "DATA\\MIXED.TXT"
  // must open data/Mixed.Txt.
  for (const Case& c : cases) EXPECT_EQ(Read(c.dos), c.content) << c.dos;
}

TEST_F(DosFileTest, AbsoluteDosPathBesideTheProgram) {
  std::string dos = dir_ + "/IMAGE.PUD";
  // Rewrites the absolute host path in DOS form, for example "/tmp/kdz-dosfile-.../IMAGE.PUD" with
  // every slash turned to a backslash.
  for (char& ch : dos) {
    if (ch == '/') ch = '\\';
  }
  EXPECT_EQ(Read(dos.c_str()), "pictures");
}

TEST_F(DosFileTest, NewFileKeepsTheGivenName) {
  // Files are written whole through DosSave; DosOpen only reads.
  EXPECT_EQ(pc::DosOpen(".\\new.dat", "wb"), nullptr);
  ASSERT_EQ(pc::DosSave(".\\new.dat", "x", 1), pc::SaveResult::Saved);
  struct stat st;
  EXPECT_EQ(stat("new.dat", &st), 0);
  // Once new.dat exists, a differently cased name maps to the file's real spelling.
  EXPECT_EQ(pc::HostPath(".\\New.Dat"), "./new.dat");
}

TEST(ProgramTest, PathIsTheProgramsOwnFileInDosForm) {
  std::string dos = pc::ProgramPath();
  ASSERT_FALSE(dos.empty());
  EXPECT_EQ(dos[0], '\\');
  EXPECT_EQ(dos.find('/'), std::string::npos);
  EXPECT_NE(dos.find("test_platform"), std::string::npos);
  struct stat st;
  // HostPath must turn the DOS form back into a path that stat can find.
  EXPECT_EQ(stat(pc::HostPath(dos.c_str()).c_str(), &st), 0);
}

TEST(ProgramTest, MemoryProbe) {
  EXPECT_TRUE(pc::ProbeMemory(2000000));
  // 1 << 40 bytes (1 TiB) must fail the probe, while about 2 MB must pass.
  EXPECT_FALSE(pc::ProbeMemory(size_t(1) << 40));
}

}  // namespace
