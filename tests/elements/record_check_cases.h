// Tables of records against their types' record checks: which records are
// usable, and which word an unusable one's reason names.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace play_test {

// A record as failure messages name it: its type's name and its words.
std::string RecordLabel(int32_t type, const std::vector<int32_t>& params);

struct RecordCase {
  int32_t type;
  std::vector<int32_t> params;
  const char* word;  // the word the reason names; null when the record is usable
};

// A usable record's check gives no reason; another's reason starts with
// its word followed by `after`.
void ExpectRecordChecks(std::span<const RecordCase> cases, const std::string& after);

}  // namespace play_test
