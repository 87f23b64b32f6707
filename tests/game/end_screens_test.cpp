// The ordering notice in text memory: the body in light grey, the overlays
// in their colours over the same characters, the blue question mark, blank
// rows at the bottom and the cursor below the notice.
#include <gtest/gtest.h>

#include <string>

#include "engine/text_console.h"
#include "game/end_screens.h"
#include "platform/machine.h"

namespace {

class OrderScreenTest : public ::testing::Test {
 protected:
  // Each test starts the machine, switches to text mode and draws the notice once, then reads text
  // memory back.
  void SetUp() override {
    pc::StartMachine({});
    Text::SetTextMode();
    ShowOrderScreen();
  }
  void TearDown() override { pc::StopMachine(); }
  // The Text getters take the column first, then the row.
  static std::string Row(int row, int column, int count) {
    std::string s;
    for (int c = column; c < column + count; ++c) s += char(Text::GetCharacter(uint8_t(c), uint8_t(row)));
    return s;
  }
  static uint8_t Attribute(int row, int column) { return Text::GetAttribute(uint8_t(column), uint8_t(row)); }
};

// Each overlay must leave the body's characters unchanged and only recolour them. On row 0, the
// sixteen cells from column 49 in attribute 1 end with the '?' at column 64, and column 65 is back
// to attribute 7.
TEST_F(OrderScreenTest, OverlaysColourTheBodysOwnCharacters) {
  struct Case {
    int row, column;
    const char* text;
    uint8_t attribute;
  } cases[] = {
      {19, 21, "ORDER YOUR COPY OF SHAREWARE TODAY!", 4},
      {6, 37, "ORDER.FRM...", 2},
      {6, 31, "Print ", 7},
      {2, 38, "NO?", 7},
      {5, 27, "What are you waiting for?", 7},
      {7, 27, "They're still out there.", 7},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    EXPECT_EQ(Row(c.row, c.column, int(text.size())), text);
    for (int i = 0; i < int(text.size()); ++i) EXPECT_EQ(Attribute(c.row, c.column + i), c.attribute) << text;
  }
  EXPECT_EQ(Row(3, 27, 4), "Dial");
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Attribute(3, 32 + i), 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Attribute(0, 44 + i), 4);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Attribute(0, 49 + i), 1);
  EXPECT_EQ(Text::GetCharacter(64, 0), '?');
  EXPECT_EQ(Attribute(0, 65), 7);
}

TEST_F(OrderScreenTest, TheBottomRowsStayBlankAndTheCursorStandsBelowTheNotice) {
  // Rows 20 to 24 must hold 80 spaces each, and the cursor must stand at column 0 of row 22.
  for (int row = 20; row < 25; ++row) EXPECT_EQ(Row(row, 0, 80), std::string(80, ' ')) << row;
  EXPECT_EQ(Text::GetCursorColumn(), 0);
  EXPECT_EQ(Text::GetCursorRow(), 22);
}

}  // namespace
