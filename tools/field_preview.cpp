#include "tools/field_preview.h"

#include "elements/characters/element_builder.h"
#include "elements/fixtures/force_field.h"
#include "elements/fixtures/force_field_panels.h"
#include "elements/fixtures/triggered_fields.h"
#include "game/element_type_table.h"

namespace kdzdata {
namespace {

// Every field stands at this rank, whatever its record's layer; the plate
// of a triggered field and its emitter have ranks of their own.
constexpr int kFieldRank = 5;
constexpr int kTriggeredPlateRank = 4;
constexpr int kTriggeredEmitterRank = 5;
// A group plate's kind that makes a one-shot plate.
constexpr int kOneShotPlate = 22;

// A field as BuildForceField makes it and the attempt reset leaves it: the
// field (when `shown`) at frame 0 of its switch-on, then its emitter, lit
// unless the field was built off.
void Field(const PlaceActor& place, int x, int y, bool isLong, bool builtOn, bool shown, int emitterRank) {
  if (shown) place(kFieldRank, {{isLong ? 75 : 73, 0, x, y}});
  const int post = isLong ? (builtOn ? 61 : 60) : (builtOn ? 59 : 58);
  place(emitterRank, {{post, 0, x - 1, y - (isLong ? 3 : 2)}});
}

// A field switched by a panel or plates: built off only for the off-at-rest
// word, shown by the reset only for the on word.
void SwitchedField(const PlaceActor& place, int x, int y, bool isLong, int32_t rule, int layer) {
  Field(place, x, y, isLong, rule != kOptionOffAtRest, rule == kOptionMarked, layer);
}

// A creature plate of a group at rest.
void GroupPlate(const PlaceActor& place, int layer, int32_t kind, int x, int y) {
  place(layer, {{kind == kOneShotPlate ? 142 : 144, 0, x, y}});
}

}  // namespace

bool PlaceFieldRecord(const ScreenSourceRecord& r, const PlaceActor& place) {
  const std::vector<int32_t>& p = r.params;
  auto word = [&](size_t k) { return k < p.size() ? p[k] : 0; };
  auto isLong = [](int32_t w) { return w == kOptionMarked; };
  const int layer = int8_t(r.frameOrLayer & 0xFF);
  switch (r.id) {
    case kTypeFfVert:  // the reset picks its switch-on's frame by chance: shown at frame 0
      Field(place, r.x, r.y, (word(0) & 0xFF) == kFieldLong, true, true, layer);
      return true;
    case kTypeFp1Ff: {  // built on whatever its word: the reset alone hides the field
      const int kind = word(0);
      place(layer, {{PanelRestAnimation(kind, false), 0, r.x, kind == kPanelSwitch ? r.y - kSwitchRise : r.y}});
      Field(place, word(2), word(3), isLong(word(4)), true, word(1) == kOptionMarked, layer);
      return true;
    }
    case kTypeFp1Ff2: {
      const int kind = word(0);
      place(layer, {{PanelRestAnimation(kind, true), 0, r.x, kind == kPanelSwitch ? r.y - kSwitchRise : r.y}});
      SwitchedField(place, word(2), word(3), isLong(word(7)), word(1), layer);
      SwitchedField(place, word(4), word(5), isLong(word(8)), word(6), layer);
      return true;
    }
    case kTypeFp1Ff4:
      place(layer, {{191, 0, r.x, r.y}});
      for (size_t k = 0; k < 4; ++k) SwitchedField(place, word(2 * k), word(2 * k + 1), false, word(8), layer);
      return true;
    case kTypeFp2Ff:
      GroupPlate(place, layer, word(4), r.x, r.y);
      GroupPlate(place, layer, word(5), word(0), word(1));
      SwitchedField(place, word(2), word(3), true, word(6), layer);
      return true;
    case kTypeFp3Ff:
    case kTypeFp4Ff: {
      const size_t plates = r.id == kTypeFp3Ff ? 3 : 4;
      const int32_t kind = word(plates == 3 ? 8 : 10);
      GroupPlate(place, layer, kind, r.x, r.y);
      for (size_t n = 1; n < plates; ++n) GroupPlate(place, layer, kind, word(2 * n - 2), word(2 * n - 1));
      const size_t at = 2 * plates - 2;
      SwitchedField(place, word(at), word(at + 1), isLong(word(at + 3)), word(at + 2), layer);
      return true;
    }
    case kTypeFt1Ff1: {
      const FieldPlateRow& row = FieldPlateOf(word(0), word(1));
      place(kTriggeredPlateRank, {{row.rest, 0, r.x, r.y}});
      Field(place, r.x + row.fieldDx, r.y + row.fieldDy, row.length == kFieldLong, true, true, kTriggeredEmitterRank);
      return true;
    }
    case kTypePelaEnt:  // the trigger is hidden; the field waits off at the edge
      Field(place, EntranceFieldX(r.x), r.y - 31, true, false, false, layer);
      return true;
    default:
      return false;
  }
}

}  // namespace kdzdata
