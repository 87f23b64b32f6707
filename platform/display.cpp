// The display: the picture in video memory (through the DAC) or text memory
// goes to the backend when it differs from what was shown last; checked at
// the start of every refresh, and in real time also after every wait so
// that a change reaches the window without waiting for the next refresh.
#include <cstring>

#include "platform/machine_state.h"

namespace pc {
namespace detail {
namespace {

bool GraphicsMode(uint8_t mode) { return mode == 0x13; }

uint16_t CursorCell() {
  const Machine& m = M();
  return uint16_t(m.crtc[0x0E] << 8 | m.crtc[0x0F]);
}

// The bytes that decide what the monitor shows.
void Snapshot(std::vector<uint8_t>& out) {
  const Machine& m = M();
  const uint8_t* mem = Memory();
  out.clear();
  out.push_back(m.videoMode);
  if (GraphicsMode(m.videoMode)) {
    out.insert(out.end(), mem + kVideoMemory, mem + kVideoMemory + 64000);
    out.insert(out.end(), m.dac, m.dac + 768);
  } else {
    out.insert(out.end(), mem + kTextMemory, mem + kTextMemory + 4000);
    uint16_t cell = CursorCell();
    out.push_back(uint8_t(cell));
    out.push_back(uint8_t(cell >> 8));
    out.push_back(m.crtc[0x0A] & 0x20);
  }
}

// Compares in place, without a copy: most refreshes find nothing new.
bool SameAsShown() {
  const Machine& m = M();
  const std::vector<uint8_t>& shown = m.shown;
  const uint8_t* mem = Memory();
  if (shown.empty() || shown[0] != m.videoMode) return false;
  if (GraphicsMode(m.videoMode)) {
    return shown.size() == 1 + 64000 + 768 && std::memcmp(&shown[1], mem + kVideoMemory, 64000) == 0 &&
           std::memcmp(&shown[1 + 64000], m.dac, 768) == 0;
  }
  uint16_t cell = CursorCell();
  return shown.size() == 1 + 4000 + 3 && std::memcmp(&shown[1], mem + kTextMemory, 4000) == 0 &&
         shown[4001] == uint8_t(cell) && shown[4002] == uint8_t(cell >> 8) && shown[4003] == (m.crtc[0x0A] & 0x20);
}

}  // namespace

Picture CurrentPicture() {
  const Machine& m = M();
  uint8_t* mem = Memory();
  Picture p;
  p.mode = m.videoMode;
  p.dac = m.dac;
  p.font = FontBits();
  p.time = m.now;
  if (GraphicsMode(m.videoMode)) {
    p.pixels = mem + kVideoMemory;
  } else {
    p.text = mem + kTextMemory;
    uint16_t cell = CursorCell();
    p.cursorColumn = cell % 80;
    p.cursorRow = cell / 80;
    p.cursorVisible = !(m.crtc[0x0A] & 0x20) && cell < 2000;
  }
  return p;
}

void PresentIfChanged() {
  Machine& m = M();
  if (!m.backend) return;
  if (m.presentedOnce && SameAsShown()) return;
  Snapshot(m.shown);
  m.presentedOnce = true;
  m.backend->Present(CurrentPicture());
}

}  // namespace detail
}  // namespace pc
