/*
 * Keeps one check per element type id 1 to 63 at index id - 1; registering returns the replaced
 * check, and an unknown id or a missing check gives an empty verdict.
 */
#include "game/element_record_checks.h"

#include "game/element_type_table.h"

namespace {

ElementRecordCheck checks[kElementTypeCount] = {};

}  // namespace

ElementRecordCheck SetElementRecordCheck(int32_t typeId, ElementRecordCheck check) {
  if (typeId < 1 || typeId > kElementTypeCount) return nullptr;
  ElementRecordCheck old = checks[typeId - 1];
  checks[typeId - 1] = check;
  return old;
}

std::string CheckElementRecord(int32_t typeId, const int32_t* params, int32_t count) {
  if (typeId < 1 || typeId > kElementTypeCount || checks[typeId - 1] == nullptr) return {};
  return checks[typeId - 1](params, count);
}
