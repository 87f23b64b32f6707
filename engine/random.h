// The run time's pseudo-random generator (rand/srand of the original C
// library): next = next * 1103515245 + 12345 (mod 2^32), result = bits 16 to
// 30 of next, 0 to 32767. The seed is 1 at program start. Game code uses
// this generator only, so that random choices repeat exactly.
#pragma once
#include <cstdint>

constexpr int32_t kRandMax = 32767;

// The next value, 0 to 32767.
int32_t Rand();
// Restarts the sequence from seed.
void Srand(uint32_t seed);
