// Scripted input and frame capture for the headless backend.
//
// Script text, one event per line; '#' starts a comment that runs to the line's
// end, and blank lines and comment lines
// are skipped. Every line starts with the tick at which it happens: ticks
// of 1/140.01 s of machine time (8522 timer-chip clocks) since the machine
// started (0 to kLastScriptTick). Events of one tick happen in the order of
// their lines.
//
//   <tick> down <key>          key pressed: its make code(s)
//   <tick> up <key>            key released: its break code(s)
//   <tick> press <key>         make then break
//   <tick> byte <hex>          one raw byte from the keyboard controller
//   <tick> mouse <x> <y>       pointer at screen pixel x 0-319, y 0-199
//   <tick> buttons <mask>      mouse buttons held: bit 0 left, 1 right, 2 middle
//   <tick> stick <n> <x> <y>   stick n (0 = A, 1 = B) at x, y from -1 to 1
//   <tick> fire <b> down|up    game port button b (0-3)
//   <tick> shot <file.png>     screenshot of what the display shows
//   <tick> close [code]        ends the program with the exit code (default
//                              0), as closing the window does
//
// A value outside its range (a pointer off the screen, a stick beyond -1
// to 1) makes a bad line, as an unknown word does.
//
// A run that has not ended 10 minutes of machine time after the script's
// last event is stopped (kScriptEndedExit).
//
// <key> is a set-1 make code in hex (0x01-0x7f; a grey key as E0 and its
// make code in one number, 0xe001-0xe07f: 0xe048 is the grey up) or a name: esc,
// 1-0, minus, equals, backspace, tab, a-z, lbracket, rbracket, enter,
// ctrl, semicolon, quote, grave, lshift, backslash, comma, period, slash,
// rshift, kpstar, alt, space, capslock, f1-f12, numlock, scrolllock,
// kp0-kp9, kpminus, kpplus, kpperiod; the grey keys with their E0 prefix:
// up, down, left, right, home, end, pgup, pgdn, insert, delete, kpenter,
// kpslash, rctrl, ralt.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc::headless {

// Exit code of a program whose KDZ_SCRIPT cannot be read or parsed.
inline constexpr int kBadScriptExit = 2;
// The largest script read: far beyond any played session (a soak run of
// 50,000 frames takes under a megabyte), and refused before it is read.
inline constexpr uint64_t kScriptBytesMost = uint64_t{16} << 20;

// A run on a KDZ_SCRIPT that goes on this long in machine time after the
// script's last event, without ending by itself, waits for input that can
// no longer come: it is stopped with one line on standard error and this
// exit code (the one `timeout` gives a command it stopped).
inline constexpr uint64_t kScriptRunOnNs = uint64_t{600} * 1000000000;
inline constexpr int kScriptEndedExit = 124;

// The last tick a script line may give (about 250 years of machine time):
// the machine time of every tick up to it fits the clock.
inline constexpr uint64_t kLastScriptTick = (uint64_t{1} << 40) - 1;

// Machine time (ns) of script tick t.
uint64_t TickTime(uint64_t tick);

// Scan codes of a key name or number: make codes (with E0 first for the
// grey keys). Empty for an unknown key.
std::vector<uint8_t> KeyCodes(const std::string& key);

// Adds the events of a script to the running headless machine. Returns
// false (and the line's number and fault in `error`) at the first bad line;
// the lines before it are kept.
bool LoadScript(const std::string& text, std::string* error = nullptr);

// Programmatic events at machine time `at` (ns) for tests.
void KeyByteAt(uint64_t at, uint8_t byte);
void MouseAt(uint64_t at, int x, int y);
void MouseButtonsAt(uint64_t at, unsigned buttons);
void StickAt(uint64_t at, int stick, double x, double y);
void StickButtonAt(uint64_t at, int button, bool down);
void ShotAt(uint64_t at, const std::string& path);

// Whether the machine has a mouse driver / a stick on the game port. Both
// apply at once to the running machine; a mouse is there by default, a
// stick is not.
void SetPointerPresent(bool present);
void SetStickPresent(bool present);

struct FrameRecord {
  uint64_t time;   // machine time of the presentation, ns
  uint64_t hash;   // HashPicture of what was shown
};
// Whether the running machine keeps a record of every picture it presents
// from now on (off at the start: pictures are hashed only when asked for).
void RecordFrames(bool on);
// Every picture presented while recording was on.
const std::vector<FrameRecord>& Frames();
// Writes what the display shows now as PNG.
bool SaveScreenshot(const char* path);

// Runs the virtual clock until machine time `until` (ns), through wait
// points, delivering everything due on the way.
void RunUntil(uint64_t until);
// Runs the virtual clock `ticks` script ticks on from now.
void RunTicks(uint64_t ticks);

}  // namespace pc::headless
