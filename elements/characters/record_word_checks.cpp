/*
 * Produces the one-line reasons that record checks report. Each function returns an empty string
 * for a usable word. Otherwise it returns a sentence naming the word, its value and the rule it
 * breaks.
 */
#include "elements/characters/record_word_checks.h"

#include "elements/characters/gunk.h"
#include "game/screen_archive.h"

std::string CreatureStateWordProblem(const char* word, int32_t value) {
  // Only the low byte counts, read as signed. For example, 0x1FF gives state -1.
  const int8_t state = int8_t(uint32_t(value) & 0xFFu);
  if (GunkStateBuilt(state)) return {};
  return std::string(word) + " = " + std::to_string(value) + " sends a creature to state " +
         std::to_string(state) + ", which it does not have";
}

std::string TicksWordProblem(const char* word, int32_t value) {
  // The range matches the 16 bits that MsgSetTicks carries. For example, 65536 is refused.
  if (value >= 0 && value <= 0xFFFF) return {};
  return std::string(word) + " = " + std::to_string(value) + " does not fit a frame countdown (0..65535)";
}

std::string PositionWordsProblem(const int32_t* params, int32_t count, int32_t first, int32_t last) {
  // Word `last` must exist: with last = 3, at least four words are needed. A null pointer is
  // reported the same way.
  if (params == nullptr || count <= last) return "fewer than " + std::to_string(last + 1) + " parameter words";
  for (int32_t k = first; k <= last; ++k) {
    if (!ScreenPositionUsable(params[k])) {
      return "p" + std::to_string(k) + " = " + std::to_string(params[k]) + " places an object outside " +
             std::to_string(kMinScreenPosition) + ".." + std::to_string(kMaxScreenPosition);
    }
  }
  return {};
}
