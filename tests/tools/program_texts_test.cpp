// The texts the program carries from data/: they keep the places and
// lengths the screens that draw them allow.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/challenge_titles.h"
#include "data/order_screen.h"
#include "data/palettes.h"
#include "data/story_lines.h"
#include "game/palettes.h"

TEST(ProgramTexts, StoryLinesFitTheirPlaces) {
  for (int i = 0; i < StoryLineCount; ++i) {
    size_t len = std::strlen(StoryLineTexts[i]);
    size_t limit = i == 0 ? 40 : (i == 1 || i == 7 || i == 13) ? 35 : 38;
    EXPECT_LE(len, limit) << "story line " << i + 1;
    EXPECT_GT(len, 0u) << "story line " << i + 1;
  }
}

TEST(ProgramTexts, OrderScreenOverlaysRepeatTheBody) {
  for (const char* row : OrderScreenRows) EXPECT_EQ(std::strlen(row), 80u);
  std::string top = OrderScreenRows[0];
  EXPECT_EQ(std::strlen(OrderTitleFirstWord), 4u);
  EXPECT_EQ(std::strlen(OrderTitleRest), 15u);
  EXPECT_EQ(std::strlen(OrderPhoneNumber), 16u);
  EXPECT_EQ(top.substr(44, 4), OrderTitleFirstWord);
  EXPECT_EQ(top.substr(49, 15), OrderTitleRest);
  EXPECT_EQ(top[64], ' ');  // the overlay adds the question mark
  EXPECT_EQ(std::string(OrderScreenRows[3]).substr(32, 16), OrderPhoneNumber);
  EXPECT_EQ(std::string(OrderScreenRows[19]).substr(21, 35), "ORDER YOUR COPY OF SHAREWARE TODAY!");
  EXPECT_EQ(std::string(OrderScreenRows[6]).substr(37, 12), "ORDER.FRM...");
  for (int r : {1, 4, 8, 14, 18, 20, 21, 22, 23, 24}) EXPECT_EQ(std::string(OrderScreenRows[r]), std::string(80, ' ')) << r;
}

TEST(ProgramTexts, ChallengeTitlesFit) {
  for (const ChallengeTitleText& t : ChallengeTitleTexts) EXPECT_LE(std::strlen(t.title), 29u) << t.record;
}

TEST(ProgramTexts, PalettesKeepTheirFixedEntries) {
  for (const auto* p : {&GamePaletteValues, &TitlePaletteValues, &ExitPaletteValues}) {
    EXPECT_EQ((*p)[0] + (*p)[1] + (*p)[2], 0);  // entry 0 black
    for (uint8_t v : *p) EXPECT_LE(v, 63);
  }
  // the entries the program draws in keep the program's values
  for (const auto& e : palette_detail::ProgramEntries)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(GamePaletteValues[size_t(e[0] * 3 + c)], e[1 + c]) << e[0];
  // painted colours move off those entries, onto others, never to transparent
  for (int i = 1; i < 256; ++i) {
    const int to = ArtToGameEntry[size_t(i)];
    EXPECT_NE(to, 0) << i;
    if (i != 251) {
      EXPECT_FALSE(palette_detail::IsProgramEntry(to)) << i << " -> " << to;
    }
    if (!palette_detail::IsProgramEntry(i)) {
      EXPECT_EQ(to, i);
    }
  }
  // outside 128..223 the title and exit palettes are the game palette, so
  // the menu frame drawn over the title keeps its colours
  for (int i = 0; i < 256; ++i) {
    if (i >= 128 && i < 224) continue;
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(TitlePaletteValues[size_t(i * 3 + c)], GamePaletteValues[size_t(i * 3 + c)]) << i;
      EXPECT_EQ(ExitPaletteValues[size_t(i * 3 + c)], GamePaletteValues[size_t(i * 3 + c)]) << i;
    }
  }
}

TEST(ProgramTexts, TheProgramsPalettesAreTheArtsPalettes) {
  for (int i = 0; i < 768; ++i) {
    EXPECT_EQ(GamePalette[i], GamePaletteValues[size_t(i)]) << i;
    EXPECT_EQ(TitlePalette[i], TitlePaletteValues[size_t(i)]) << i;
    EXPECT_EQ(ExitPalette[i], ExitPaletteValues[size_t(i)]) << i;
  }
}
