// The creature (element type GUNK): 63 numbered states of one part each that
// walk, turn, sink, drop, die into a puddle and re-form, driven by their own
// animations and frame events and by what fixtures do to them. The same
// builder fills the creatures of every other element type that carries them.
#pragma once
#include <cstdint>

class MultiActor;
struct ScreenRecord;

// Updates a dead creature lies as a puddle before it re-forms.
constexpr int32_t GunkPuddleTicks = 720;

// The creature's states that other elements rely on.
constexpr int8_t kGunkStanding = 0;
constexpr int8_t kGunkWalkingLeft = 1;
constexpr int8_t kGunkWalkingRight = 2;
constexpr int8_t kGunkPuddle = 17;
constexpr int8_t kGunkBeaten = 27;

// The challenge's creature look (1 to 4), set by the game flow before the
// screen is built; the builder picks each creature's puddle animation by it.
extern int32_t GunkVariant;

// True for the states the creature's builder makes (0 to 66 but for 11, 12,
// 31 and 32). A state word from screen data that names another one would
// never be entered: the loader and the data tools refuse it by this list.
bool GunkStateBuilt(int32_t state);

// The element builder of GUNK and of every creature another builder makes:
// params[0]'s low byte (a signed byte) is the starting state.
void BuildGunk(int32_t slot, int32_t x, int32_t y, int8_t layer, const int32_t* params);

// The creature's heroine action: the creature (CurrentPairSelf) meets the
// heroine. -1 when the attempt goes on, MsgStop when it is lost.
int32_t GunkCatchesHeroine();

// The catch rules of a creature reaching the heroine: -1 when the creature
// is harmless (a puddle, or held on its frame), when the heroine beats it
// (it dies with state 27, 11 pixels to the left) or when a wall holds her
// out of its reach, or when the screen has no heroine; MsgStop when the
// creature has caught her.
int32_t ApplyGunkCatchRules(int32_t creature);

// The attempt reset of a GUNK record.
void ResetGunk(MultiActor& scene, int32_t slot, const ScreenRecord& record, const int32_t* params);
