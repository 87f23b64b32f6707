/*
 * A linear congruential generator, with Rand and Srand sharing one state word.
 */
#include "engine/random.h"

namespace {
uint32_t next = 1;
}

int32_t Rand() {
  next = next * 1103515245u + 12345u;
  return static_cast<int32_t>((next >> 16) & 0x7FFFu);
}

void Srand(uint32_t seed) { next = seed; }
