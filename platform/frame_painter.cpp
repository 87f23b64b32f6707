/*
 * Paints pictures into a frame buffer, repainting only what changed since the last call. Paint
 * clamps the target to the buffer and decides whether everything must be painted: on the first
 * call, on request, on a mode or palette change, or when the target moves. Otherwise it compares
 * each picture row with kept_ and hands each run of changed rows to PaintRows. PaintRows scales
 * rows and columns by nearest pixel, converting each picture row once through SourceRow. kept_,
 * keptDac_, lut_, target_ and columns_ carry over between calls.
 */
#include "platform/frame_painter.h"

#include <algorithm>
#include <cstring>

#include "platform/dac_colour.h"

namespace pc {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// pitch is in bytes, so rows may be padded; size_t keeps large offsets from overflowing int.
uint32_t* Row(uint32_t* buffer, int pitch, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(buffer) + size_t(y) * size_t(pitch));
}

// The first target row that shows picture row `row` or a later one: target
// row y shows picture row y * rows / targetRows.
int FirstTargetRow(int row, int rows, int targetRows) {
  // Ceiling division: for 200 rows on 480, row 1 gives (480 + 199) / 200 = 3, and target row 3
  // shows 3 * 200 / 480 = 1.
  return int((int64_t(row) * targetRows + rows - 1) / rows);
}

}  // namespace

// Text mode reads text_, which Paint renders for this picture before painting any row.
void FramePainter::SourceRow(const Picture& picture, int row, uint32_t* out) {
  if (graphics_) {
    const uint8_t* in = picture.pixels + size_t(row) * 320;
    for (int x = 0; x < 320; ++x) out[x] = lut_[in[x]];
    return;
  }
  const uint8_t* in = text_.rgb.data() + size_t(row) * 640 * 3;
  for (int x = 0; x < 640; ++x) {
    out[x] = kBlack | uint32_t(in[x * 3]) << 16 | uint32_t(in[x * 3 + 1]) << 8 | in[x * 3 + 2];
  }
}

void FramePainter::PaintRows(const Picture& picture, int first, int end, uint32_t* buffer, int pitch,
                             PaintRect target, std::vector<PaintRect>& painted) {
  // For 200 rows on 480, rows 10 to 12 give target rows 24 to 29.
  const int top = FirstTargetRow(first, height_, target.h);
  const int bottom = FirstTargetRow(end, height_, target.h);
  // Scaled down, a lone row can cover no target row: for 200 rows on 100, row 1 gives top 1 and
  // bottom 1.
  if (top >= bottom) return;
  int made = -1;  // the picture row the last target row showed
  for (int y = top; y < bottom; ++y) {
    const int row = int(int64_t(y) * height_ / target.h);
    uint32_t* out = Row(buffer, pitch, target.y + y) + target.x;
    // made starts at -1, so the row copied from was always written in this call.
    if (row == made) {
      std::memcpy(out, Row(buffer, pitch, target.y + y - 1) + target.x, size_t(target.w) * 4);
      continue;
    }
    SourceRow(picture, row, line_.data());
    for (int x = 0; x < target.w; ++x) out[x] = line_[size_t(columns_[size_t(x)])];
    made = row;
  }
  // A run that starts right below the last rectangle extends it instead of adding one.
  if (!painted.empty() && painted.back().x == target.x && painted.back().y + painted.back().h == target.y + top &&
      painted.back().w == target.w) {
    painted.back().h += bottom - top;
  } else {
    painted.push_back({target.x, target.y + top, target.w, bottom - top});
  }
}

bool FramePainter::Paint(const Picture& picture, uint32_t* buffer, int pitch, int w, int h, PaintRect target,
                         bool whole, std::vector<PaintRect>& painted) {
  // Cleared first so that a call which finds no changed row reports nothing.
  painted.clear();
  const bool graphics = picture.pixels != nullptr;
  // Returns before touching any state, so the next call still compares against the last picture
  // painted.
  if ((!graphics && picture.text == nullptr) || buffer == nullptr) return false;
  // x and y are clamped before w and h, so the size fits what is left: w 640, x 600, width 100
  // becomes 40.
  target.x = std::clamp(target.x, 0, w);
  target.y = std::clamp(target.y, 0, h);
  target.w = std::clamp(target.w, 0, w - target.x);
  target.h = std::clamp(target.h, 0, h - target.y);
  if (target.w == 0 || target.h == 0) return false;

  const uint8_t* rows = picture.pixels;
  size_t rowBytes = 320;
  if (!graphics) {
    RenderPicture(picture, text_);
    rows = text_.rgb.data();
    rowBytes = size_t(text_.width) * 3;
  }
  // Only mode 13h needs the DAC compared; text colours are already in the rendered RGB that kept_
  // holds.
  const bool newPalette = graphics && (!valid_ || std::memcmp(keptDac_, picture.dac, sizeof keptDac_) != 0);
  // A mode change changes width_, and a moved target changes target.w, so columns_ is rebuilt only
  // on these full paints.
  const bool all = whole || !valid_ || graphics != graphics_ || newPalette || target.x != target_.x ||
                   target.y != target_.y || target.w != target_.w || target.h != target_.h;
  graphics_ = graphics;
  width_ = graphics ? 320 : 640;
  height_ = 200;
  if (newPalette) {
    for (int i = 0; i < 256; ++i) lut_[i] = DacEntryToArgb(picture.dac + i * 3);
    std::memcpy(keptDac_, picture.dac, sizeof keptDac_);
  }
  line_.resize(size_t(width_));
  const size_t bytes = rowBytes * size_t(height_);

  if (all) {
    columns_.resize(size_t(target.w));
    // For 320 columns on 960, target column 5 shows picture column 5 * 320 / 960 = 1.
    for (int x = 0; x < target.w; ++x) columns_[size_t(x)] = int(int64_t(x) * width_ / target.w);
    // Black around the picture.
    for (int y = 0; y < h; ++y) {
      uint32_t* out = Row(buffer, pitch, y);
      if (y < target.y || y >= target.y + target.h) {
        std::fill(out, out + w, kBlack);
      } else {
        std::fill(out, out + target.x, kBlack);
        std::fill(out + target.x + target.w, out + w, kBlack);
      }
    }
    std::vector<PaintRect> unused;
    // The border is written too, so the whole buffer is reported and PaintRows' own rectangles are
    // dropped.
    PaintRows(picture, 0, height_, buffer, pitch, target, unused);
    painted.push_back({0, 0, w, h});
  } else {
    // Runs of changed rows.
    for (int row = 0; row < height_;) {
      // kept_ always has this mode's row size here, because a mode change forces a full paint.
      if (std::memcmp(kept_.data() + size_t(row) * rowBytes, rows + size_t(row) * rowBytes, rowBytes) == 0) {
        ++row;
        continue;
      }
      int end = row + 1;
      while (end < height_ &&
             std::memcmp(kept_.data() + size_t(end) * rowBytes, rows + size_t(end) * rowBytes, rowBytes) != 0) {
        ++end;
      }
      PaintRows(picture, row, end, buffer, pitch, target, painted);
      row = end;
    }
  }
  // Stored after every successful paint, so the next call compares against this picture.
  kept_.assign(rows, rows + bytes);
  target_ = target;
  valid_ = true;
  return true;
}

}  // namespace pc
