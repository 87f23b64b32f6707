#include "engine/timer.h"

#include <cstdio>

#include "engine/alert.h"
#include "engine/mode13.h"
#include "platform/machine.h"

uint32_t TimerTicks = 0;
TimerSlot TimerSlots[kTimerSlotCount];

namespace {

uint8_t InstanceCount = 0;
bool Installed = false;
pc::InterruptHandler ReplacedHandler = nullptr;
uint32_t BiosStartTick = 0;
uint8_t NestingDepth = 0;
// The date read at installation, brought forward at removal.
CalendarDate InstallDate;

constexpr uint8_t kMaxNesting = 3;
// BIOS ticks in one day as the removal counts them.
constexpr uint64_t kBiosTicksPerDay = 0x1800C8;

bool LeapYear(uint32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint8_t MonthLength(uint8_t month, uint32_t year) {
  static constexpr uint8_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) return LeapYear(year) ? 29 : 28;
  if (month < 1 || month > 12) return 31;
  return kLengths[month - 1];
}

void SetDosDate(const CalendarDate& date) {
  pc::Regs r;
  r.set_ah(0x2B);
  r.set_cx(date.year);
  r.edx = (uint32_t(date.month) << 8) | date.day;
  pc::Int86(0x21, r);
}

void SetBiosTicks(uint32_t ticks) {
  pc::Regs r;
  r.set_ah(0x01);
  r.set_cx(uint16_t(ticks >> 16));
  r.set_dx(uint16_t(ticks & 0xFFFF));
  pc::Int86(0x1A, r);
}

void WriteChannel0(uint16_t divisor) {
  pc::Out(0x43, 0x36);  // channel 0, low then high byte, mode 3, binary
  pc::Out(0x40, uint8_t(divisor & 0xFF));
  pc::Out(0x40, uint8_t(divisor >> 8));
}

void SaveAndHook(CalendarDate& date) {
  // Hooked twice, the handler must not save itself as the one it replaced.
  if (pc::GetVect(8) != TimerInterrupt) ReplacedHandler = pc::GetVect(8);
  pc::SetVect(8, TimerInterrupt);
  BiosStartTick = Timer::ReadBiosTicks();
  TimerTicks = 0;
  date.ReadDate();
  InstallDate.day = date.day;
  InstallDate.month = date.month;
  InstallDate.year = date.year;
}

void Install(CalendarDate& date) {
  Timer::FreeAll();
  SaveAndHook(date);
  pc::DisableInterrupts();
  WriteChannel0(kTimerDivisor);
  pc::EnableInterrupts();
  Installed = true;
}

// The removal rule: the BIOS tick count and the DOS date brought forward
// from the BIOS tick count at installation by the ticks counted since.
void BringClockForward(CalendarDate& date, uint32_t biosStartTick, uint32_t ticks) {
  // 10/77 is the ratio of the BIOS rate to ours. Counted in 64 bits so that
  // a long run does not wrap the product.
  uint64_t b = uint64_t(biosStartTick) + uint64_t(ticks) * 10 / 77;
  uint32_t days = 0;
  while (b >= kBiosTicksPerDay) {
    b -= kBiosTicksPerDay;
    ++days;
  }
  b += 1;
  if (days > 0) date.AddDays(days);
  SetBiosTicks(uint32_t(b));
}

void GiveBack() {
  pc::DisableInterrupts();
  WriteChannel0(0);
  BringClockForward(InstallDate, BiosStartTick, TimerTicks);
  pc::SetVect(8, ReplacedHandler);
  pc::EnableInterrupts();
}

void Remove() {
  Timer::FreeAll();
  GiveBack();
  Installed = false;
}

}  // namespace

// ---- Calendar -------------------------------------------------------------------

void CalendarDate::AdvanceDays(uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    if (day < MonthLength(month, year)) {
      ++day;
    } else if (month < 12) {
      day = 1;
      ++month;
    } else {
      day = 1;
      month = 1;
      ++year;
    }
  }
}

void CalendarDate::AddDays(uint32_t n) {
  AdvanceDays(n);
  SetDosDate(*this);
}

void CalendarDate::ReadDate() {
  pc::Regs r;
  r.set_ah(0x2A);
  pc::Int86(0x21, r);
  day = r.dl();
  month = r.dh();
  year = r.cx();
}

// ---- The tick handler ---------------------------------------------------------------

void TimerInterrupt() {
  pc::DisableInterrupts();
  bool eoiOwed = true;
  ++TimerTicks;
  ++NestingDepth;
  if (NestingDepth <= kMaxNesting) {
    for (int i = 0; i < kTimerSlotCount; ++i) {
      TimerSlot& slot = TimerSlots[i];
      if (slot.id == -1 || TimerTicks < slot.due || slot.running != 0) continue;
      slot.running = 1;
      if (eoiOwed) {
        pc::Out(0x20, 0x20);
        eoiOwed = false;
      }
      // The callback runs with interrupts enabled, so ticks that fall due
      // while it waits come in as nested activations.
      pc::EnableInterrupts();
      if (slot.callback != nullptr) slot.callback();
      pc::DisableInterrupts();
      slot.running = 0;
      slot.due += uint32_t(slot.period);
    }
  }
  if (eoiOwed) pc::Out(0x20, 0x20);
  --NestingDepth;
  // The return from the interrupt puts the interrupted flags back.
}

bool TimerInstalled() { return Installed; }

uint8_t TimerNestingDepth() { return NestingDepth; }

// ---- Timer ------------------------------------------------------------------------

Timer::Timer() : name("Timer") {
  if (InstanceCount == 0 && !Installed) Install(*this);
  ++InstanceCount;
}

Timer::~Timer() {
  if (InstanceCount > 0) --InstanceCount;
  if (InstanceCount == 0 && Installed) Remove();
}

int32_t Timer::AddCallback(TimerCallback callback, int32_t period) {
  if (!Installed) return -1;
  for (int32_t i = 0; i < kTimerSlotCount; ++i) {
    TimerSlot& slot = TimerSlots[i];
    if (slot.taken != -1) continue;
    slot.taken = 0;
    slot.running = 0;
    slot.callback = callback;
    slot.period = period;
    slot.due = TimerTicks + uint32_t(period);
    slot.id = i;  // last: the slot becomes active in this store
    return i;
  }
  return -1;
}

void Timer::RemoveCallback(int32_t slot) {
  if (slot < 0 || slot >= kTimerSlotCount) return;
  TimerSlots[slot].id = -1;
  TimerSlots[slot].taken = -1;
}

void Timer::SuspendCallback(int32_t slot) {
  if (slot < 0 || slot >= kTimerSlotCount) return;
  TimerSlot& s = TimerSlots[slot];
  if (s.id == -1 || s.taken != 0) return;
  s.running = uint8_t(slot);
  s.id = -1;  // first: from here on the handler leaves the slot alone
  s.due = s.due - TimerTicks;
}

void Timer::SuspendAll() {
  for (int32_t i = 0; i < kTimerSlotCount; ++i) SuspendCallback(i);
}

void Timer::ResumeCallback(int32_t slot) {
  if (slot < 0 || slot >= kTimerSlotCount) return;
  TimerSlot& s = TimerSlots[slot];
  if (s.id != -1 || s.taken != 0) return;
  pc::DisableInterrupts();
  s.due = s.due + TimerTicks;
  // The slot's own number: a callback that suspended its own slot has had
  // its running byte cleared since.
  s.id = slot;
  s.running = 0;
  pc::EnableInterrupts();
}

void Timer::ResumeAll() {
  for (int32_t i = 0; i < kTimerSlotCount; ++i) ResumeCallback(i);
}

void Timer::FreeAll() {
  for (TimerSlot& s : TimerSlots) {
    s.id = -1;
    s.taken = -1;
  }
}

void Timer::StartStopwatch(uint8_t k) {
  if (k > 3) return;
  stopwatches[k] = TimerTicks;
}

uint32_t Timer::ReadStopwatch(uint8_t k, uint8_t silent) {
  if (k > 3) return 2;
  const uint32_t elapsed = TimerTicks - stopwatches[k];
  if (silent != 0) return elapsed;
  const uint32_t milliseconds = (elapsed * 1000u) / 140u;
  if (GraphicsMode == 1) {
    Alert report;
    char line[64];
    std::snprintf(line, sizeof line, "Timer %d:  %6d timer ticks", int(k), int(elapsed));
    report.Open(30, 42, 50, 10, 12, 15, 18, 90, line, 1);
    std::snprintf(line, sizeof line, "          %5d milliseconds", int(milliseconds));
    report.Open(30, 82, 50, 10, 12, 15, 18, 90, line, 1);
    report.Open(200, 170, 15, 6, 12, 15, 18, 90, "<ANY INPUT>", 0);
  } else {
    std::printf("Timer %d:  %6d timer ticks\n", int(k), int(elapsed));
    std::printf("          %6d milliseconds\n", int(milliseconds));
  }
  return elapsed;
}

void Timer::Wait(uint32_t n) {
  const uint32_t target = TimerTicks + n;
  if (target <= TimerTicks) return;
  while (TimerTicks < target) pc::Idle();
}

void Timer::InstallHandler() { SaveAndHook(*this); }

void Timer::RemoveHandler() { GiveBack(); }

void Timer::ProgramChannel0(uint16_t divisor) {
  pc::DisableInterrupts();
  WriteChannel0(divisor);
  pc::EnableInterrupts();
}

void Timer::SetClockFrom(uint32_t biosStartTick, uint32_t ticks) {
  BringClockForward(*this, biosStartTick, ticks);
}

uint32_t Timer::ReadBiosTicks() {
  pc::Regs r;
  r.set_ah(0x00);
  pc::Int86(0x1A, r);
  return (uint32_t(r.cx()) << 16) | r.dx();
}
