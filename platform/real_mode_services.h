// Services behind real-mode vectors (the sound kit's resident entry).
//
// Int86 on a vector the machine does not serve itself (60h-66h in practice)
// looks at the segment:offset the real-mode vector points at and calls the
// service registered for that entry point. A resident part living in this
// process (tests, the launcher) registers a C++ function for its entry; a
// forwarder answers entries that live in another process sharing the
// real-mode memory (it returns false when the entry is not one it knows).
// A vector with nothing behind it (null, or an IRET) leaves the registers
// unchanged, as an empty vector does. Registrations end with StopMachine.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/machine.h"

namespace pc {

using RealModeService = std::function<void(Regs&)>;
void RegisterRealModeService(uint32_t segoff, RealModeService service);
void UnregisterRealModeService(uint32_t segoff);

using RealModeForwarder = std::function<bool(uint32_t segoff, Regs&)>;
void SetRealModeForwarder(RealModeForwarder forwarder);

// Calls what real-mode vector n points at (used by Int86).
void CallRealModeVector(int n, Regs& regs);
// Drops every registration and the forwarder.
void ClearRealModeServices();

}  // namespace pc
