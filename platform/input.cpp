// Host or scripted input arriving at the machine's devices.
#include <algorithm>
#include <cmath>

#include "platform/machine_state.h"

namespace pc {
namespace detail {
namespace {

// Writes backend input straight into the machine state returned by M().
class MachineSink final : public InputSink {
 public:
  void ScanCode(uint8_t byte) override { M().keyQueue.push_back(byte); }

  // Maps fractions onto the driver's inclusive range: with 0 to 639 the span is 640, so 0.5 gives
  // 320 and 1.0 gives 640, which std::min turns into 639. A non-finite coordinate is ignored.
  void Pointer(double fx, double fy) override {
    Machine& m = M();
    if (!std::isfinite(fx) || !std::isfinite(fy)) return;
    fx = std::clamp(fx, 0.0, 1.0);
    fy = std::clamp(fy, 0.0, 1.0);
    int spanX = m.mouseMaxX - m.mouseMinX + 1, spanY = m.mouseMaxY - m.mouseMinY + 1;
    m.mouseX = std::min(m.mouseMaxX, m.mouseMinX + int(std::floor(fx * spanX)));
    m.mouseY = std::min(m.mouseMaxY, m.mouseMinY + int(std::floor(fy * spanY)));
  }

  // Compares each of the three buttons with its old state, and counts a press or release at the
  // current position. Bits above 2 are dropped.
  void PointerButtons(unsigned buttons) override {
    Machine& m = M();
    for (int b = 0; b < 3; ++b) {
      bool was = m.mouseButtons & (1u << b), is = buttons & (1u << b);
      if (is && !was) {
        ++m.pressCount[b];
        m.pressX[b] = m.mouseX;
        m.pressY[b] = m.mouseY;
      } else if (was && !is) {
        ++m.releaseCount[b];
        m.releaseX[b] = m.mouseX;
        m.releaseY[b] = m.mouseY;
      }
    }
    m.mouseButtons = buttons & 7;
  }

  // Two sticks with two axes each; stick 1, axis 0 lands in slot 2. A non-finite value becomes
  // centred.
  void StickAxis(int stick, int axis, double value) override {
    if (stick < 0 || stick > 1 || axis < 0 || axis > 1) return;
    if (!std::isfinite(value)) value = 0.0;
    M().stickAxis[stick * 2 + axis] = std::clamp(value, -1.0, 1.0);
  }

  void StickButton(int button, bool down) override {
    if (button < 0 || button > 3) return;
    unsigned& b = M().stickButtons;
    b = down ? (b | 1u << button) : (b & ~(1u << button));
  }
};

}  // namespace

// One sink for the whole process.
InputSink& Sink() {
  static MachineSink sink;
  return sink;
}

}  // namespace detail
}  // namespace pc
