// The 140 Hz time base: the tick handler on interrupt 8, six periodic
// callback slots, four stopwatches and busy waits. One tick, 1/140 second,
// is the unit of every wait, period and stopwatch.
#pragma once
#include <cstdint>

using TimerCallback = void (*)();

class CalendarDate {
 public:
  uint8_t day = 1;     // 1 to 31
  uint8_t month = 1;   // 1 to 12
  uint16_t year = 1980;

  virtual ~CalendarDate() = default;
  // Advances the date by n days and sets the DOS date to it.
  void AddDays(uint32_t n);
  // Advances the date by n days without touching the DOS date.
  void AdvanceDays(uint32_t n);
  // Reads today's DOS date into the fields.
  void ReadDate();
};

class Timer : public CalendarDate {
 public:
  const char* name;
  uint32_t stopwatches[4] = {0, 0, 0, 0};

  // The first instance installs the tick handler and programs the timer
  // chip to 140 Hz; the last one to go gives both back and brings the BIOS
  // clock and the DOS date forward.
  Timer();
  ~Timer() override;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Slot number 0 to 5, or -1 when the handler is not installed or every
  // slot is taken. The first call comes period ticks from now.
  static int32_t AddCallback(TimerCallback callback, int32_t period);
  static void RemoveCallback(int32_t slot);
  static void SuspendCallback(int32_t slot);
  static void SuspendAll();
  static void ResumeCallback(int32_t slot);
  static void ResumeAll();
  static void FreeAll();

  void StartStopwatch(uint8_t k);
  // Ticks since stopwatch k was started; 2 for k above 3. With silent 0 the
  // reading is shown first (alert boxes in graphics mode, printed in text mode).
  uint32_t ReadStopwatch(uint8_t k, uint8_t silent);

  // Puts the tick handler on interrupt 8 again, keeping the chip's rate:
  // the replaced handler is saved, the BIOS tick count and today's date
  // are read and TimerTicks starts from 0.
  void InstallHandler();
  // Gives the chip, the BIOS clock, the date and interrupt 8 back as the
  // last Timer does, keeping the slots and the installed flag.
  void RemoveHandler();
  // Channel 0 of the timer chip in mode 3 with the given divisor (0 = 65,536).
  static void ProgramChannel0(uint16_t divisor);

  // Waits n ticks at the machine's wait point.
  static void Wait(uint32_t n);

  // Sets the BIOS tick count and, when days have passed, the date of this
  // object and the DOS date, as the removal does for `ticks` counted since
  // the BIOS showed `biosStartTick`.
  void SetClockFrom(uint32_t biosStartTick, uint32_t ticks);

  // BIOS tick count (1Ah/00h).
  static uint32_t ReadBiosTicks();
};

struct TimerSlot {
  int32_t id = -1;        // slot number while active, -1 while free or suspended
  int32_t taken = -1;     // -1 free, 0 taken
  uint8_t running = 0;    // 1 while the callback runs; the slot number while suspended
  TimerCallback callback = nullptr;
  int32_t period = 0;
  uint32_t due = 0;       // due tick while active, ticks left while suspended
};

constexpr int kTimerSlotCount = 6;
constexpr uint16_t kTimerDivisor = 8522;

// Ticks since the handler was installed; written only by TimerInterrupt.
extern uint32_t TimerTicks;
// The six callback slots.
extern TimerSlot TimerSlots[kTimerSlotCount];
// The program's interrupt-8 handler.
void TimerInterrupt();
// True between installation by the first Timer and removal by the last.
bool TimerInstalled();
// Number of TimerInterrupt activations in progress.
uint8_t TimerNestingDepth();
