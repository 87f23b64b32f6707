// Pictures painted into a window's 32-bit pixels: scaled by nearest pixel
// into their rectangle with black around, and after the first only the rows
// that changed, leaving the pixels exactly as a whole painting would.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/frame_painter.h"
#include "platform/render.h"

namespace {

using pc::FramePainter;
using pc::PaintRect;
using pc::Picture;

constexpr uint32_t kBlack = 0xFF000000u;

struct Buffer {
  int w, h, pitch;  // pitch in bytes, wider than the rows
  std::vector<uint32_t> words;
  Buffer(int width, int height)
      : w(width), h(height), pitch((width + 3) * 4), words(size_t(height) * size_t(width + 3), 0x12345678u) {}
  uint32_t* data() { return words.data(); }
  uint32_t At(int x, int y) const { return words[size_t(y) * size_t(pitch / 4) + size_t(x)]; }
};

struct Mode13 {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(64000);
  uint8_t dac[768] = {};
  Mode13() {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 7 + i / 320 * 3) % 256);
    for (int i = 0; i < 768; ++i) dac[i] = uint8_t((i * 5) % 64);
  }
  Picture Shown() const {
    Picture p;
    p.mode = 0x13;
    p.pixels = pixels.data();
    p.dac = dac;
    return p;
  }
};

// What the window shows at (x, y) of a picture painted into `target`:
// the picture's pixel (x - target.x) * width / target.w, likewise down.
uint32_t Expected(const pc::RgbImage& image, PaintRect target, int x, int y) {
  if (x < target.x || x >= target.x + target.w || y < target.y || y >= target.y + target.h) return kBlack;
  const int px = (x - target.x) * image.width / target.w, py = (y - target.y) * image.height / target.h;
  const uint8_t* c = &image.rgb[(size_t(py) * size_t(image.width) + size_t(px)) * 3];
  return kBlack | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

void ExpectShows(const Buffer& b, const Picture& picture, PaintRect target) {
  pc::RgbImage image;
  pc::RenderPicture(picture, image);
  for (int y = 0; y < b.h; ++y) {
    for (int x = 0; x < b.w; ++x) {
      ASSERT_EQ(b.At(x, y), Expected(image, target, x, y)) << "at " << x << "," << y;
    }
  }
}

}  // namespace

TEST(FramePainter, PaintsThePictureScaledIntoItsRectangleWithBlackAround) {
  const Mode13 screen;
  // Whole multiples, uneven rows (200 onto 333), a rectangle off the corner.
  for (const auto& [w, h, target] : {std::tuple{640, 400, PaintRect{0, 0, 640, 400}},
                                     std::tuple{500, 400, PaintRect{28, 16, 444, 333}},
                                     std::tuple{320, 240, PaintRect{0, 20, 320, 200}},
                                     std::tuple{100, 90, PaintRect{5, 7, 83, 61}}}) {
    Buffer b(w, h);
    FramePainter painter;
    std::vector<PaintRect> painted;
    ASSERT_TRUE(painter.Paint(screen.Shown(), b.data(), b.pitch, w, h, target, true, painted));
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].w, w);
    EXPECT_EQ(painted[0].h, h);
    ExpectShows(b, screen.Shown(), target);
  }
}

TEST(FramePainter, AfterTheFirstPictureOnlyChangedRowsArePaintedAndTheResultIsTheSame) {
  Mode13 screen;
  const PaintRect target{10, 3, 480, 333};
  Buffer b(500, 340);
  FramePainter painter;
  std::vector<PaintRect> painted;
  ASSERT_TRUE(painter.Paint(screen.Shown(), b.data(), b.pitch, b.w, b.h, target, true, painted));

  // Nothing changed: nothing painted.
  ASSERT_TRUE(painter.Paint(screen.Shown(), b.data(), b.pitch, b.w, b.h, target, false, painted));
  EXPECT_TRUE(painted.empty());

  // Rows 0, 50 to 52 and 199 change: three bands, of exactly the target rows
  // that show them, and the buffer is what painting it whole gives.
  screen.pixels[5] ^= 1;
  for (int row = 50; row <= 52; ++row) screen.pixels[size_t(row) * 320 + 100] ^= 0x40;
  screen.pixels[199 * 320 + 319] ^= 2;
  ASSERT_TRUE(painter.Paint(screen.Shown(), b.data(), b.pitch, b.w, b.h, target, false, painted));
  ASSERT_EQ(painted.size(), 3u);
  auto firstRow = [&](int row) { return target.y + (row * target.h + 199) / 200; };
  EXPECT_EQ(painted[0].y, firstRow(0));
  EXPECT_EQ(painted[0].h, firstRow(1) - firstRow(0));
  EXPECT_EQ(painted[1].y, firstRow(50));
  EXPECT_EQ(painted[1].h, firstRow(53) - firstRow(50));
  EXPECT_EQ(painted[2].y, firstRow(199));
  EXPECT_EQ(painted[2].y + painted[2].h, target.y + target.h);
  for (const PaintRect& r : painted) {
    EXPECT_EQ(r.x, target.x);
    EXPECT_EQ(r.w, target.w);
  }
  ExpectShows(b, screen.Shown(), target);
}

TEST(FramePainter, APaletteChangeOrANewRectangleRepaintsEverything) {
  Mode13 screen;
  Buffer b(400, 300);
  FramePainter painter;
  std::vector<PaintRect> painted;
  const PaintRect target{0, 0, 400, 300};
  ASSERT_TRUE(painter.Paint(screen.Shown(), b.data(), b.pitch, b.w, b.h, target, true, painted));
  // A fade step: the pixels stay, one colour changes.
  screen.dac[3 * 7 + 1] ^= 0x10;
  ASSERT_TRUE(painter.Paint(screen.Shown(), b.data(), b.pitch, b.w, b.h, target, false, painted));
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].h, b.h);
  ExpectShows(b, screen.Shown(), target);
  // The window was resized: the picture's new place, black where it was.
  const PaintRect smaller{50, 40, 300, 225};
  ASSERT_TRUE(painter.Paint(screen.Shown(), b.data(), b.pitch, b.w, b.h, smaller, false, painted));
  ExpectShows(b, screen.Shown(), smaller);
}

TEST(FramePainter, TextScreensPaintTheirCellsAndTheCursorRowsAsTheyChange) {
  std::vector<uint8_t> cells(4000);
  for (size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = uint8_t('A' + (i / 2) % 26);
    cells[i + 1] = uint8_t(0x07 + (i / 160) % 8 * 16);
  }
  std::vector<uint8_t> font(256 * 8);
  for (size_t i = 0; i < font.size(); ++i) font[i] = uint8_t(i * 37);
  uint8_t dac[768] = {};
  Picture p;
  p.mode = 3;
  p.text = cells.data();
  p.font = font.data();
  p.dac = dac;
  p.cursorRow = 3;
  p.cursorColumn = 10;
  p.cursorVisible = true;
  Buffer b(800, 500);
  const PaintRect target{0, 0, 800, 500};
  FramePainter painter;
  std::vector<PaintRect> painted;
  ASSERT_TRUE(painter.Paint(p, b.data(), b.pitch, b.w, b.h, target, true, painted));
  ExpectShows(b, p, target);
  // The cursor moves to another line: its old and its new cell's rows.
  p.cursorRow = 20;
  ASSERT_TRUE(painter.Paint(p, b.data(), b.pitch, b.w, b.h, target, false, painted));
  EXPECT_EQ(painted.size(), 2u);
  ExpectShows(b, p, target);
}

TEST(FramePainter, NothingToShowPaintsNothing) {
  Buffer b(64, 48);
  const std::vector<uint32_t> before = b.words;
  FramePainter painter;
  std::vector<PaintRect> painted;
  EXPECT_FALSE(painter.Paint(Picture{}, b.data(), b.pitch, b.w, b.h, PaintRect{0, 0, 64, 48}, true, painted));
  EXPECT_TRUE(painted.empty());
  EXPECT_EQ(b.words, before);
}
