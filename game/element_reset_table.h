// What the attempt reset does for each element type: one reset operation per
// type id, registered by the element's module next to its builder. A type
// without a registered reset is left as the last attempt left it (walls, the
// finish, the portal, the chute exit and every type that builds nothing).
#pragma once
#include <cstdint>

#include "game/screen_archive.h"

class MultiActor;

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
