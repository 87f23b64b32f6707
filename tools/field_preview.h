// The force-field elements in a screen preview: panels, plates, the
// triggered plates, the entrance and every field, as the first attempt
// starts: a field the attempt reset shows stands at the start of its
// switch-on, its emitter lit unless the field was built off.
#pragma once
#include <functional>
#include <vector>

#include "tools/screen_source.h"

namespace kdzdata {

// Frame `frame` of animation `id` with its top left at (x, y) of the play
// area.
struct Look {
  int id = 0;
  int frame = 0;
  int x = 0;
  int y = 0;
};

// Adds one actor to the scene at display rank `rank`, drawn as its looks in
// turn (its picture, then the parts it carries).
using PlaceActor = std::function<void(int rank, const std::vector<Look>& looks)>;

// Places the record's actors when it is a field, panel, plate group,
// triggered field or entrance (types 16, 19 to 24, 26 and 29); false for
// any other type.
bool PlaceFieldRecord(const ScreenSourceRecord& r, const PlaceActor& place);

}  // namespace kdzdata
