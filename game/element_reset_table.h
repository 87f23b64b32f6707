// What the attempt reset does for each element type: one reset operation per
// type id, registered by the element's module next to its builder. A type
// without a registered reset is left as the last attempt left it (walls, the
// finish, the portal, the chute exit and every type that builds nothing).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/screen_archive.h"

class MultiActor;
class SingleActor;

// Puts the objects of one record back into their starting condition: the
// object in `slot` and its companions up to the record's span. `params` are
// the record's parameter words (exactly the row's count), valid during the call.
using ElementReset = void (*)(MultiActor& scene, int32_t slot, const ScreenRecord& record,
                              const int32_t* params);

// Registers the reset of a type id (1..63); returns the one it replaces, or
// null for an id outside the table.
ElementReset SetElementReset(int32_t typeId, ElementReset reset);

// The reset of a type id, or null.
ElementReset FindElementReset(int32_t typeId);

// The steps that the resets share. Each does nothing for a null actor.

// Field switch by `word`: 22 shows the field and switches it on (state 0);
// any other value hides it and switches it off (state 19).
void ResetFieldSwitch(SingleActor* field, int32_t word);

// The current animation's frame becomes a random one (the run time's
// generator, modulo the frame count); the countdown stays.
void ResetRandomFrame(SingleActor* actor);

// The state's row ignores (flag 1) or accepts (flag 0) each of the inputs.
void ResetInputs(SingleActor* actor, int8_t state, std::initializer_list<int8_t> inputs,
                 uint8_t flag);

// The actor of slot + k of the scene, null outside it.
SingleActor* ResetActor(MultiActor& scene, int32_t slot, int32_t k = 0);
