// The creature pool and the creature pads (GNKPAD, GNKPADWA). A screen with
// a pad gets GunkPoolSize hidden, frozen creatures after its last record's
// slots; every pad of the screen lets them out one by one, through its
// release timer in the slot after it, in GunkPoolList order. GNKPAD opens
// after a delay, GNKPADWA once the heroine has stood on it and left it for
// that delay.
#pragma once
#include <cstdint>
#include <string>

class MultiActor;
struct ScreenRecord;

// Pad states.
constexpr int8_t kPadClosed = 0;
constexpr int8_t kPadClosing = 4;
constexpr int8_t kPadOpening = 18;
constexpr int8_t kPadOpen = 25;
// The state a released creature comes out in.
constexpr int8_t kGunkComingOut = 18;

// The creature pool's builder (the loader's hook after the last record):
// GunkPoolSize creatures from `slot` on, built as BuildGunk builds one with
// the layer and start state given (params[0]'s low byte), each entered ready
// in GunkPoolList, then hidden and frozen. Sets GunkPoolFirst and
// GunkPoolLast. Slots beyond the scene are left alone.
void BuildGunkPool(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params);

// The loader's hook for a screen without a pool: GunkPoolFirst and
// GunkPoolLast become -1.
void NoGunkPool();

// True when the slot holds one of the current screen's pool creatures.
bool IsPoolGunk(int32_t slot);

// Hands a pool creature back to the pool: its entry becomes ready, so a pad
// may let it out again. Nothing for a creature that is not in the pool. The
// creature itself (state, place, hidden and frozen bytes) is not touched.
void ReturnToGunkPool(int32_t slot);

// The element builders of GNKPAD and GNKPADWA. params: 0 = creatures to let
// out per attempt; 1 = the state a released creature takes after coming out;
// 2 = updates before the pad opens (GNKPADWA: after the heroine's last
// touch); 3 = updates between two releases.
void BuildGnkPad(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params);
void BuildGnkPadWa(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params);

// Their attempt resets: the pad closed at its record's place with its
// counts and countdown, the timer stopped.
void ResetGnkPad(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params);
void ResetGnkPadWa(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params);

// Their record checks: p1 names a creature state; p3 (and GNKPADWA's p2,
// sent by its heroine entry) fits a frame countdown.
std::string CheckGnkPadRecord(const int32_t* params, int32_t count);
std::string CheckGnkPadWaRecord(const int32_t* params, int32_t count);
