// The PC the game was written for: real-mode memory, I/O ports, interrupts,
// BIOS/DOS/driver services and the machine clock. Game code reaches the
// hardware only through this header (and platform/dos_file.h for files).
#pragma once
#include <cstdint>
#include <cstddef>

namespace pc {

// ---- Real-mode memory -------------------------------------------------------
constexpr uint32_t kMemorySize = 0x100000;     // 1 MiB
constexpr uint32_t kBiosTickCount = 0x46C;     // dword, BIOS data area
constexpr uint32_t kTextMemory = 0xB8000;      // 80x25 cells: char, attribute
constexpr uint32_t kVideoMemory = 0xA0000;     // 64,000 bytes in mode 13h

// Pointer to real-mode linear address `addr` (0 <= addr < 1 MiB).
uint8_t* Linear(uint32_t addr);
inline uint32_t SegOff(uint16_t seg, uint16_t off) { return (uint32_t(seg) << 4) + off; }

// Real-mode interrupt vector table (vector n at n*4: offset word, segment word).
uint32_t GetRealVector(int n);                 // segment << 16 | offset
void SetRealVector(int n, uint32_t segoff);

// Conventional memory blocks (DOS allocate/free paragraphs). Returns the
// segment, or 0 when no block of that size is free.
uint16_t AllocConventional(uint32_t bytes);
void FreeConventional(uint16_t segment);

// ---- I/O ports ----------------------------------------------------------------
// Reads of polled ports (3DAh, 201h, 60h) are wait points.
uint8_t In(uint16_t port);
void Out(uint16_t port, uint8_t value);

// ---- Interrupts -----------------------------------------------------------------
// The program's own protected-mode handlers for hardware interrupts 8 and 9.
using InterruptHandler = void (*)();
InterruptHandler GetVect(int n);               // like _dos_getvect
void SetVect(int n, InterruptHandler handler); // like _dos_setvect
InterruptHandler DefaultHandler(int n);        // the machine's own (BIOS) handler
void DisableInterrupts();                      // cli; nests like a flag, not a count
void EnableInterrupts();                       // sti; delivers what fell due meanwhile

// Register block for software interrupts (like union REGS + SREGS).
struct Regs {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0;
  uint16_t ds = 0, es = 0;
  uint32_t cflag = 0;
  uint16_t ax() const { return uint16_t(eax); }
  uint16_t bx() const { return uint16_t(ebx); }
  uint16_t cx() const { return uint16_t(ecx); }
  uint16_t dx() const { return uint16_t(edx); }
  uint8_t ah() const { return uint8_t(eax >> 8); }
  uint8_t al() const { return uint8_t(eax); }
  uint8_t bh() const { return uint8_t(ebx >> 8); }
  uint8_t bl() const { return uint8_t(ebx); }
  uint8_t ch() const { return uint8_t(ecx >> 8); }
  uint8_t cl() const { return uint8_t(ecx); }
  uint8_t dh() const { return uint8_t(edx >> 8); }
  uint8_t dl() const { return uint8_t(edx); }
  void set_ax(uint16_t v) { eax = (eax & 0xFFFF0000u) | v; }
  void set_bx(uint16_t v) { ebx = (ebx & 0xFFFF0000u) | v; }
  void set_cx(uint16_t v) { ecx = (ecx & 0xFFFF0000u) | v; }
  void set_dx(uint16_t v) { edx = (edx & 0xFFFF0000u) | v; }
  void set_ah(uint8_t v) { eax = (eax & 0xFFFF00FFu) | (uint32_t(v) << 8); }
  void set_al(uint8_t v) { eax = (eax & 0xFFFFFF00u) | v; }
};

// Software interrupt: 10h video BIOS, 1Ah clock, 21h DOS (date, vectors),
// 33h mouse driver, and 60h-66h through the real-mode vector (the sound kit:
// services are registered for an entry point in platform/real_mode_services.h).
// Tests drive input and read presented frames through platform/headless/script.h.
void Int86(int n, Regs& regs);

// Reads a key from the BIOS key buffer without echo (getch); waits at wait points.
int ReadKeyNoEcho();
// True when the BIOS key buffer holds a key (kbhit).
bool KeyAvailable();

// ---- Time ---------------------------------------------------------------------
// The wait point: advances the machine clock and delivers what is due
// (timer ticks, keyboard bytes, mouse and stick state, the display refresh).
void Idle();
// Machine time in nanoseconds since the machine was started.
uint64_t Now();

// ---- Machine lifecycle ----------------------------------------------------------
struct MachineOptions {
  bool realTime = false;          // false: virtual clock (tests, replays)
  const char* backend = nullptr;  // "headless", "sdl", or nullptr: from the environment
  // Real-mode memory mapped from this inherited shared-memory descriptor
  // (see CreateSharedMemory); -1: private memory, or KDZ_MEMORY_FD when the
  // backend comes from the environment.
  int sharedMemoryFd = -1;
  // The program's own machine: stopped by exit() too; its standard output
  // and error are the console (also written onto the text screen in text
  // mode); when it stops in text mode the text screen is printed to the
  // terminal and kept in view until the player dismisses it.
  bool program = false;
  // The window's title (the program's own machine); nullptr: "kdz".
  const char* title = nullptr;
};
// Exit code of a program that has neither a display for its window nor a
// script to run without one.
inline constexpr int kNoWindowExit = 3;
// Builds the machine (memory, BIOS data, vectors, devices, clock). Tests
// start and stop one per test; the program does so around main.
// With backend nullptr the environment chooses: KDZ_BACKEND when set; else
// the program's own machine takes a window ("sdl") unless KDZ_SCRIPT is set,
// and every other machine "headless". A program that gets no window (or
// is asked by KDZ_BACKEND to run without one) and has no script says so in
// one line and ends with kNoWindowExit. A variable's value outside its
// table ends the program first (platform/environment.h). KDZ_CLOCK
// "virtual" or "real", default the backend's own: virtual for headless,
// real time for sdl. realTime true always means real time. The handlers set
// with SetVect before the start are kept.
void StartMachine(const MachineOptions& options = {});
// Tears the machine down: the backend closes, the handlers of 8 and 9 go
// back to the machine's own, the real-mode services are dropped.
void StopMachine();
bool MachineRunning();
// Whether a program that lets the environment choose (a launcher's child)
// runs on the virtual clock: KDZ_CLOCK when set, else by KDZ_BACKEND (the
// window's backend runs in real time, the headless one on the virtual
// clock), else by KDZ_SCRIPT (a scripted run is headless, a player's run
// has a window).
bool EnvironmentClockIsVirtual();
// Name of the running machine's backend ("headless", "sdl"), or "".
const char* BackendName();

// For a launcher: creates the 1 MiB real-mode memory as a shared-memory
// object whose descriptor child processes inherit (pass it to the child,
// e.g. as KDZ_MEMORY_FD, and to this process's StartMachine). Returns the
// descriptor, or -1 on failure. The first machine to map it sets it up;
// later ones find it set up and keep its contents.
int CreateSharedMemory();

// ---- Program ------------------------------------------------------------------
// The program's own path in DOS form (the running program's file, absolute,
// backslashes), for files looked up beside the program.
const char* ProgramPath();
// Memory probe: true when `bytes` can be had from the heap.
bool ProbeMemory(size_t bytes);

}  // namespace pc
