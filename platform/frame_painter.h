// Paints presented pictures into a 32-bit frame buffer (a window's own
// pixels, 0xAARRGGBB words): the picture scaled by nearest pixel into a
// rectangle of the buffer, black around it. Only the rows of the picture
// that changed since the last one painted are painted again (all of them
// when the palette, the mode or the buffer changed), and each picture row
// is turned into pixels once however many buffer rows it covers.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/render.h"

namespace pc {

struct PaintRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class FramePainter {
 public:
  // Paints `picture` into the w x h buffer (rows `pitch` bytes apart) at
  // `target` (inside the buffer). `whole`: the buffer's contents are not
  // what this painter left there (new, resized, exposed): everything is
  // painted. `painted` is set to the buffer's rectangles that were written
  // (none when nothing changed). False when the picture has nothing to show.
  bool Paint(const Picture& picture, uint32_t* buffer, int pitch, int w, int h, PaintRect target, bool whole,
             std::vector<PaintRect>& painted);
  // The next Paint paints everything.
  void Forget() { valid_ = false; }

 private:
  // The picture's rows as pixels of `width_` words, then into the buffer.
  void SourceRow(const Picture& picture, int row, uint32_t* out);
  void PaintRows(const Picture& picture, int first, int end, uint32_t* buffer, int pitch, PaintRect target,
                 std::vector<PaintRect>& painted);

  bool valid_ = false;
  bool graphics_ = false;
  int width_ = 0, height_ = 0;          // the picture's size in pixels
  PaintRect target_;                    // where the last picture went
  std::vector<uint8_t> kept_;           // what decides each row: mode 13h pixels, or text RGB
  uint8_t keptDac_[768] = {};
  uint32_t lut_[256] = {};
  RgbImage text_;
  std::vector<int> columns_;            // the picture's column of each target column
  std::vector<uint32_t> line_;          // one picture row as pixels
};

}  // namespace pc
