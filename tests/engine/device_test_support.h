// Shared set-up of the input, controls and sound tests: a headless machine
// on the virtual clock and a private current directory for the game's files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/controls_file.h"
#include "platform/machine.h"

namespace device_test {

class MachineInTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six trailing placeholder letters.
    std::string pattern = "/tmp/kdz_device_test_" + std::string(6, 'X');
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldDir_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    pc::MachineOptions options;
    options.backend = "headless";
    pc::StartMachine(options);
    savedControls_ = ControlsRecord;
  }

  void TearDown() override {
    ControlsRecord = savedControls_;
    pc::StopMachine();
    if (chdir(oldDir_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldDir_;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }

  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Sets ControlsRecord from a controls line as if it had been read.
  static void UseControls(const std::string& line) {
    WriteFile(ControlsFile, line);
    ASSERT_EQ(ReadControlsFile(), 1);
  }

  std::string dir_;
  std::string oldDir_;
  ControlsValues savedControls_{};
};

}  // namespace device_test
