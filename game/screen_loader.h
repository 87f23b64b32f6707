// The two loading passes of a screen. The first builds the scene of a screen
// once per challenge (and for the interlude); the second puts it back into
// its starting condition before every attempt.
//
// Making a challenge's scene: MakeScreenScene(screen); and before every
// attempt, the first included: ResetScreenActors(CurrentMultiActor, screen).
#pragma once
#include <cstdint>

class MultiActor;

constexpr int32_t kScreenLoadBufferSize = 80000;

// The read buffer for picture-archive items, made by init_Screen_actors for
// the whole pass and null outside it; builders pass it to Animation::Load.
extern uint8_t* ScreenLoadBuffer;

// Fills the scene from screen n's records: scenery actors from the animation
// table, objects through their element type's builder, the creature pool
// after the last record when the screen has a creature pad; loads the 53
// sound effects into SoundTable. A damaged screen ends the program through
// the fatal-error screen before anything is built.
void init_Screen_actors(MultiActor* scene, int32_t screen);

// A new scene with as many actors and message cells as screen n counts,
// made the current scene, the goal counter slot cleared, then filled by the
// first loading pass. The caller deletes it.
MultiActor* MakeScreenScene(int32_t screen);

// Reads screen n's records again and puts every object of the scene back
// by its element type's reset (scenery gets its position back; the creature
// pool goes back to the pool). Builds and frees no actor.
void ResetScreenActors(MultiActor* scene, int32_t screen);
