// The bypass prompt, the status-bar redraw and the any-input poll.
#pragma once
#include <cstdint>

// The page that offers F2 once the attempts have reached the challenge's
// bypass threshold: 0 when the player pressed F2 (pass now), 1 for any
// other key (BypassLocked is then 0).
int32_t AskBypass();

// The whole status bar with its current values: hint box (picture 104 for
// flag 1), the four ammunition counts, the selected weapon's count, the
// attempts, the challenge number and the selected weapon's marker.
void RedrawStatusBar(int32_t challenge, uint8_t hintBoxFlag);

// 7 when a key was pressed or released since LastScanCode was last cleared
// (it is not cleared here) or any logical input 1 to 12 is active, else 0.
int32_t PollAnyInput();
