// The machine's BIOS and DOS: default interrupt handlers, the key buffer,
// the date, and the software-interrupt services.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/machine_state.h"
#include "platform/real_mode_services.h"

namespace pc {
namespace detail {
namespace {

// Assembles the four bytes at addr low byte first, so the tick count at kBiosTickCount reads the
// same on any host.
uint32_t Read32(uint32_t addr) {
  const uint8_t* p = Memory() + addr;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The counterpart of Read32: stores v low byte first.
void Write32(uint32_t addr, uint32_t v) {
  uint8_t* p = Memory() + addr;
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Centuries are leap years only when divisible by 400: 2000 is one, 1900 and 2100 are not.
bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// mo runs 1..12; only February changes, to 29 in a leap year.
int MonthLength(int y, int mo) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mo == 2 && LeapYear(y) ? 29 : kDays[mo - 1];
}

// January and February count as months of the year before, so a leap day is counted only once it
// has passed. Example 2000-01-01: y becomes 1999, 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7
// = 6, a Saturday.
int DayOfWeek(int y, int mo, int d) {  // 0 = Sunday
  static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (mo < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[mo - 1] + d) % 7;
}

// US layout, set 1: character without and with shift, codes 00h-39h.
const char kPlain[] =
    "\0\x1b" "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./\0*\0 ";
// Both tables hold 58 entries, scan codes 00h-39h (space last); a zero entry (Ctrl, Shift, Alt)
// gives no character.
const char kShifted[] =
    "\0\x1b" "!@#$%^&*()_+\b\tQWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?\0*\0 ";

// Each entry is the scan code in the high byte and the character in the low byte; a key that finds
// 15 waiting is dropped.
void PushKey(uint8_t scan, uint8_t ch) {
  auto& buf = M().keyBuffer;
  if (buf.size() < 15) buf.push_back(uint16_t(scan << 8 | ch));
}

// Keeps the BIOS data area's column and row and the CRTC cursor registers in step. Row 2, column 5
// is cell 165, so 0Eh gets 00h and 0Fh gets A5h.
void SetCursor(int row, int col) {
  Machine& m = M();
  uint8_t* mem = Memory();
  mem[0x450] = uint8_t(col);
  mem[0x451] = uint8_t(row);
  uint16_t cell = uint16_t(row * 80 + col);
  m.crtc[0x0E] = uint8_t(cell >> 8);
  m.crtc[0x0F] = uint8_t(cell);
}

// Writes only the character byte, leaving the cell's attribute; CR, LF, backspace and bell move
// the cursor without writing.
void Teletype(uint8_t ch) {
  uint8_t* mem = Memory();
  int col = mem[0x450], row = mem[0x451];
  uint8_t* text = mem + kTextMemory;
  switch (ch) {
    case '\r': col = 0; break;
    case '\n': ++row; break;
    case '\b': if (col > 0) --col; break;
    case 7: break;
    default:
      text[(row * 80 + col) * 2] = ch;
      if (++col == 80) { col = 0; ++row; }
  }
  // Past the last row, rows 1-24 move up by one and the bottom row is blanked with attribute 07h.
  if (row >= 25) {
    std::memmove(text, text + 160, 24 * 160);
    for (int c = 0; c < 80; ++c) { text[24 * 160 + c * 2] = ' '; text[24 * 160 + c * 2 + 1] = 0x07; }
    row = 24;
  }
  SetCursor(row, col);
}

// Bit 7 of AL keeps video memory as it is; any mode other than 02h, 03h or 13h leaves everything
// unchanged, cursor and palette included.
void SetMode(uint8_t al) {
  Machine& m = M();
  uint8_t mode = al & 0x7F;
  if (mode != 0x02 && mode != 0x03 && mode != 0x13) return;  // not a mode this adapter offers
  m.videoMode = mode;
  uint8_t* mem = Memory();
  mem[0x449] = mode;
  mem[0x44A] = mode == 0x13 ? 40 : 80;
  if (!(al & 0x80)) ClearVideoFor(mode);
  SetDefaultPalette();
  m.crtc[0x0A] = 6;
  m.crtc[0x0B] = 7;
  SetCursor(0, 0);
  // Vectors 43h and 1Fh point at the ROM font in segment F000h.
  SetRealVector(0x43, 0xF0000000u | (kFontLow - kRomBase));
  SetRealVector(0x1F, 0xF0000000u | (kFontHigh - kRomBase));
}

void Video(Regs& r) {
  Machine& m = M();
  uint8_t* mem = Memory();
  switch (r.ah()) {
    case 0x00:
      SetMode(r.al());
      break;
    case 0x01:
      m.crtc[0x0A] = r.ch();
      m.crtc[0x0B] = r.cl();
      break;
    case 0x02:
      // Only page 0 is honoured, and the position is clamped to the 25x80 screen.
      if (r.bh() == 0) SetCursor(std::min<int>(r.dh(), 24), std::min<int>(r.dl(), 79));
      break;
    case 0x03:
      r.set_dx(uint16_t(mem[0x451] << 8 | mem[0x450]));
      r.set_cx(uint16_t(m.crtc[0x0A] << 8 | m.crtc[0x0B]));
      break;
    case 0x0E:
      // In mode 13h the call writes nothing.
      if (m.videoMode != 0x13) Teletype(r.al());
      break;
    case 0x0F:
      r.set_al(m.videoMode);
      r.set_ah(m.videoMode == 0x13 ? 40 : 80);
      // Clears BH only, answering page 0.
      r.ebx = (r.ebx & 0xFFFF00FFu);  // page 0
      break;
    case 0x1A:
      if (r.al() == 0x00) {
        r.set_al(0x1A);
        r.set_bx(0x0008);  // VGA with analogue colour display, no alternate
      }
      break;
    default:
      break;
  }
}

void Clock(Regs& r) {
  uint8_t* mem = Memory();
  switch (r.ah()) {
    case 0x00: {
      // CX:DX get the tick count; AL gets the midnight flag, which this read clears.
      uint32_t t = Read32(kBiosTickCount);
      r.set_cx(uint16_t(t >> 16));
      r.set_dx(uint16_t(t));
      r.set_al(mem[kMidnightFlag]);
      mem[kMidnightFlag] = 0;
      break;
    }
    case 0x01:
      // The new count wraps at a day's ticks, so it is always a valid time of day.
      Write32(kBiosTickCount, (uint32_t(r.cx()) << 16 | r.dx()) % kTicksPerDay);
      mem[kMidnightFlag] = 0;
      break;
    default:
      break;
  }
}

void Dos(Regs& r) {
  Machine& m = M();
  switch (r.ah()) {
    case 0x25:
      SetRealVector(r.al(), uint32_t(r.ds) << 16 | r.dx());
      break;
    case 0x2A:
      r.set_al(uint8_t(DayOfWeek(m.year, m.month, m.day)));
      r.set_cx(m.year);
      r.set_dx(uint16_t(m.month << 8 | m.day));
      break;
    case 0x2B: {
      int y = r.cx(), mo = r.dh(), d = r.dl();
      // Years outside 1980-2099 or a day past the month's end are refused with AL = FFh and change
      // nothing.
      if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1 || d > MonthLength(y, mo)) {
        r.set_al(0xFF);
      } else {
        m.year = uint16_t(y);
        m.month = uint8_t(mo);
        m.day = uint8_t(d);
        r.set_al(0);
      }
      break;
    }
    case 0x2C: {
      uint64_t t = Read32(kBiosTickCount);
      // Each tick is 65536 timer cycles; 64-bit arithmetic keeps the product from overflowing. For
      // cs = 4567890 the fields give 12:41:18.90 (CH hours, CL minutes, DH seconds, DL
      // hundredths).
      uint64_t cs = t * 65536 * 100 / kPitHz;  // hundredths since midnight
      r.set_cx(uint16_t((cs / 360000) << 8 | (cs / 6000) % 60));
      r.set_dx(uint16_t(((cs / 100) % 60) << 8 | cs % 100));
      break;
    }
    case 0x35: {
      uint32_t v = GetRealVector(r.al());
      r.es = uint16_t(v >> 16);
      r.set_bx(uint16_t(v));
      break;
    }
    default:
      break;
  }
}

void ClampMouse() {
  Machine& m = M();
  m.mouseX = std::clamp(m.mouseX, m.mouseMinX, m.mouseMaxX);
  m.mouseY = std::clamp(m.mouseY, m.mouseMinY, m.mouseMaxY);
}

// Without a mouse only reset answers, with AX = 0; with one, reset centres the pointer in 640x200,
// hides it (show count -1), clears the counts and reports two buttons.
void Mouse(Regs& r) {
  Machine& m = M();
  if (!m.mousePresent) {
    if (r.ax() == 0) r.set_ax(0);  // reset: no driver
    return;
  }
  switch (r.ax()) {
    case 0x00:
      m.mouseMinX = 0; m.mouseMaxX = 639; m.mouseMinY = 0; m.mouseMaxY = 199;
      m.mouseX = 320; m.mouseY = 100;
      m.mouseShow = -1;
      for (int b = 0; b < 3; ++b) m.pressCount[b] = m.releaseCount[b] = 0;
      r.set_ax(0xFFFF);
      r.set_bx(2);
      break;
    case 0x01: ++m.mouseShow; break;
    case 0x02: --m.mouseShow; break;
    case 0x03:
      r.set_bx(uint16_t(m.mouseButtons & 7));
      r.set_cx(uint16_t(m.mouseX));
      r.set_dx(uint16_t(m.mouseY));
      break;
    case 0x04:
      m.mouseX = int16_t(r.cx());
      m.mouseY = int16_t(r.dx());
      ClampMouse();
      break;
    case 0x05:
    case 0x06: {
      // Any button number above 2 reads button 2.
      int b = std::min<int>(r.bx(), 2);
      bool press = r.ax() == 0x05;
      r.set_ax(uint16_t(m.mouseButtons & 7));
      r.set_bx(uint16_t(press ? m.pressCount[b] : m.releaseCount[b]));
      r.set_cx(uint16_t(press ? m.pressX[b] : m.releaseX[b]));
      r.set_dx(uint16_t(press ? m.pressY[b] : m.releaseY[b]));
      (press ? m.pressCount[b] : m.releaseCount[b]) = 0;
      break;
    }
    case 0x07:
      // The bounds are taken as signed and in either order, and the pointer is pulled inside them
      // at once.
      m.mouseMinX = std::min<int16_t>(int16_t(r.cx()), int16_t(r.dx()));
      m.mouseMaxX = std::max<int16_t>(int16_t(r.cx()), int16_t(r.dx()));
      ClampMouse();
      break;
    case 0x08:
      m.mouseMinY = std::min<int16_t>(int16_t(r.cx()), int16_t(r.dx()));
      m.mouseMaxY = std::max<int16_t>(int16_t(r.cx()), int16_t(r.dx()));
      ClampMouse();
      break;
    default:
      break;
  }
}

}  // namespace

// Steps one day at a time through month and year ends; zero or a negative count changes nothing.
// 28 Feb 2000 plus one day is 29 Feb.
void AddDays(int days) {
  Machine& m = M();
  for (int i = 0; i < days; ++i) {
    if (m.day < MonthLength(m.year, m.month)) {
      ++m.day;
    } else if (m.month < 12) {
      m.day = 1;
      ++m.month;
    } else {
      m.day = 1;
      m.month = 1;
      ++m.year;
    }
  }
}

// The BIOS tick handler: the time of day in 0x46C, the date at midnight.
void DefaultTick() {
  uint32_t t = Read32(kBiosTickCount) + 1;
  // At a day's ticks the count wraps to 0, the midnight flag is set for INT 1Ah AH = 00h and the
  // date moves on.
  if (t >= kTicksPerDay) {
    t = 0;
    Memory()[kMidnightFlag] = 1;
    AddDays(1);
  }
  Write32(kBiosTickCount, t);
  // End of interrupt to the interrupt controller, so the next tick can be raised.
  Out(0x20, 0x20);
}

// The BIOS keyboard handler: make codes become keys in the key buffer.
void DefaultKeyboard() {
  Machine& m = M();
  uint8_t code = In(0x60);
  Out(0x20, 0x20);
  // An E0h prefix only marks the next byte as extended.
  if (code == 0xE0) {
    m.extended = true;
    return;
  }
  bool extended = m.extended;
  m.extended = false;
  bool up = code & 0x80;
  uint8_t key = code & 0x7F;
  switch (key) {
    // Extended 2Ah is not the left Shift and leaves it as it was; extended Ctrl and Alt set the
    // same flags as the left keys.
    case 0x2A: if (!extended) m.shiftLeft = !up; return;
    case 0x36: m.shiftRight = !up; return;
    case 0x1D: m.ctrl = !up; return;
    case 0x38: m.alt = !up; return;
    case 0x3A: if (!up) m.capsLock = !m.capsLock; return;
    default: break;
  }
  // Break codes only update modifiers and never queue a key.
  if (up) return;
  uint8_t ch = 0;
  if (!extended && key < sizeof kPlain - 1) {
    bool shift = m.shiftLeft || m.shiftRight;
    ch = uint8_t(shift ? kShifted[key] : kPlain[key]);
    // Caps Lock flips the case of letters, so with Shift held it gives lower case; Ctrl turns a
    // letter into its control code (a becomes 01h).
    if (m.capsLock && ch < 128 && std::isalpha(ch)) ch = uint8_t(ch ^ 0x20);
    if (m.ctrl && std::isalpha(ch)) ch = uint8_t(ch & 0x1F);
    // With Alt held the character is 0, so the key arrives as its scan code alone.
    if (m.alt) ch = 0;
  } else if (extended && key == 0x1C) {
    ch = '\r';
  } else if (extended && key == 0x35) {
    ch = '/';
  }
  PushKey(key, ch);
}

void ClearVideoFor(uint8_t mode) {
  uint8_t* mem = Memory();
  if (mode == 0x13) {
    std::memset(mem + kVideoMemory, 0, 0x10000);
  } else {
    // Text modes fill 32 KiB of text memory with spaces of attribute 07h.
    for (uint32_t i = 0; i < 0x8000; i += 2) {
      mem[kTextMemory + i] = ' ';
      mem[kTextMemory + i + 1] = 0x07;
    }
  }
}

// The VGA's power-on palette: 16 colours, 16 greys, 9 blocks of 24 hues
// (three intensities by three saturations), 8 black.
void SetDefaultPalette() {
  // Indices 0-15 get the EGA colours, 16-31 greys, 32-247 nine blocks of 24 hues, and 248-255 stay
  // black from the memset. Index 64 is block 1, hue 8: wheel {4, 0, 0} on levels {31..63} gives R
  // 63, G 31, B 31.
  uint8_t* dac = M().dac;
  static const uint8_t kEga[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  static const uint8_t kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  static const uint8_t kLevels[9][5] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Hue wheel from blue through red, green and back, as steps 0-4 of R, G, B.
  static const uint8_t kWheel[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  std::memset(dac, 0, 768);
  for (int i = 0; i < 16; ++i) std::memcpy(dac + i * 3, kEga[i], 3);
  for (int i = 0; i < 16; ++i) dac[(16 + i) * 3] = dac[(16 + i) * 3 + 1] = dac[(16 + i) * 3 + 2] = kGrey[i];
  for (int b = 0; b < 9; ++b) {
    for (int h = 0; h < 24; ++h) {
      for (int c = 0; c < 3; ++c) dac[(32 + b * 24 + h) * 3 + c] = kLevels[b][kWheel[h][c]];
    }
  }
}

// Puts mode 03h, the keyboard and the mouse state back to power-on values, but does not touch the
// data area's mode bytes or the font vectors as SetMode does.
void ResetBios() {
  Machine& m = M();
  m.videoMode = 0x03;
  m.keyBuffer.clear();
  m.shiftLeft = m.shiftRight = m.ctrl = m.alt = m.capsLock = m.extended = false;
  m.pendingExtended = -1;
  m.mouseMinX = 0; m.mouseMaxX = 639; m.mouseMinY = 0; m.mouseMaxY = 199;
  m.mouseX = 320; m.mouseY = 100;
  m.mouseButtons = 0;
  m.mouseShow = -1;
  SetDefaultPalette();
  ClearVideoFor(0x03);
  SetCursor(0, 0);
}

// Wraps ticks to a day.
void SetBiosTicks(uint32_t ticks) { Write32(kBiosTickCount, ticks % kTicksPerDay); }

}  // namespace detail

void Int86(int n, Regs& regs) {
  // When the machine has stopped, every interrupt returns with regs unchanged.
  if (!detail::M().running) return;
  switch (n) {
    case 0x10: detail::Video(regs); break;
    case 0x1A: detail::Clock(regs); break;
    case 0x21: detail::Dos(regs); break;
    case 0x33: detail::Mouse(regs); break;
    // Any other interrupt goes to the program's real-mode handler.
    default: CallRealModeVector(n, regs); break;
  }
}

bool KeyAvailable() {
  detail::Machine& m = detail::M();
  if (m.pendingExtended >= 0 || !m.keyBuffer.empty()) return true;
  // One Idle lets due events run, such as a keyboard interrupt, before the buffer is looked at
  // again.
  Idle();  // a loop on this is a wait loop
  return !m.keyBuffer.empty();
}

int ReadKeyNoEcho() {
  detail::Machine& m = detail::M();
  // A key with character 0 comes in two calls: 0 first, then its scan code. F1 (3Bh) returns 0,
  // then 3Bh.
  if (m.pendingExtended >= 0) {
    int v = m.pendingExtended;
    m.pendingExtended = -1;
    return v;
  }
  while (m.running && m.keyBuffer.empty()) Idle();
  // A machine that stops while waiting gives 0.
  if (m.keyBuffer.empty()) return 0;
  uint16_t key = m.keyBuffer.front();
  m.keyBuffer.pop_front();
  uint8_t ch = uint8_t(key);
  if (ch == 0) m.pendingExtended = key >> 8;
  return ch;
}

}  // namespace pc
