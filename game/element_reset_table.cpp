#include "game/element_reset_table.h"

#include "game/element_type_table.h"

namespace {

ElementReset resets[kElementTypeCount] = {};

}  // namespace

ElementReset SetElementReset(int32_t typeId, ElementReset reset) {
  if (typeId < 1 || typeId > kElementTypeCount) return nullptr;
  ElementReset previous = resets[typeId - 1];
  resets[typeId - 1] = reset;
  return previous;
}

ElementReset FindElementReset(int32_t typeId) {
  if (typeId < 1 || typeId > kElementTypeCount) return nullptr;
  return resets[typeId - 1];
}
