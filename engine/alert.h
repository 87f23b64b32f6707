// A stack of message boxes drawn over the current screen, each with the
// background it covers saved; they close together and restore the screen.
#pragma once
#include <cstdint>

struct AlertBox {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t* saved = nullptr;  // covered background, null when no box is held
  int32_t graphics = 0;      // 1 when saved holds pixels, 0 when text cells
};

class Alert {
 public:
  int32_t count = 0;  // open boxes, 0 to 4
  AlertBox boxes[5];

  Alert() = default;
  // Open boxes stay on the screen; their saved backgrounds are released.
  ~Alert();
  Alert(const Alert&) = delete;
  Alert& operator=(const Alert&) = delete;

  // Opens one box of one text line sized from the text. keepOpen 0 then
  // waits for any input and closes every box.
  void Open(int32_t x, int32_t y, int32_t padX, int32_t padY, uint8_t upperEdge, uint8_t face,
            uint8_t lowerEdge, uint8_t textColour, const char* text, int32_t keepOpen);
  // Restores and frees every open box, first opened first.
  void CloseAll();
};
