// The play and request words shared by the keyboard device and the game
// flow: int32, 1 = idle, 0 = raised. The keyboard device raises the
// requests; only the game flow sets them back to 1.
#pragma once
#include <cstdint>

extern int32_t PassRequest;
extern int32_t HintRequest;
extern int32_t GiveUpRequest;
extern int32_t HelpRequest;
extern int32_t PauseRequest;
// 0 once the game flow allows the bypass key (F2).
extern int32_t BypassLocked;
// 0 while a hint is available (F3).
extern int32_t HintMarkerPending;
