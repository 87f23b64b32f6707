#include "tools/field_preview.h"

#include "elements/fixtures/force_field.h"
#include "elements/fixtures/force_field_panels.h"
#include "elements/fixtures/triggered_fields.h"
#include "game/element_type_table.h"

namespace kdzdata {
namespace {

constexpr int kOnWord = 22;

// A field and its emitter: lit post and beam when on, the dark post alone
// when off.
void Field(const DrawFrame& draw, int x, int y, bool isLong, bool on) {
  const int post = isLong ? (on ? 61 : 60) : (on ? 59 : 58);
  draw(post, 0, x - 1, y - (isLong ? 3 : 2));
  if (on) draw(isLong ? 71 : 68, 0, x, y);
}

// A creature plate of a group at rest.
void GroupPlate(const DrawFrame& draw, int kind, int x, int y) { draw(kind == 22 ? 142 : 144, 0, x, y); }

}  // namespace

bool DrawFieldRecord(const ScreenSourceRecord& r, const DrawFrame& draw) {
  const std::vector<int32_t>& p = r.params;
  auto word = [&](size_t k) { return k < p.size() ? p[k] : 0; };
  switch (r.id) {
    case kTypeFp1Ff: {
      const int kind = word(0);
      draw(PanelRestAnimation(kind, false), 0, r.x, kind == kPanelSwitch ? r.y - kSwitchRise : r.y);
      Field(draw, word(2), word(3), word(4) == kOnWord, word(1) == kOnWord);
      return true;
    }
    case kTypeFp1Ff2: {
      const int kind = word(0);
      draw(PanelRestAnimation(kind, true), 0, r.x, kind == kPanelSwitch ? r.y - kSwitchRise : r.y);
      Field(draw, word(2), word(3), word(7) == kOnWord, word(1) == kOnWord);
      Field(draw, word(4), word(5), word(8) == kOnWord, word(6) == kOnWord);
      return true;
    }
    case kTypeFp1Ff4:
      draw(191, 0, r.x, r.y);
      for (size_t k = 0; k < 4; ++k) Field(draw, word(2 * k), word(2 * k + 1), false, word(8) == kOnWord);
      return true;
    case kTypeFp2Ff:
      GroupPlate(draw, word(4), r.x, r.y);
      GroupPlate(draw, word(5), word(0), word(1));
      Field(draw, word(2), word(3), true, word(6) == kOnWord);
      return true;
    case kTypeFp3Ff:
    case kTypeFp4Ff: {
      const size_t plates = r.id == kTypeFp3Ff ? 3 : 4;
      const size_t kind = plates == 3 ? 8 : 10;
      GroupPlate(draw, word(kind), r.x, r.y);
      for (size_t n = 1; n < plates; ++n) GroupPlate(draw, word(kind), word(2 * n - 2), word(2 * n - 1));
      const size_t at = 2 * plates - 2;
      Field(draw, word(at), word(at + 1), word(at + 3) == kOnWord, word(at + 2) == kOnWord);
      return true;
    }
    case kTypeFt1Ff1: {
      const FieldPlateRow& row = FieldPlateOf(word(0), word(1));
      draw(row.rest, 0, r.x, r.y);
      Field(draw, r.x + row.fieldDx, r.y + row.fieldDy, row.length == kFieldLong, true);
      return true;
    }
    case kTypePelaEnt:  // the trigger is hidden; the field waits off at the edge
      Field(draw, EntranceFieldX(r.x), r.y - 31, true, false);
      return true;
    default:
      return false;
  }
}

}  // namespace kdzdata
