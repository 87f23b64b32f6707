/*
 * Every word starts at 1: no request raised, the bypass locked, no hint.
 */
#include "engine/request_flags.h"

int32_t PassRequest = 1;
int32_t HintRequest = 1;
int32_t GiveUpRequest = 1;
int32_t HelpRequest = 1;
int32_t PauseRequest = 1;
int32_t BypassLocked = 1;
int32_t HintMarkerPending = 1;
