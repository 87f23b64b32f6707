/*
 * Builds and draws the help page, whose rows name the keys bound in ControlsRecord, and the pause
 * text. HelpKeyName turns a scan code into a 12-character name from KeyNameTable, or into a
 * numbered name when the table has none. MakeHelpRows fills each row from a template through a
 * member pointer into ControlsRecord, and ShowHelpScreen draws those rows on page 0 over a
 * backdrop picture. Both screens draw on page 0, switch back to DrawingPage, wait a fixed time and
 * then wait for a key release.
 */
#include "game/help_pause.h"

#include <cstdio>
#include <cstring>

#include "engine/controls_file.h"
#include "engine/engine_start.h"
#include "engine/image_cache.h"
#include "engine/keyboard_support.h"
#include "engine/mode13.h"
#include "engine/page_flip.h"
#include "engine/timer.h"
#include "game/screen_drawing.h"

// An entry's position is its scan code, so inserting or removing a name shifts every later one; an
// empty entry makes HelpKeyName fall back to a numbered name.
const char* const KeyNameTable[kKeyNameCount] = {
    "DUMMY       ", "ESCAPE      ", "1           ", "2           ", "3           ",
    "4           ", "5           ", "6           ", "7           ", "8           ",
    "9           ", "0           ", "-           ", "=           ", "BACKSPACE   ",
    "TAB         ", "Q           ", "W           ", "E           ", "R           ",
    "T           ", "Y           ", "U           ", "I           ", "O           ",
    "P           ", "[           ", "]           ", "ENTER       ", "CONTROL     ",
    "A           ", "S           ", "D           ", "F           ", "G           ",
    "H           ", "J           ", "K           ", "L           ", ";           ",
    "\"           ", "`           ", "LEFT SHIFT  ", "\\           ", "Z           ",
    "X           ", "C           ", "V           ", "B           ", "N           ",
    "M           ", ",           ", ".           ", "/           ", "RIGHT SHIFT ",
    "GREY STAR   ", "ALT         ", "SPACEBAR    ", "CAPS LOCK   ", "F1          ",
    "F2          ", "F3          ", "F4          ", "F5          ", "F6          ",
    "F7          ", "F8          ", "F9          ", "F10         ", "NUM LOCK    ",
    "SCROLL LOCK ", "HOME        ", "UP ARROW    ", "PAGE UP     ", "GREY MINUS  ",
    "LEFT ARROW  ", "CENTER 5    ", "RIGHT ARROW ", "GREY PLUS   ", "END         ",
    "DOWN ARROW  ", "PAGE DOWN   ", "INSERT      ", "DELETE      ", "",
    "",             "",             "F11         ", "F12         ",
};

namespace {

constexpr int32_t kBackdrop = 35;

// One row template: a fixed row copies its format as it stands, and a bound row puts the key name
// in place of its single %s.
struct HelpRowSource {
  int32_t y;
  const char* format;            // "%s" where the key name goes
  int32_t ControlsValues::*key;  // null for a fixed row
};

// Rows sit 10 pixels apart from y 20; a 12-character name plus the space after it fills 13
// columns, the same width as the key column of the fixed rows, so all the arrows line up.
const HelpRowSource kHelpRows[kHelpRowCount] = {
    {20, "ESC          -> Return To Last Menu", nullptr},
    {30, "F1           -> Display THIS Help File", nullptr},
    {40, "F2 (If ON)   -> Pass To Next Screen", nullptr},
    {50, "F3 (If ON)   -> Display Current Hints", nullptr},
    {60, "%s -> Auto Blanket Toss", &ControlsValues::KeyGiveUp},
    {70, "%s -> Pause Game Play", &ControlsValues::KeyPause},
    {80, "%s -> Flamer Weapon", &ControlsValues::KeyWeapon1},
    {90, "%s -> Machine Gun Weapon", &ControlsValues::KeyWeapon2},
    {100, "%s -> Stasis Beam Weapon", &ControlsValues::KeyWeapon3},
    {110, "%s -> Laser Cannon Weapon", &ControlsValues::KeyWeapon4},
    {120, "%s -> Fire!", &ControlsValues::KeyFire},
    {130, "ANY INPUT    -> Stops Blanket Toss", nullptr},
    {140, "%s -> Move Up", &ControlsValues::KeyUp},
    {150, "%s -> Move Down", &ControlsValues::KeyDown},
    {160, "%s -> Move Left", &ControlsValues::KeyLeft},
    {170, "%s -> Move Right", &ControlsValues::KeyRight},
};

// Without a keyboard-support object there is nothing to wait on, so the screens return right after
// their timed wait.
void WaitForKey() {
  if (EngineKeyBoardSupport != nullptr) EngineKeyBoardSupport->GetKeyReleased();
}

}  // namespace

const char* HelpKeyName(int32_t scanCode, char name[kKeyNameWidth + 1]) {
  // Codes below 0 or from 89 up take the empty name and so get the numbered form.
  const char* stored =
      scanCode >= 0 && scanCode < kKeyNameCount ? KeyNameTable[scanCode] : "";
  if (stored[0] != '\0') {
    std::snprintf(name, kKeyNameWidth + 1, "%-12s", stored);
  } else {
    char number[16];
    // For scan code 84 this gives "KEY 84", padded to 12; %-12.12s also cuts a longer text, such
    // as "KEY -2147483648", down to 12 characters.
    std::snprintf(number, sizeof number, "KEY %d", int(scanCode));
    std::snprintf(name, kKeyNameWidth + 1, "%-12.12s", number);
  }
  return name;
}

void MakeHelpRows(HelpRow rows[kHelpRowCount]) {
  for (int32_t i = 0; i < kHelpRowCount; ++i) {
    const HelpRowSource& source = kHelpRows[i];
    rows[i].y = source.y;
    if (source.key == nullptr) {
      // Copying through %s keeps a percent sign in a fixed row from being read as a conversion.
      std::snprintf(rows[i].text, sizeof rows[i].text, "%s", source.format);
    } else {
      char name[kKeyNameWidth + 1];
      // The member pointer picks this row's binding out of ControlsRecord, so the rows reflect the
      // bindings as they stand each time they are made.
      HelpKeyName(ControlsRecord.*source.key, name);
      std::snprintf(rows[i].text, sizeof rows[i].text, source.format, name);
    }
  }
}

void ShowHelpScreen() {
  // The page is drawn on page 0 directly; DrawingPage is selected again at the end so that later
  // drawing goes back to the game's page.
  SelectPage(0);
  DrawPicture(kBackdrop, 0, 0, 320, 200);
  static const char kTitle[] = "HELP SCREEN";
  DrawShadowedText(kTitle, CentredX(kTitle), 5, 0);
  HelpRow rows[kHelpRowCount];
  MakeHelpRows(rows);
  for (const HelpRow& row : rows) DrawShadowedText(row.text, 10, row.y, 0);
  DrawShadowedText("<ANY KEY>", 240, 180, 0);
  DrawShadowedText("PLEASE REFER TO MANUAL FOR MORE INFO!", 10, 191, 0);
  Timer::Wait(90);
  WaitForKey();
  SelectPage(DrawingPage);
  // The backdrop is released only after the key, so it stays cached while the page is shown.
  ReleaseImage(kBackdrop);
}

void ShowPauseScreen() {
  SelectPage(0);
  // 6 is the length of "PAUSED"; the text goes at x 136, y 82.
  DrawText("PAUSED", 6, 136, 82, 80);
  // The page is switched back before the waits, so only the pause text is drawn on page 0.
  SelectPage(DrawingPage);
  Timer::Wait(169);
  WaitForKey();
}
