// Hardware interrupts 8 and 9: the program's handlers, the interrupt flag
// and the controller's in-service state.
#include "platform/machine_state.h"

namespace pc {
namespace detail {
namespace {

// Set before the machine starts too: the program hooks the keyboard from
// static constructors. Null means the machine's own handler.
InterruptHandler g_vectors[256] = {};

void RunIrq(int irq) {
  Machine& m = M();
  m.inService[irq] = true;
  bool saved = m.interruptsEnabled;
  m.interruptsEnabled = false;  // the CPU clears IF on entry
  ++m.handlerDepth;
  GetVect(8 + irq)();
  --m.handlerDepth;
  m.interruptsEnabled = saved;  // IRET restores the flags
  m.inService[irq] = false;     // a handler that forgot its EOI does not stall the line
}

}  // namespace

void RaiseTick() { ++M().pendingTicks; }

// Delivers what is pending, highest priority first: the timer before the
// keyboard, neither while its level (or a higher one) is in service.
void Deliver() {
  Machine& m = M();
  while (m.running && m.interruptsEnabled) {
    if (m.pendingTicks > 0 && !m.inService[0]) {
      --m.pendingTicks;
      RunIrq(0);
    } else if (m.keyIrq && !m.inService[0] && !m.inService[1]) {
      m.keyIrq = false;
      m.keyNextAt = m.now + kKeyByteNs;
      RunIrq(1);
    } else {
      break;
    }
  }
}

void ResetVectors() {
  for (auto& v : g_vectors) v = nullptr;
}

void ResetInterrupts() {
  Machine& m = M();
  m.interruptsEnabled = true;
  m.pendingTicks = 0;
  m.inService[0] = m.inService[1] = false;
  m.handlerDepth = 0;
}

void EndOfInterrupt() {
  Machine& m = M();
  if (m.inService[0]) {
    m.inService[0] = false;
  } else {
    m.inService[1] = false;
  }
}

InterruptHandler VectorSlot(int n) { return g_vectors[n & 0xFF]; }
void SetVectorSlot(int n, InterruptHandler h) { g_vectors[n & 0xFF] = h; }

}  // namespace detail

InterruptHandler DefaultHandler(int n) {
  switch (n) {
    case 8: return &detail::DefaultTick;
    case 9: return &detail::DefaultKeyboard;
    default: return nullptr;
  }
}

InterruptHandler GetVect(int n) {
  InterruptHandler h = detail::VectorSlot(n);
  return h ? h : DefaultHandler(n);
}

void SetVect(int n, InterruptHandler handler) { detail::SetVectorSlot(n, handler); }

void DisableInterrupts() { detail::M().interruptsEnabled = false; }

void EnableInterrupts() {
  detail::M().interruptsEnabled = true;
  detail::Deliver();
}

}  // namespace pc
