// The every-n-th counts of the fixtures that take some of the creatures
// passing them (drips, creature doors, chute mouths). A count of 0 or 1
// takes every creature; with 3 the third, sixth, ninth... is taken.
#pragma once
#include <cstdint>

// The countdown form: `countdown` holds the creatures still to let pass and
// is reloaded from `reload` when one is taken. True when this one is taken.
inline bool CountdownTakes(int32_t& countdown, int32_t reload) {
  const int64_t n = int64_t(countdown) - 1;
  if (n > 0) {
    countdown = int32_t(n);
    return false;
  }
  countdown = reload;
  return true;
}

// The count-up form: `passed` counts the creatures let pass since the last
// one taken and drops back to 0 when one is taken. True when this one is taken.
inline bool CountUpTakes(int32_t& passed, int32_t every) {
  const int64_t n = int64_t(passed) + 1;
  if (n < every) {
    passed = int32_t(n);
    return false;
  }
  passed = 0;
  return true;
}
