// The devices behind the I/O ports: interrupt controller, timer chip,
// keyboard controller, game port, VGA DAC, input status and CRT controller.
#include <algorithm>
#include <cstring>

#include "platform/machine_state.h"

namespace pc {
namespace detail {
namespace {

// Game port one-shot: 24.2 us plus up to 1.1 ms with the stick's deflection.
constexpr uint64_t kOneShotBaseNs = 24200;
constexpr uint64_t kOneShotSpanNs = 1100000;

// Time of the k-th tick since the divisor was last programmed: k * divisor timer clocks turned
// into nanoseconds after pitBase. The 128-bit product keeps k * divisor * kNsPerSecond from
// overflowing once k grows.
uint64_t TickTime(uint64_t k) {
  const Machine& m = M();
  unsigned __int128 t = (unsigned __int128)k * m.divisor * kNsPerSecond / kPitHz;
  return m.pitBase + uint64_t(t);
}

// The counter runs down from divisor over each tick. Clocks since tick pitCount began are clamped
// to divisor - 1, so the value read lies in 1..divisor; at divisor 65536 a full count casts to 0,
// as the chip reads it.
uint16_t CurrentCount() {
  const Machine& m = M();
  uint64_t elapsed = m.now - TickTime(m.pitCount);
  uint64_t clocks = uint64_t((unsigned __int128)elapsed * kPitHz / kNsPerSecond);
  uint64_t left = m.divisor - std::min<uint64_t>(clocks, m.divisor - 1);
  return uint16_t(left);
}

void ProgramDivisor(uint16_t value) {
  Machine& m = M();
  // A written 0 means the full 65536; the tick count restarts at now.
  m.divisor = value ? value : 65536;
  m.pitBase = m.now;
  m.pitCount = 0;
}

// Retrace is the kRetraceNs window from the start of the latest refresh; before the first refresh
// there is none.
bool InRetrace() {
  const Machine& m = M();
  if (m.refresh == 0) return false;
  uint64_t start = RefreshStart(m.refresh - 1);
  return m.now >= start && m.now < start + kRetraceNs;
}

// Bits 0-3 stay high while each axis's one-shot runs; bits 4-7 are high for buttons not held, so
// pressed reads as 0.
uint8_t GamePort() {
  const Machine& m = M();
  uint8_t v = 0;
  for (int i = 0; i < 4; ++i) {
    if (m.now < m.oneShotEnd[i]) v |= uint8_t(1 << i);
  }
  for (int b = 0; b < 4; ++b) {
    if (!(m.stickButtons & (1u << b))) v |= uint8_t(0x10 << b);
  }
  return v;
}

void FireOneShots() {
  Machine& m = M();
  bool present = m.backend && m.backend->HasStick();
  for (int i = 0; i < 4; ++i) {
    if (!present) {
      m.oneShotEnd[i] = kNever;  // no potentiometer: the timer never runs out
      continue;
    }
    // Axis -1..1 maps to 0..1 of the span; a centred stick (0) gives 24.2 us + 550 us.
    double f = (std::clamp(m.stickAxis[i], -1.0, 1.0) + 1.0) / 2.0;
    m.oneShotEnd[i] = m.now + kOneShotBaseNs + uint64_t(f * double(kOneShotSpanNs));
  }
}

}  // namespace

uint64_t NextTickTime() { return TickTime(M().pitCount + 1); }

uint64_t NextKeyTime() {
  const Machine& m = M();
  // The controller holds the next byte while the last one waits for its
  // interrupt or that interrupt is still being served.
  if (m.keyQueue.empty() || m.keyIrq || m.inService[1]) return kNever;
  return m.keyNextAt;
}

// Uses the same hold rule as NextKeyTime, so a byte is never overwritten before its interrupt is
// served.
void KeyByteDue() {
  Machine& m = M();
  if (m.keyQueue.empty() || m.keyIrq || m.inService[1]) return;
  m.keyData = m.keyQueue.front();
  m.keyQueue.pop_front();
  m.keyIrq = true;
}

void ResetPorts() {
  Machine& m = M();
  m.divisor = 65536;
  m.pitBase = 0;
  m.pitCount = 0;
  m.pitAccess = 3;
  m.pitHighNext = false;
  m.pitLatched = false;
  m.pitReadHigh = false;
  m.keyQueue.clear();
  m.keyData = 0;
  m.keyIrq = false;
  m.keyNextAt = 0;
  m.dacWriteIndex = m.dacWriteComp = m.dacReadIndex = m.dacReadComp = 0;
  m.dacState = 0;
  m.crtcIndex = 0;
  std::memset(m.crtc, 0, sizeof m.crtc);
  m.crtc[0x0A] = 6;
  m.crtc[0x0B] = 7;
  m.refresh = 0;
  for (auto& e : m.oneShotEnd) e = 0;
  for (auto& a : m.stickAxis) a = 0;
  m.stickButtons = 0;
}

}  // namespace detail

uint8_t In(uint16_t port) {
  detail::Machine& m = detail::M();
  switch (port) {
    case 0x40: {
      uint16_t v = m.pitLatched ? m.pitLatch : detail::CurrentCount();
      uint8_t byte;
      // Access 1 reads the low byte only, 2 the high byte only, and 3 alternates low then high.
      if (m.pitAccess == 1) {
        byte = uint8_t(v);
      } else if (m.pitAccess == 2) {
        byte = uint8_t(v >> 8);
      } else {
        byte = m.pitReadHigh ? uint8_t(v >> 8) : uint8_t(v);
        m.pitReadHigh = !m.pitReadHigh;
      }
      // A latch is let go after its single byte in modes 1 and 2; in mode 3 it goes only after the
      // high byte, when pitReadHigh has flipped back to false.
      if (m.pitAccess != 3 || !m.pitReadHigh) m.pitLatched = false;
      return byte;
    }
    case 0x60: {
      uint8_t data = m.keyData;  // the byte latched now; the read then takes its time
      detail::ChargeBusRead();
      return data;
    }
    case 0x201:
      detail::ChargeBusRead();
      return detail::GamePort();
    // 3 after a read index was set at 3C7h, 0 after a write index at 3C8h.
    case 0x3C7:
      return m.dacState;
    case 0x3C8:
      return m.dacWriteIndex;
    case 0x3C9: {
      // Components come out as 6 bits, three per index; the index moves on after the third.
      uint8_t v = m.dac[m.dacReadIndex * 3 + m.dacReadComp] & 0x3F;
      if (++m.dacReadComp == 3) {
        m.dacReadComp = 0;
        ++m.dacReadIndex;
      }
      return v;
    }
    case 0x3D4:
      return m.crtcIndex;
    case 0x3D5:
      // The mask keeps any index within the 32 stored registers.
      return m.crtc[m.crtcIndex & 31];
    case 0x3DA:
      detail::WatchRetrace();
      Idle();
      // The status is taken after WatchRetrace and Idle, so it reflects the time they leave in
      // m.now; 0x09 sets both the display-enable and vertical-retrace bits together.
      return detail::InRetrace() ? 0x09 : 0x00;
    default:
      return 0xFF;
  }
}

void Out(uint16_t port, uint8_t value) {
  detail::Machine& m = detail::M();
  switch (port) {
    case 0x20:
      // Only the non-specific end-of-interrupt command 20h is acted on.
      if (value == 0x20) detail::EndOfInterrupt();
      break;
    case 0x43:
      if ((value >> 6) != 0) break;  // channels 1 and 2 are not ours
      // An access field of 0 is the latch command; it freezes the current count for the reads that
      // follow.
      if (((value >> 4) & 3) == 0) {
        m.pitLatch = detail::CurrentCount();
        m.pitLatched = true;
        m.pitReadHigh = false;
      } else {
        m.pitAccess = (value >> 4) & 3;
        m.pitHighNext = false;
        m.pitReadHigh = false;
      }
      break;
    case 0x40:
      if (m.pitAccess == 1) {
        detail::ProgramDivisor(value);
      } else if (m.pitAccess == 2) {
        // In high-byte mode the byte alone sets the divisor: 0x12 gives 0x1200.
        detail::ProgramDivisor(uint16_t(value << 8));
      } else if (!m.pitHighNext) {
        m.pitNew = value;
        m.pitHighNext = true;
      } else {
        m.pitHighNext = false;
        // Low byte first, then high: 0x9C then 0x2E programs 0x2E9C.
        detail::ProgramDivisor(uint16_t(m.pitNew | value << 8));
      }
      break;
    case 0x201:
      // Any value written starts all four one-shots.
      detail::FireOneShots();
      break;
    case 0x3C7:
      m.dacReadIndex = value;
      m.dacReadComp = 0;
      m.dacState = 3;
      break;
    case 0x3C8:
      m.dacWriteIndex = value;
      m.dacWriteComp = 0;
      m.dacState = 0;
      break;
    case 0x3C9:
      m.dac[m.dacWriteIndex * 3 + m.dacWriteComp] = value & 0x3F;
      if (++m.dacWriteComp == 3) {
        m.dacWriteComp = 0;
        ++m.dacWriteIndex;
      }
      break;
    case 0x3D4:
      m.crtcIndex = value;
      break;
    case 0x3D5:
      m.crtc[m.crtcIndex & 31] = value;
      break;
    default:
      break;
  }
}

}  // namespace pc
