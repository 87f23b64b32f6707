// The 320x200x256 screen: its three pages, page selection and copies,
// retrace waits, 8x8 text, the palette and the graphics alert box.
#pragma once
#include <cstdint>

#include "engine/graphics_params.h"
#include "engine/text_console.h"

class Mode13 : public Text {
 public:
  const char* name;

  // The first live object allocates page buffers 1 and 2; DrawTarget goes
  // to video memory. The display mode is not changed.
  Mode13();
  // The last one frees the page buffers, blacks the screen and the palette
  // and returns to text mode.
  ~Mode13() override;
  Mode13(const Mode13&) = delete;
  Mode13& operator=(const Mode13&) = delete;

  void ShowPage1();
  void ShowPage1Low();
  void ShowPage1Top();
  int32_t SelectPage(int32_t page);
  int32_t Blit(uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height);
  int32_t BlitKeyed(uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height,
                    uint8_t key);
  int32_t DrawText(const char* text, int32_t count, int32_t x, int32_t y, uint8_t colour);
  int32_t DrawTextOpaque(const char* text, int32_t count, int32_t x, int32_t y,
                         uint8_t foreground, uint8_t background);
  int32_t ClearPage(uint8_t colour);
  int32_t WaitRetrace();

  // Text cells in mode 13h: an 80x25 position (x = 4 * column, y = 8 * row)
  // and a text attribute, foreground colour in its low four bits and
  // background colour in its high four, on the selected page.
  // The string, 8x8 characters on the background, 8 pixels apart.
  static void PutCellString(const char* text, uint8_t attribute, int32_t column, int32_t row);
  // A frame of one line (or two, 2 pixels apart) in the foreground colour
  // through the border cells of width x height cells; fill paints the whole
  // rectangle in the background colour first.
  static void DrawCellFrame(int32_t column, int32_t row, int32_t width, int32_t height, uint8_t attribute,
                            bool fill);
  static void DrawCellDoubleFrame(int32_t column, int32_t row, int32_t width, int32_t height,
                                  uint8_t attribute, bool fill);
  // Reads digits from the keyboard interrupt's scan codes (the top row's
  // keys), showing them from (column, row) with a "_" cursor behind them:
  // Backspace erases, Enter returns the number (0 for none), Esc returns
  // -1. At most maxLength digits (never more than 9) are taken.
  static int32_t InputCellLine(int32_t column, int32_t row, int32_t maxLength, uint8_t attribute);
};

// Page 0 is video memory; pages 1 and 2 the off-screen buffers (null while
// not allocated).
extern uint8_t* PageTable[3];
extern int32_t CurrentPage;
extern uint8_t* ScreenAddress;
extern uint8_t Mode13Count;
// 1 while mode 13h is set, 0 in text mode.
extern int32_t GraphicsMode;

void EnterGraphicsMode();
// 0 for a VGA or MCGA with an analogue colour display, else 1.
int32_t CheckVga();
// 0 when the display is in mode 13h, else 1.
int32_t CheckMode13();

// Selects page 0 to 2 as DrawTarget; -1 (nothing changes) for another
// number or a page without a buffer.
int32_t SelectPage(int32_t page);
int32_t GetPage();
// Fills the selected page with colour; nothing before EnterGraphicsMode.
void ClearPage(uint8_t colour);
void PutPixel(int32_t x, int32_t y, uint8_t colour);
uint8_t GetPixel(int32_t x, int32_t y);

// Page copies to the screen; a page without a buffer is not copied.
void CopyPage1ToScreen();
void CopyPage2ToScreen();
void CopyPage1ToScreenLow();  // page rows 0..179 to screen rows 20..199
void CopyPage2ToScreenLow();
void CopyPage1ToScreenTop();  // page rows 0..179 to screen rows 0..179
void CopyPage2ToScreenTop();

// Returns at the start of a vertical retrace.
void WaitRetraceStart();
void WaitRetraceEnd();
void WaitRetraceBegin();
void WaitNextRetraceEnd();

// 8x8 text: at most count characters, stopping at the terminating zero.
void DrawTextOpaque(const char* text, int32_t count, int32_t x, int32_t y, uint8_t foreground,
                    uint8_t background);
void DrawText(const char* text, int32_t count, int32_t x, int32_t y, uint8_t colour);

// Sets all 256 DAC entries from 768 bytes of 6-bit red, green, blue.
void LoadPalette(const uint8_t* palette);

// The bevelled graphics alert box with one centred line of text (or none).
void DrawAlertBox(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t upperEdge,
                  uint8_t face, uint8_t lowerEdge, uint8_t textColour, const char* text);
