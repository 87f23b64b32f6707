// What a display/input backend sees of the machine and gives back to it.
// The machine owns time; a backend presents finished pictures and hands in
// host input (or scripted input) when the machine asks for it.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// One presented picture: what the monitor would show at a refresh.
struct Picture {
  uint8_t mode = 0x03;              // BIOS video mode in effect
  const uint8_t* pixels = nullptr;  // mode 13h: 320x200 bytes
  const uint8_t* dac = nullptr;     // 256 x (R, G, B), 6-bit components
  const uint8_t* text = nullptr;    // text modes: 80x25 cells of char, attribute
  const uint8_t* font = nullptr;    // 256 glyphs of 8 bytes, top row first, bit 7 leftmost
  int cursorColumn = 0;
  int cursorRow = 0;
  bool cursorVisible = true;
  uint64_t time = 0;                // machine time in ns
};

// Where a backend delivers input. All positions are host-independent:
// the pointer as a fraction of the screen (0..1), stick axes -1..1.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void ScanCode(uint8_t byte) = 0;
  virtual void Pointer(double fx, double fy) = 0;
  virtual void PointerButtons(unsigned buttons) = 0;  // bit 0 left, bit 1 right, bit 2 middle
  // stick 0 or 1, axis 0 (x) or 1 (y), value -1 (left/up) .. 1 (right/down)
  virtual void StickAxis(int stick, int axis, double value) = 0;
  // buttons 0..3 of the game port (stick A: 0, 1; stick B: 2, 3)
  virtual void StickButton(int button, bool down) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  virtual bool HasPointer() const = 0;
  virtual bool HasStick() const = 0;
  // The default clock of this backend: true for real time.
  virtual bool PrefersRealTime() const = 0;
  // A new picture (only called when something visible changed). What it
  // points at stays as it is until the next Present or the end.
  virtual void Present(const Picture& picture) = 0;
  // Delivers the input that is due at machine time `now`.
  virtual void Poll(uint64_t now, InputSink& sink) = 0;
  // Machine time of the next scripted input, UINT64_MAX for none. Host
  // input has no known time; real-time backends answer UINT64_MAX.
  virtual uint64_t NextInputTime() const = 0;
  // Real time only: sleeps at most `ns` nanoseconds, returning early when
  // host input arrives.
  virtual void Wait(uint64_t ns) = 0;
  // The program has ended in text mode: `picture`, its last text screen,
  // stays in view until the player dismisses it (a key, a click, closing
  // the window), as a DOS monitor keeps the last screen. Returns at once
  // when the program ended by closing the window or on a signal, and when
  // such a signal comes while it waits.
  virtual void KeepTextScreen(const Picture& picture) { (void)picture; }
  // The machine is stopping; `picture` is the last state of the display.
  virtual void Finish(const Picture& picture) { (void)picture; }
};

}  // namespace pc
