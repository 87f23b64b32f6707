// The art generator: every entry of the picture archive painted by code,
// at exactly the frame count and size of its row in the animation table.
#pragma once
#include <vector>

#include "tools/art/canvas.h"
#include "tools/byte_order.h"

namespace kdzart {

using Frames = std::vector<Canvas>;

// The heroine's boots stand in columns 6..9 of her frames, facing either
// way, so with her x from `first` to `last` (relative to a fixture's x) the
// middle of her boots is over the fixture's columns first + 8 to last + 7.
// A fixture that acts only while she stands in such a range marks exactly
// those columns.
struct ColumnSpan {
  int first, last;
};
constexpr ColumnSpan UnderHerBoots(int first, int last) { return {first + 8, last + 7}; }

// Scenery that stands with a creatures' fixture in a ledge or the floor,
// whose own picture the animation table keeps small: an id that no element
// loads, placed at the fixture record's x + dx, y + dy, at rank 3 and after
// the screen's last object record, so that it lies over the ledge or floor,
// under the fixtures' own pictures, and takes no slot from under another
// record.
struct FixtureScenery {
  int id, dx, dy;
};
inline constexpr FixtureScenery kDripHole = {283, -9, 1};            // under a creature drip
inline constexpr FixtureScenery kCreatureDoorFrame = {286, -12, -4};  // round a creatures' door
inline constexpr FixtureScenery kCreatureVatPit = {282, -9, -4};      // round a creatures' vat
inline constexpr int kFixtureSceneryRank = 3;

// The painters of each family fill `out` (already sized: n blank frames of
// the id's size) and return true when the id is theirs.
bool PaintInterlude(int id, Frames& out);
bool PaintHeroine(int id, Frames& out);
bool PaintCreature(int id, Frames& out);
bool PaintShots(int id, Frames& out);
bool PaintForceFields(int id, Frames& out);
bool PaintPanels(int id, Frames& out);
bool PaintPoolAndDoors(int id, Frames& out);
bool PaintTransport(int id, Frames& out);
// The lift, the energy sources and the steps.
bool PaintLiftEnergySteps(int id, Frames& out);
bool PaintCreatureFixtures(int id, Frames& out);
bool PaintFixtures(int id, Frames& out);
bool PaintScreens(int id, Frames& out);
// The rusted cabinets that stand in the caves as scenery (4 and 6).
bool PaintOldMachinery(int id, Frames& out);
// Anything no family claims: a tidy machine part that fits its box.
void PaintGeneric(int id, Frames& out);

// The frames of one id as painted, before the sharing rule is applied.
Frames PaintAnimation(int id);

// All 338 archive items: 7-byte head + the frames' pixels, with frames
// that share a frame routine given the same transparent mask (the first
// frame drawn by a routine decides it), routines that draw nothing left
// empty, and the full 320x180 pictures opaque.
std::vector<kdzdata::Bytes> GenerateImageItems();

// The introduction's frame files.
kdzdata::Bytes GenerateIntroFile();
kdzdata::Bytes GeneratePresentsFile();

}  // namespace kdzart
