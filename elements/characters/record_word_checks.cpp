#include "elements/characters/record_word_checks.h"

#include "elements/characters/gunk.h"

std::string CreatureStateWordProblem(const char* word, int32_t value) {
  const int8_t state = int8_t(uint32_t(value) & 0xFFu);
  if (GunkStateBuilt(state)) return {};
  return std::string(word) + " = " + std::to_string(value) + " sends a creature to state " +
         std::to_string(state) + ", which it does not have";
}

std::string TicksWordProblem(const char* word, int32_t value) {
  if (value >= 0 && value <= 0xFFFF) return {};
  return std::string(word) + " = " + std::to_string(value) + " does not fit a frame countdown (0..65535)";
}
