// Whole-file saves: whatever step fails, the folder holds exactly what it
// held before (the old file byte for byte, or none, and nothing beside it);
// a save that works leaves the new file alone in its place.
#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/fixtures/failing_saves.h"

namespace {

namespace fs = std::filesystem;
using fixtures::FailingSaves;
using fixtures::SaveStep;
using pc::SaveMode;
using pc::SaveResult;

class FileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("file_save_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every entry of the folder with what it holds (a link: where it points).
  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.is_symlink()) {
        entries[e.path().filename()] = "-> " + fs::read_symlink(e.path()).string();
      } else {
        std::ifstream in(e.path(), std::ios::binary);
        entries[e.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    }
    return entries;
  }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  SaveResult Save(const std::string& name, const std::string& text, SaveMode mode = SaveMode::Replace) const {
    return pc::SaveWholeFile((dir_ / name).string(), text.data(), text.size(), mode);
  }

  fs::path dir_;
};

// Larger than a stdio buffer, so that a full disk can cut it anywhere.
const std::string kNew(4896, 'n');

TEST_F(FileSaveTest, AFailingStepLeavesTheFolderAsItWas) {
  struct Case {
    SaveStep step;
    size_t byte;
    SaveResult result;
  };
  const Case cases[] = {
      {SaveStep::Open, 0, SaveResult::NotOpened},     {SaveStep::Byte, 0, SaveResult::NotWritten},
      {SaveStep::Byte, 1, SaveResult::NotWritten},    {SaveStep::Byte, 4096, SaveResult::NotWritten},
      {SaveStep::Byte, 4895, SaveResult::NotWritten}, {SaveStep::Flush, 0, SaveResult::NotWritten},
      {SaveStep::Rename, 0, SaveResult::NotPlaced},
  };
  struct Start {
    const char* what;
    bool oldFile;
    SaveMode mode;
  };
  const Start starts[] = {{"over an old file", true, SaveMode::Replace},
                          {"with no file", false, SaveMode::Replace},
                          {"a new file", false, SaveMode::Create}};
  for (const Case& c : cases) {
    for (const Start& s : starts) {
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      if (s.oldFile) Put("records", std::string(3000, 'o') + "\n" + std::string(100, '\0'));
      const auto before = Folder();
      {
        FailingSaves failing(c.step, c.byte);
        EXPECT_EQ(Save("records", kNew, s.mode), c.result) << fixtures::SaveStepName(c.step) << " " << c.byte;
      }
      EXPECT_EQ(Folder(), before) << fixtures::SaveStepName(c.step) << " " << c.byte << ", " << s.what;
    }
  }
}

TEST_F(FileSaveTest, ASaveReplacesTheFileWithItsPermissionsAndFollowsALink) {
  Put("records", "old");
  ASSERT_EQ(chmod((dir_ / "records").c_str(), 0640), 0);
  fs::create_symlink("records", dir_ / "link");
  Put("link.part", "left by a crash");  // beside the link: not where the save writes
  Put("records.part", "left by a crash");
  ASSERT_EQ(Save("link", kNew), SaveResult::Saved);
  EXPECT_EQ(Folder(), (std::map<std::string, std::string>{
                          {"records", kNew}, {"link", "-> records"}, {"link.part", "left by a crash"}}));
  struct stat st;
  ASSERT_EQ(stat((dir_ / "records").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileSaveTest, ANameThatIsTakenIsNeverCreatedAndABrokenLinkNeverReplaced) {
  EXPECT_EQ(Save("new", "made", SaveMode::Create), SaveResult::Saved);
  EXPECT_EQ(Save("new", "again", SaveMode::Create), SaveResult::NotPlaced);
  fs::create_symlink("nowhere/file", dir_ / "broken");
  EXPECT_EQ(Save("broken", "made", SaveMode::Create), SaveResult::NotPlaced);
  EXPECT_EQ(Save("broken", "made"), SaveResult::NotOpened);
  EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"new", "made"}, {"broken", "-> nowhere/file"}}));
}

}  // namespace
