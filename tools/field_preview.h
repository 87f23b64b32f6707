// The force-field elements in a screen preview: panels, plates, the
// triggered plates and every field, as the first attempt starts (a field
// stands on only when the attempt reset switches it on).
#pragma once
#include <functional>

#include "tools/screen_source.h"

namespace kdzdata {

// Draws frame `frame` of animation `id` with its top left at (x, y).
using DrawFrame = std::function<void(int id, int frame, int x, int y)>;

// Draws the record when it is a panel, plate group, triggered field or
// entrance (types 19 to 24, 26 and 29); false for any other type.
bool DrawFieldRecord(const ScreenSourceRecord& r, const DrawFrame& draw);

}  // namespace kdzdata
