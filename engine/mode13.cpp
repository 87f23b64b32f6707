/*
 * Runs the 320x200 256-colour display. Page 0 is video memory itself, and pages 1 and 2 are heap
 * buffers that all Mode13 objects share through a count. SelectPage points DrawTarget, which the
 * drawing primitives use, at one page. The copy functions move a whole page, or its first 180
 * rows, onto the screen. The retrace waits poll the VGA status port, and text and the alert box
 * are drawn glyph by glyph through GraphicsParams.
 */
#include "engine/mode13.h"

#include <cstring>
#include <new>

#include "engine/draw_primitives.h"
#include "platform/machine.h"

uint8_t* PageTable[3] = {nullptr, nullptr, nullptr};
int32_t CurrentPage = 0;
uint8_t* ScreenAddress = nullptr;
uint8_t Mode13Count = 0;
int32_t GraphicsMode = 0;

namespace {

// The Low copies shift the 180 page rows down by 20 screen rows: 6,400 plus 57,600 bytes ends at
// byte 64,000, the end of a 320x200 screen.
constexpr int32_t kPlayAreaBytes = 320 * 180;
constexpr int32_t kStatusBarBytes = 320 * 20;
constexpr uint8_t kRetraceBit = 0x08;

uint8_t* VideoMemory() { return pc::Linear(pc::kVideoMemory); }

// Address of page n, or null while it has no buffer. Page 0 is always the
// machine's video memory.
uint8_t* PageAddress(int32_t page) {
  if (page == 0) return VideoMemory();
  if (page == 1 || page == 2) return PageTable[page];
  return nullptr;
}

void CopyToScreen(int32_t page, int32_t bytes, int32_t screenOffset) {
  const uint8_t* source = PageAddress(page);
  if (source == nullptr) return;
  // Always copies from the start of the page; only the offset decides where the bytes land on the
  // screen.
  std::memcpy(VideoMemory() + screenOffset, source, size_t(bytes));
}

void AllocatePage(int32_t page) {
  // A new buffer starts zeroed. If allocation fails, the page stays null and the program goes on
  // after the text-mode message, and SelectPage and the copies skip that page.
  PageTable[page] = new (std::nothrow) uint8_t[kPageBytes]();
  if (PageTable[page] == nullptr) {
    Text::SetTextMode();
    Text::PutString("You're outta memory buddy!", 0x1F, 0, 0);
  }
}

}  // namespace

// ---- Object life -------------------------------------------------------------------

Mode13::Mode13() : name("Mode_13") {
  DrawTarget = VideoMemory();
  if (Mode13Count == 0) {
    CurrentPage = 0;
    PageTable[0] = VideoMemory();
    AllocatePage(1);
    AllocatePage(2);
  }
  ++Mode13Count;
}

Mode13::~Mode13() {
  // A destruction while the count is already 0 does nothing.
  if (Mode13Count == 0) return;
  if (--Mode13Count != 0) return;
  const bool screenSelected = CurrentPage == 0;
  for (int32_t page = 1; page <= 2; ++page) {
    delete[] PageTable[page];
    PageTable[page] = nullptr;
  }
  // Nothing may go on drawing into a freed buffer: the screen is selected.
  CurrentPage = 0;
  DrawTarget = VideoMemory();
  if (GraphicsMode == 1) {
    if (ScreenAddress != nullptr && screenSelected) std::memset(VideoMemory(), 0, kPageBytes);
    for (int32_t i = 0; i < 256; ++i) SetDacEntryTo(uint8_t(i), 0, 0, 0);
    Text::SetTextMode();
  }
}

// ---- Mode and adapter -------------------------------------------------------------

void EnterGraphicsMode() {
  pc::Regs r;
  r.set_ax(0x0013);
  pc::Int86(0x10, r);
  ScreenAddress = VideoMemory();
  std::memset(VideoMemory(), 0, kPageBytes);
  // Reads the real-mode vectors 43h and 1Fh after the mode is set; the BIOS keeps its graphics
  // character table addresses there.
  FontTableLow = pc::GetRealVector(0x43);
  FontTableHigh = pc::GetRealVector(0x1F);
  GraphicsMode = 1;
}

int32_t CheckVga() {
  pc::Regs r;
  r.set_ax(0x1A00);
  pc::Int86(0x10, r);
  // Function 1Ah reports support by returning 1Ah in AL. BL and BH hold the active and alternate
  // display codes, and 08h and 0Ch are the VGA and MCGA analogue colour codes.
  if (r.al() != 0x1A) return 1;
  const auto analogue = [](uint8_t code) { return code == 0x08 || code == 0x0C; };
  return analogue(r.bl()) || analogue(r.bh()) ? 0 : 1;
}

int32_t CheckMode13() {
  pc::Regs r;
  r.set_ah(0x0F);
  pc::Int86(0x10, r);
  // Masks off bit 7 of the mode number, which the BIOS sets when a mode was entered without
  // clearing memory.
  return (r.al() & 0x7F) == 0x13 ? 0 : 1;
}

// ---- Pages -------------------------------------------------------------------------

int32_t SelectPage(int32_t page) {
  uint8_t* address = PageAddress(page);
  if (address == nullptr) return -1;
  CurrentPage = page;
  DrawTarget = address;
  return 0;
}

int32_t GetPage() { return CurrentPage; }

void ClearPage(uint8_t colour) {
  if (ScreenAddress == nullptr) return;
  uint8_t* page = CurrentPage == 0 ? VideoMemory() : PageAddress(CurrentPage);
  if (page == nullptr) return;
  std::memset(page, colour, kPageBytes);
}

void PutPixel(int32_t x, int32_t y, uint8_t colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  // Page 0 is written only after EnterGraphicsMode has set ScreenAddress; pages 1 and 2 are
  // written through DrawTarget.
  uint8_t* page = CurrentPage == 0 ? (ScreenAddress ? VideoMemory() : nullptr) : DrawTarget;
  if (page != nullptr) page[y * kScreenWidth + x] = colour;
}

uint8_t GetPixel(int32_t x, int32_t y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
  const uint8_t* page = CurrentPage == 0 ? (ScreenAddress ? VideoMemory() : nullptr) : DrawTarget;
  return page != nullptr ? page[y * kScreenWidth + x] : 0;
}

void CopyPage1ToScreen() { CopyToScreen(1, kPageBytes, 0); }
void CopyPage2ToScreen() { CopyToScreen(2, kPageBytes, 0); }
void CopyPage1ToScreenLow() { CopyToScreen(1, kPlayAreaBytes, kStatusBarBytes); }
void CopyPage2ToScreenLow() { CopyToScreen(2, kPlayAreaBytes, kStatusBarBytes); }
void CopyPage1ToScreenTop() { CopyToScreen(1, kPlayAreaBytes, 0); }
void CopyPage2ToScreenTop() { CopyToScreen(2, kPlayAreaBytes, 0); }

// ---- Retrace (each read of the status port is a wait point) ----------------------------

void WaitRetraceEnd() {
  // Bit 3 of the input status port is set during vertical retrace.
  while (pc::In(0x3DA) & kRetraceBit) {
  }
}

void WaitRetraceBegin() {
  while (!(pc::In(0x3DA) & kRetraceBit)) {
  }
}

void WaitRetraceStart() {
  // Ends any retrace already under way first, so the return falls at the start of a new retrace
  // rather than partway into one.
  WaitRetraceEnd();
  WaitRetraceBegin();
}

void WaitNextRetraceEnd() {
  WaitRetraceStart();
  WaitRetraceEnd();
}

// ---- Text --------------------------------------------------------------------------

namespace {

// Sets each glyph's place and code, up to count characters or the end of
// the text, 8 pixels apart, and has `draw` put it on the page.
template <typename DrawGlyphAt>
void DrawGlyphs(const char* text, int32_t count, int32_t x, int32_t y, DrawGlyphAt draw) {
  if (text == nullptr) return;
  // Stops at count or at the terminating zero, whichever comes first: "AB" with count 5 draws two
  // glyphs, at x and at x + 8.
  for (int32_t i = 0; i < count && text[i] != '\0'; ++i) {
    GraphicsParams.x = x + 8 * i;
    GraphicsParams.y = y;
    GraphicsParams.glyph = uint8_t(text[i]);
    draw();
  }
}

}  // namespace

void DrawTextOpaque(const char* text, int32_t count, int32_t x, int32_t y, uint8_t foreground,
                    uint8_t background) {
  DrawGlyphs(text, count, x, y, [&] {
    GraphicsParams.foreground = foreground;
    GraphicsParams.background = background;
    DrawGlyphOpaque();
  });
}

void DrawText(const char* text, int32_t count, int32_t x, int32_t y, uint8_t colour) {
  DrawGlyphs(text, count, x, y, [&] {
    GraphicsParams.foreground = colour;
    DrawGlyph();
  });
}

// ---- Palette -----------------------------------------------------------------------

void LoadPalette(const uint8_t* palette) {
  if (palette == nullptr) return;
  WaitRetraceStart();
  for (int32_t i = 0; i < 256; ++i) {
    // The palette holds three bytes per entry, 768 in all, written starting at a retrace.
    SetDacEntryTo(uint8_t(i), palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
  }
}

// ---- The graphics alert box ------------------------------------------------------------

namespace {

// Rounds toward minus infinity, unlike plain division: -5 gives -3 and 5 gives 2.
int32_t FloorHalf(int32_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
}  // namespace

void DrawAlertBox(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t upperEdge,
                  uint8_t face, uint8_t lowerEdge, uint8_t textColour, const char* text) {
  FillRectAt(x, y, width, height, face);
  const int32_t right = x + width - 1;
  const int32_t bottom = y + height - 1;
  // Draws a two-pixel bevel: the upper colour on the top two rows and the right two columns, then
  // the lower colour on the left two columns and the bottom two rows. Later lines overwrite the
  // corners they share.
  DrawLineFrom(x, y, right, y, upperEdge);
  DrawLineFrom(x, y + 1, right, y + 1, upperEdge);
  DrawLineFrom(right, y, right, bottom, upperEdge);
  DrawLineFrom(x + width - 2, y, x + width - 2, bottom, upperEdge);
  DrawLineFrom(x, y, x, bottom, lowerEdge);
  DrawLineFrom(x + 1, y + 1, x + 1, bottom, lowerEdge);
  DrawLineFrom(x, y + height - 2, x + width - 2, y + height - 2, lowerEdge);
  DrawLineFrom(x, bottom, right, bottom, lowerEdge);
  if (text == nullptr) return;
  const int32_t n = int32_t(std::strlen(text));
  // Centres the text across the box: a box 100 wide with 5 characters gives tx = x + 30. The text
  // row is 3 pixels above the box's middle.
  int32_t tx = x + FloorHalf(width - 8 * n);
  int32_t ty = y + FloorHalf(height) - 3;
  // Only a start left of screen column 0 or above row 0 is moved to 3 pixels inside the box. Wider
  // text elsewhere starts left of the box and is clipped at the box edges.
  if (tx < 0) tx = x + 3;
  if (ty < 0) ty = y + 3;
  // The text never reaches outside the box, so that the saved background
  // covers everything the box changed.
  for (int32_t i = 0; i < n; ++i) {
    GraphicsParams.x = tx + 8 * i;
    GraphicsParams.y = ty;
    GraphicsParams.glyph = uint8_t(text[i]);
    GraphicsParams.foreground = textColour;
    GraphicsParams.background = face;
    DrawGlyphOpaqueWithin(x, y, right, bottom);
  }
}

// ---- Forwarding operations ----------------------------------------------------------------

void Mode13::ShowPage1() { CopyPage1ToScreen(); }
void Mode13::ShowPage1Low() { CopyPage1ToScreenLow(); }
void Mode13::ShowPage1Top() { CopyPage1ToScreenTop(); }
// The :: prefix reaches the free function instead of calling this member again.
int32_t Mode13::SelectPage(int32_t page) { return ::SelectPage(page); }

int32_t Mode13::Blit(uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height) {
  BlitOpaqueAt(pixels, x, y, width, height);
  return 0;
}

int32_t Mode13::BlitKeyed(uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height,
                          uint8_t key) {
  BlitKeyedAt(pixels, x, y, width, height, key);
  return 0;
}

int32_t Mode13::DrawText(const char* text, int32_t count, int32_t x, int32_t y, uint8_t colour) {
  ::DrawText(text, count, x, y, colour);
  return 0;
}

int32_t Mode13::DrawTextOpaque(const char* text, int32_t count, int32_t x, int32_t y,
                               uint8_t foreground, uint8_t background) {
  ::DrawTextOpaque(text, count, x, y, foreground, background);
  return 0;
}

int32_t Mode13::ClearPage(uint8_t colour) {
  ::ClearPage(colour);
  return 0;
}

// Returns at the start of the next retrace, always with 0.
int32_t Mode13::WaitRetrace() {
  WaitRetraceStart();
  return 0;
}
