// The data folder's screen sources, parsed, for the tests that look at
// where the screens put things.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/read_bytes.h"
#include "tools/byte_order.h"
#include "tools/screen_source.h"

struct ScreenSourceFile {
  std::filesystem::path path;
  kdzdata::ScreenSource screen;
};

// Every source in data/screens; one that cannot be read or parsed is a
// failure of the test, named by its path.
inline std::vector<ScreenSourceFile> DataSetScreenSources() {
  std::vector<ScreenSourceFile> sources;
  for (const auto& file : std::filesystem::directory_iterator(std::string(KDZ_SOURCE_DIR) + "/data/screens")) {
    kdzdata::Bytes text;
    if (!fixtures::ReadBytes(file.path().string(), text)) {
      ADD_FAILURE() << file.path() << ": cannot be read";
      continue;
    }
    std::string why;
    auto screen = kdzdata::ParseScreenSource(std::string(text.begin(), text.end()), &why);
    if (!screen) {
      ADD_FAILURE() << file.path() << ": " << why;
      continue;
    }
    sources.push_back({file.path(), std::move(*screen)});
  }
  return sources;
}
