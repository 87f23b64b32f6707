/*
 * Each case's record goes through CheckElementRecord. A usable record must get an empty reason;
 * any other must get a reason that begins with its word. RecordLabel puts the type name and words
 * on each failure.
 */
#include "tests/elements/record_check_cases.h"

#include <gtest/gtest.h>

#include "game/element_record_checks.h"
#include "game/element_type_table.h"

namespace play_test {

std::string RecordLabel(int32_t type, const std::vector<int32_t>& params) {
  std::string label = FindElementType(type)->name;
  for (int32_t w : params) label += " " + std::to_string(w);
  return label;
}

void ExpectRecordChecks(std::span<const RecordCase> cases, const std::string& after) {
  for (const RecordCase& c : cases) {
    const std::string why = CheckElementRecord(c.type, c.params.data(), int32_t(c.params.size()));
    if (c.word == nullptr) {
      EXPECT_EQ(why, "") << RecordLabel(c.type, c.params);
    } else {
      // rfind from position 0 can only match at the start, so this is a prefix test and not a
      // search anywhere in the reason.
      EXPECT_EQ(why.rfind(c.word + after, 0), 0u) << RecordLabel(c.type, c.params) << ": " << why;
    }
  }
}

}  // namespace play_test
