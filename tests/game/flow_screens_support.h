// Shared by the tests of the game's own full-screen pages (introduction,
// scroll text, hints, help and pause, challenge list, options): a headless
// machine in a private directory with the engine started, a recording sound
// kit, a song archive whose every song is filled with its own number, and a
// picture archive of the pictures those pages draw, each picture filled
// with a colour of its own.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/text_shift.h"
#include "engine/engine_start.h"
#include "engine/graphics_params.h"
#include "engine/draw_primitives.h"
#include "engine/image_cache.h"
#include "engine/keyboard_interrupt.h"
#include "engine/mode13.h"
#include "engine/pud_archive.h"
#include "engine/sound_device.h"
#include "engine/static_init.h"
#include "engine/timer.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "tests/engine/device_test_support.h"
#include "tests/engine/fake_sound_kit.h"
#include "tests/fixtures/image_archive_builder.h"

namespace flow_screens {

// Sound on, keyboard only, the default key bindings.
constexpr const char* kControls = "2 2 2 4 1 75 77 72 80 57 63 64 65 66 48 25 -1 -1 -1";

// Colour every pixel of a test picture has.
inline uint8_t PictureColour(int32_t n) { return uint8_t(n % 200 + 20); }

struct PictureSize {
  int32_t n, width, height;
};
// The pictures of the pages under test (the status bar's and the menu
// frame's included).
inline const std::vector<PictureSize>& Pictures() {
  static const std::vector<PictureSize> pictures = {
      {35, 320, 200}, {36, 320, 20}, {98, 47, 17},  {99, 47, 17},  {104, 27, 15},
      {105, 27, 15},  {141, 308, 179}, {187, 7, 7}, {265, 156, 17}, {278, 52, 80},
      {306, 320, 200}, {266, 216, 33}, {267, 284, 14}, {238, 216, 33}, {328, 284, 14},
  };
  return pictures;
}

// Text shifted as the game's text files store it; line ends kept plain
// unless `shiftNewlines`.
inline std::string ShiftedText(const std::string& text, bool shiftNewlines) {
  std::string out;
  for (char c : text) {
    if (c == '\n' && !shiftNewlines) {
      out += c;
    } else {
      out += char(uint8_t((uint8_t(c) + TextShiftOffset) & 0xFF));
    }
  }
  return out;
}

class FlowScreenTest : public device_test::MachineInTempDir {
 protected:
  void SetUp() override {
    MachineInTempDir::SetUp();
    RunStaticInitialisers();
    UseControls(kControls);
    std::string songs;
    for (int32_t n = 0; n < kSongCount; ++n) songs += std::string(size_t(SongSizes[n]), char(n));
    WriteFile("tunebox.pud", songs);
    kit_ = std::make_unique<device_test::FakeSoundKit>(0x60);
    ImageArchiveBuilder archive;
    for (const PictureSize& p : Pictures()) {
      std::vector<uint8_t> item(7 + size_t(p.width * p.height), PictureColour(p.n));
      for (int i = 0; i < 7; ++i) item[size_t(i)] = 0;
      archive.Item(p.n, item);
    }
    for (int d = 0; d < 10; ++d) archive.Item(109 + d, std::vector<uint8_t>(7 + 7 * 13, 1));
    ImageArchiveFile = archive.OpenStream();
    StartEngine();
    EnterGraphicsMode();
    SelectPage(0);
    ClearPage(0);
    LastScanCode = -1;
  }

  void TearDown() override {
    StopEngine();
    FreeImages();
    if (ImageArchiveFile != nullptr) std::fclose(ImageArchiveFile);
    ImageArchiveFile = nullptr;
    kit_.reset();
    RunStaticFinalisers();
    MachineInTempDir::TearDown();
  }

  // The songs asked of the kit, in order.
  std::vector<int> Songs() const {
    std::vector<int> songs;
    for (const device_test::KitCall& call : kit_->calls) {
      if (call.op == uint16_t(pc::SoundKitFunctionTable::PlayMusic) && !call.image.empty())
        songs.push_back(call.image[0]);
    }
    return songs;
  }

  // A key pressed `ticks` from now and released two ticks later.
  static void PressIn(uint64_t ticks, uint8_t make) {
    const uint64_t now = pc::Now();
    pc::headless::KeyByteAt(now + pc::headless::TickTime(ticks), make);
    pc::headless::KeyByteAt(now + pc::headless::TickTime(ticks + 2), uint8_t(make | 0x80));
  }

  static uint8_t Screen(int32_t x, int32_t y) { return pc::Linear(pc::kVideoMemory)[y * 320 + x]; }
  static uint8_t PagePixel(int32_t page, int32_t x, int32_t y) { return PageTable[page][y * 320 + x]; }

  // DAC entry i as red, green, blue.
  static std::vector<uint8_t> Dac(int32_t i) {
    uint8_t r = 0, g = 0, b = 0;
    GraphicsParams.index = uint8_t(i);
    GraphicsParams.redOut = &r;
    GraphicsParams.greenOut = &g;
    GraphicsParams.blueOut = &b;
    GetDacEntry();
    GraphicsParams.redOut = GraphicsParams.greenOut = GraphicsParams.blueOut = nullptr;
    return {r, g, b};
  }
  // True when the whole DAC holds the palette.
  static bool DacHolds(const uint8_t* palette) {
    for (int32_t i = 0; i < 256; ++i) {
      const std::vector<uint8_t> entry = Dac(i);
      for (int c = 0; c < 3; ++c)
        if (entry[size_t(c)] != palette[3 * i + c]) return false;
    }
    return true;
  }

  static std::string Shifted(const std::string& text, bool shiftNewlines) {
    return ShiftedText(text, shiftNewlines);
  }

  // Rows (in the column range) of the screen holding the colour.
  static std::vector<int32_t> RowsWithColour(uint8_t colour, int32_t x0, int32_t x1) {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = x0; x < x1; ++x) {
        if (Screen(x, y) == colour) {
          rows.push_back(y);
          break;
        }
      }
    }
    return rows;
  }

  std::unique_ptr<device_test::FakeSoundKit> kit_;
};

}  // namespace flow_screens
