// The menu frame: the palette set, the frame and the kind's headings drawn
// at their places, and every picture released afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/animation.h"
#include "engine/draw_primitives.h"
#include "engine/image_cache.h"
#include "engine/mode13.h"
#include "engine/pud_archive.h"
#include "game/menu_frame.h"
#include "game/palettes.h"
#include "platform/machine.h"
#include "tests/fixtures/image_archive_builder.h"

namespace {

// A picture of one colour, as large as the frame needs.
std::vector<uint8_t> Plain(int32_t width, int32_t height, uint8_t colour) {
  // The buffer is filled with the colour and its header bytes are then zeroed, so only the pixel
  // area carries the colour; a 308 by 179 picture has 55132 pixel bytes after the header.
  std::vector<uint8_t> item(size_t(kPictureHeaderBytes + width * height), colour);
  for (int i = 0; i < kPictureHeaderBytes; ++i) item[size_t(i)] = 0;
  return item;
}

class MenuFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::StartMachine({});
    screen_ = new Mode13;
    EnterGraphicsMode();
    ImageArchiveBuilder archive;
    // Each picture has its own colour, so a pixel shows which picture drew it. Kind 2 uses
    // pictures 141, 125 and 328 (colours 7, 8 and 9); kind 0 uses 119 and 120 (colours 10 and 11)
    // at the same sizes.
    archive.Item(141, Plain(308, 179, 7)).Item(125, Plain(216, 33, 8)).Item(328, Plain(284, 14, 9));
    archive.Item(119, Plain(216, 33, 10)).Item(120, Plain(284, 14, 11));
    ImageArchiveFile = archive.OpenStream();
    // Drawing lands on page 1, which is cleared to 0 so that any non-zero pixel came from the
    // frame.
    SelectPage(1);
    ClearPage(0);
  }
  void TearDown() override {
    FreeImages();
    std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    delete screen_;
    pc::StopMachine();
  }
  // Page 1 is row-major at 320 bytes a row.
  static uint8_t At(int x, int y) { return PageTable[1][y * 320 + x]; }
  static uint8_t Dac(int index, int component) {
    // The VGA DAC read index is set on 0x3C7, and 0x3C9 then yields red, green and blue in that
    // order.
    pc::Out(0x3C7, uint8_t(index));
    uint8_t rgb[3];
    for (uint8_t& c : rgb) c = pc::In(0x3C9);
    return rgb[component];
  }
  Mode13* screen_ = nullptr;
};

TEST_F(MenuFrameTest, TheMainMenusFrameAndHeadingsAtTheirPlaces) {
  DrawMenuFrame(2);
  // The frame is 308 wide, so it spans x 6 to 313 and y 0 to 178. The heading spans x 53 to 268
  // (53 + 216 - 1) and y 11 to 43. The bar spans x 18 to 301 and y 50 to 63.
  EXPECT_EQ(At(5, 0), 0);
  EXPECT_EQ(At(6, 0), 7);
  EXPECT_EQ(At(313, 178), 7);
  EXPECT_EQ(At(314, 178), 0);
  EXPECT_EQ(At(53, 11), 8);
  EXPECT_EQ(At(268, 43), 8);
  EXPECT_EQ(At(269, 43), 7);
  EXPECT_EQ(At(18, 50), 9);
  EXPECT_EQ(At(301, 63), 9);
  EXPECT_EQ(At(18, 64), 7);
  // Drawing the frame leaves none of its pictures loaded.
  for (int n : {141, 125, 328}) EXPECT_EQ(ImageCache[n], nullptr) << n;
  for (int i : {1, 112, 200}) EXPECT_EQ(Dac(i, 1), GamePalette[3 * i + 1]) << i;
}

TEST_F(MenuFrameTest, AnotherKindDrawsTheFrameAlone) {
  DrawMenuFrame(4);
  EXPECT_EQ(At(53, 11), 7);
  EXPECT_EQ(At(18, 50), 7);
  EXPECT_EQ(ImageCache[141], nullptr);
  // Kind 0 draws its own heading pictures over the places that kind 4 left in the frame colour.
  DrawMenuFrame(0);
  EXPECT_EQ(At(53, 11), 10);
  EXPECT_EQ(At(18, 50), 11);
}

}  // namespace
