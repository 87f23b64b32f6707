/*
 * Keeps a map from real-mode entry points to C++ services, plus one forwarder, both as
 * function-local statics. CallRealModeVector reads the vector and calls the service registered for
 * that segment:offset, or else hands it to the forwarder. ClearRealModeServices empties both.
 */
#include "platform/real_mode_services.h"

#include <map>

namespace pc {
namespace {

std::map<uint32_t, RealModeService>& Services() {
  static std::map<uint32_t, RealModeService> services;
  return services;
}

RealModeForwarder& Forwarder() {
  static RealModeForwarder forwarder;
  return forwarder;
}

}  // namespace

void RegisterRealModeService(uint32_t segoff, RealModeService service) {
  Services()[segoff] = std::move(service);
}

void UnregisterRealModeService(uint32_t segoff) { Services().erase(segoff); }

void SetRealModeForwarder(RealModeForwarder forwarder) { Forwarder() = std::move(forwarder); }

void CallRealModeVector(int n, Regs& regs) {
  uint32_t segoff = GetRealVector(n);
  // A zero vector is empty, so nothing runs and the registers stay as they were.
  if (segoff == 0) return;
  auto it = Services().find(segoff);
  if (it != Services().end()) {
    RealModeService service = it->second;  // the service may unregister itself
    service(regs);
    return;
  }
  if (Forwarder()) Forwarder()(segoff, regs);
}

void ClearRealModeServices() {
  Services().clear();
  Forwarder() = nullptr;
}

}  // namespace pc
