// The 80x25 colour text console: mode switch, cursor, and strings, cell
// rectangles and frames written straight into text memory.
#pragma once
#include <cstdint>

constexpr int32_t kTextColumns = 80;
constexpr int32_t kTextRows = 25;

class Text {
 public:
  // Values passed to and returned from the class's BIOS video calls.
  int32_t registers[7] = {0, 0, 0, 0, 0, 0, 0};

  virtual ~Text() = default;

  // BIOS video mode 03h (80x25 colour text); GraphicsMode becomes 0. Returns 0.
  static int32_t SetTextMode();
  static void SetCursor(uint8_t column, uint8_t row);
  static void HideCursor();
  static uint8_t GetCursorColumn();
  static uint8_t GetCursorRow();
  // Writes text from (column, row) with one attribute; runs on into the next
  // row, stops at the end of text memory.
  static void PutString(const char* text, uint8_t attribute, uint8_t column, uint8_t row);
  static void PutCell(uint8_t character, uint8_t attribute, uint8_t column, uint8_t row);
  static uint8_t GetCharacter(uint8_t column, uint8_t row);
  static uint8_t GetAttribute(uint8_t column, uint8_t row);
  static void FillScreen(uint8_t character, uint8_t attribute);
  // Cell rectangle of one character and attribute, cut to the screen.
  static void FillRect(int32_t column, int32_t row, int32_t width, int32_t height,
                       uint8_t character, uint8_t attribute);
  // Copies width x height cells from (column, row) into buffer (2 bytes a cell).
  static void SaveRect(uint8_t* buffer, int32_t column, int32_t row, int32_t width, int32_t height);
  // Copies a SaveRect buffer back, clipped to the screen.
  static void RestoreRect(const uint8_t* buffer, int32_t column, int32_t row, int32_t width,
                          int32_t height);
  // Double-line frame (with an optional fill of spaces in the attribute).
  static void DrawFrame(int32_t column, int32_t row, int32_t width, int32_t height,
                        uint8_t attribute, bool fill);
  // The same frame in single lines.
  static void DrawSingleFrame(int32_t column, int32_t row, int32_t width, int32_t height,
                              uint8_t attribute, bool fill);
  // A line of `length` cells from (column, row) rightwards or downwards, in
  // double or single frame characters. It joins the frame characters it
  // meets: a cell that holds one takes the character with the arms of both
  // (a line ending on a frame's side makes a T, one crossing it a cross).
  static void DrawHorizontalLine(int32_t column, int32_t row, int32_t length, uint8_t attribute,
                                 bool doubleLine);
  static void DrawVerticalLine(int32_t column, int32_t row, int32_t length, uint8_t attribute,
                               bool doubleLine);
  // Reads digits without echo, showing them from (column, row): Backspace
  // erases, Enter returns the number (0 for none), Esc returns -1. At most
  // maxLength digits (never more than 9) are taken.
  static int32_t InputLine(uint8_t column, uint8_t row, int32_t maxLength, uint8_t attribute);
  // Reads a name of at most size - 1 characters into buffer: letters in
  // capitals, space as an underscore; Backspace erases, Enter ends, Esc
  // clears the buffer and ends.
  static void InputName(char* buffer, int32_t size, uint8_t column, uint8_t row, uint8_t attribute);
  // The text-mode alert box: solid face, double-line frame, centred text.
  static void DrawAlertBox(uint8_t x, uint8_t y, uint8_t width, uint8_t height, uint8_t faceColour,
                           uint8_t textColour, const char* text);
};
