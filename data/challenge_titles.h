// Titles of the five challenges a game plays, by challenge record (at most
// 29 characters each), matching their screens in data/screens.
#pragma once

struct ChallengeTitleText {
  int record;
  const char* title;
};

inline constexpr ChallengeTitleText ChallengeTitleTexts[5] = {
    {49, "FIRST STEPS DOWN"},
    {25, "THE LONG HALL"},
    {19, "AGAINST THE CLOCK"},
    {78, "THE WAY BACK WEST"},
    {45, "HOLD THE LINE"},
};
