// The machine's devices and clock, shared by the files of platform/ only.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/machine.h"

namespace pc::detail {

constexpr uint64_t kPitHz = 1193182;           // timer chip input clock
constexpr uint64_t kNsPerSecond = 1000000000ull;
constexpr uint64_t kBusReadNs = 1000;          // one polled port read (ISA bus)
constexpr uint64_t kKeyByteNs = 1000000;       // spacing of keyboard bytes (1 ms)
constexpr uint32_t kTicksPerDay = 0x1800B0;    // BIOS ticks in 24 hours
constexpr uint64_t kNever = UINT64_MAX;
constexpr uint64_t kHostPollNs = 1000000;    // real time: host input fetched at most this often
constexpr uint64_t kMaxLagNs = 500000000;    // real time: most the machine may lag the host
// Real time: a picture unchanged this long stands still, and the timer's
// ticks then wake the machine at most this often.
constexpr uint64_t kStillPictureNs = 250000000;
constexpr uint64_t kStillTickBatchNs = 20000000;

// Retrace: the refresh runs at 70 Hz; bit 3 of 3DAh is set for the
// vertical blank at the start of every refresh.
constexpr uint64_t RefreshStart(uint64_t k) { return k * kNsPerSecond / 70; }
constexpr uint64_t kRetraceNs = 1430000;
// Real time: a read of the status port keeps the refresh's edges as events
// this long (three refreshes), so that a program waiting for the retrace
// frame by frame keeps them.
constexpr uint64_t kRetraceWatchNs = 3 * kNsPerSecond / 70;

// ROM layout (segment F000h).
constexpr uint32_t kRomBase = 0xF0000;
constexpr uint32_t kFontLow = 0xFFA6E;         // codes 0-127, vector 43h
constexpr uint32_t kFontHigh = 0xFC000;         // codes 128-255, vector 1Fh
constexpr uint32_t kRomSignature = 0xFFF00;    // "KDZ-PC" marks initialised memory
constexpr uint32_t kIretEntry = 0xFFF53;        // one IRET byte for unused vectors
constexpr uint32_t kMidnightFlag = 0x470;

// Conventional memory handed out in paragraphs between these linear bounds.
constexpr uint32_t kConventionalLow = 0x10000;
constexpr uint32_t kConventionalHigh = 0x9F000;

constexpr size_t kGraphicsBytes = 64000;      // mode 13h: 320x200 bytes
constexpr size_t kTextBytes = 4000;           // 80x25 cells of char, attribute

// The copy of the last picture handed to the backend.
struct ShownPicture {
  bool valid = false;
  uint8_t mode = 0;
  uint64_t time = 0;
  std::vector<uint8_t> pixels;      // mode 13h
  uint8_t dac[768] = {};
  std::vector<uint8_t> text;        // text modes
  uint16_t cursorCell = 0;
  bool cursorHidden = false;
};

struct Machine {
  bool running = false;
  bool realTime = false;
  bool program = false;
  uint64_t now = 0;                 // machine time, ns since start
  uint64_t hostStart = 0;           // host monotonic ns at start (real time)
  uint64_t lastHostPoll = 0;        // host time input was last fetched
  uint64_t lastWake = 0;            // real time: machine time of the last wait's end
  std::unique_ptr<Backend> backend;

  // Memory
  int sharedFd = -1;                // mapped from this descriptor, or -1

  // Timer chip channel 0
  uint32_t divisor = 65536;
  uint64_t pitBase = 0;             // time of the last reprogramming
  uint64_t pitCount = 0;            // ticks since pitBase
  uint8_t pitAccess = 3;            // 1 low, 2 high, 3 low then high
  bool pitHighNext = false;
  uint16_t pitNew = 0;
  bool pitLatched = false;
  uint16_t pitLatch = 0;
  bool pitReadHigh = false;

  // Interrupt controller and CPU flag
  bool interruptsEnabled = true;
  uint64_t pendingTicks = 0;
  bool inService[2] = {false, false};
  int handlerDepth = 0;

  // Keyboard controller
  std::deque<uint8_t> keyQueue;
  uint8_t keyData = 0;
  bool keyIrq = false;              // a byte waits for its interrupt
  uint64_t keyNextAt = 0;           // earliest time of the next byte

  // Display
  uint8_t videoMode = 0x03;
  uint8_t dac[768] = {};
  uint8_t dacWriteIndex = 0, dacWriteComp = 0;
  uint8_t dacReadIndex = 0, dacReadComp = 0;
  uint8_t dacState = 0;             // 3C7h read: 0 write mode, 3 read mode
  uint8_t crtcIndex = 0;
  uint8_t crtc[32] = {};
  uint64_t refresh = 0;             // number of the next refresh to start
  uint64_t retraceWatchedUntil = 0; // real time: refresh edges are events until then
  ShownPicture shown;               // what was presented last

  // Game port
  double stickAxis[4] = {0, 0, 0, 0};
  unsigned stickButtons = 0;        // bit n: button n down
  uint64_t oneShotEnd[4] = {0, 0, 0, 0};

  // Mouse driver
  bool mousePresent = false;
  int mouseX = 320, mouseY = 100;
  int mouseMinX = 0, mouseMaxX = 639, mouseMinY = 0, mouseMaxY = 199;
  unsigned mouseButtons = 0;
  int mouseShow = -1;
  unsigned pressCount[3] = {0, 0, 0}, releaseCount[3] = {0, 0, 0};
  int pressX[3] = {}, pressY[3] = {}, releaseX[3] = {}, releaseY[3] = {};

  // BIOS keyboard buffer and shift state
  std::deque<uint16_t> keyBuffer;   // scan << 8 | character
  bool shiftLeft = false, shiftRight = false, ctrl = false, alt = false;
  bool capsLock = false, extended = false;
  int pendingExtended = -1;         // second byte of an extended getch

  // Date kept by the machine (DOS)
  uint16_t year = 1994;
  uint8_t month = 6, day = 1;
};

Machine& M();
uint8_t* Memory();

// Clock (clock.cpp)
void AdvanceTo(uint64_t target);    // runs every event due up to target
uint64_t NextEventTime();
void ChargeBusRead();               // a polled port read costs bus time
bool RetraceEdgesDue();             // the refresh and its retrace's end are events now
void WatchRetrace();                // the program reads the status port
uint64_t HostNow();
uint64_t HostMachineTime();         // real time: host time on the machine's scale

// Interrupts (interrupts.cpp)
void Deliver();                     // runs pending interrupts when allowed
void RaiseTick();
void ResetInterrupts();
void ResetVectors();
void EndOfInterrupt();

// Devices (ports.cpp)
uint64_t NextTickTime();
uint64_t NextKeyTime();
void KeyByteDue();
void ResetPorts();
void SetDefaultPalette();

// Display refresh (display.cpp)
void PresentIfChanged();
Picture CurrentPicture();           // what video memory and the DAC hold now
Picture LastShownPicture();         // the last picture presented (now, before the first)

// BIOS (bios.cpp)
void DefaultTick();
void DefaultKeyboard();
void ResetBios();
void ClearVideoFor(uint8_t mode);
void AddDays(int days);
void SetBiosTicks(uint32_t ticks);

// Input from backends (input.cpp)
InputSink& Sink();

// Memory (memory.cpp)
void InitMemory(bool keepContents);
void ReleaseMemory();
void InitBlocks();
bool MapShared(int fd);
extern const char* const kFontGlyphs[256][8];
// The 256 glyphs as 8 bytes each (bit 7 leftmost), in code order.
const uint8_t* FontBits();

}  // namespace pc::detail
