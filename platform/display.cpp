// The display: the picture in video memory (through the DAC) or text memory
// goes to the backend when it differs from what was shown last; checked at
// the start of every refresh, and in real time also after every wait so
// that a change reaches the window without waiting for the next refresh.
//
// What was shown is kept as a copy, and the backend is handed that copy: it
// stays as it was until the next picture, whatever the program draws
// meanwhile.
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

bool CursorHidden() { return (M().crtc[0x0A] & 0x20) != 0; }

// Keeps the bytes that decide what the monitor shows.
void Snapshot() {
  Machine& m = M();
  const uint8_t* mem = Memory();
  ShownPicture& s = m.shown;
  s.mode = m.videoMode;
  if (GraphicsMode(m.videoMode)) {
    s.pixels.resize(kGraphicsBytes);
    std::memcpy(s.pixels.data(), mem + kVideoMemory, kGraphicsBytes);
    std::memcpy(s.dac, m.dac, sizeof s.dac);
  } else {
    s.text.resize(kTextBytes);
    std::memcpy(s.text.data(), mem + kTextMemory, kTextBytes);
    s.cursorCell = CursorCell();
    s.cursorHidden = CursorHidden();
  }
  s.valid = true;
}

// Compares in place: most refreshes find nothing new. The palette is the
// cheaper test and the one a fade changes, so it goes first.
bool SameAsShown() {
  const Machine& m = M();
  const ShownPicture& s = m.shown;
  const uint8_t* mem = Memory();
  if (!s.valid || s.mode != m.videoMode) return false;
  if (GraphicsMode(m.videoMode)) {
    return std::memcmp(s.dac, m.dac, sizeof s.dac) == 0 &&
           std::memcmp(s.pixels.data(), mem + kVideoMemory, kGraphicsBytes) == 0;
  }
  return s.cursorCell == CursorCell() && s.cursorHidden == CursorHidden() &&
         std::memcmp(s.text.data(), mem + kTextMemory, kTextBytes) == 0;
}

void SetCursor(Picture& p, uint16_t cell, bool hidden) {
  p.cursorColumn = cell % 80;
  p.cursorRow = cell / 80;
  p.cursorVisible = !hidden && cell < 2000;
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
    SetCursor(p, CursorCell(), CursorHidden());
  }
  return p;
}

Picture LastShownPicture() {
  const Machine& m = M();
  const ShownPicture& s = m.shown;
  if (!s.valid) return CurrentPicture();
  Picture p;
  p.mode = s.mode;
  p.dac = s.dac;
  p.font = FontBits();
  p.time = s.time;
  if (GraphicsMode(s.mode)) {
    p.pixels = s.pixels.data();
  } else {
    p.text = s.text.data();
    SetCursor(p, s.cursorCell, s.cursorHidden);
  }
  return p;
}

void PresentIfChanged() {
  Machine& m = M();
  if (!m.backend) return;
  if (SameAsShown()) return;
  Snapshot();
  m.shown.time = m.now;
  m.backend->Present(LastShownPicture());
}

}  // namespace detail
}  // namespace pc
