#include "tools/screen_preview.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "data/palettes.h"
#include "elements/fixtures/creature_release.h"
#include "elements/fixtures/elevator.h"
#include "elements/fixtures/steps.h"
#include "engine/weapon_class.h"
#include "game/challenge_tables.h"
#include "game/element_record_checks.h"
#include "game/element_type_table.h"
#include "game/screen_archive.h"
#include "platform/dac_colour.h"
#include "tools/bounded_input.h"
#include "tools/field_preview.h"
#include "tools/game_tables.h"
#include "tools/png_output.h"
#include "tools/pud_directory.h"
#include "tools/screen_source.h"

namespace kdzdata {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kBarRows = 20;  // the status bar; the play area's row 0 is the screen's row 20
constexpr int kPreviewScale = 2;

// The pictures of the status bar and where the first picture of an attempt
// has them (what its set-up draws through RedrawStatusBar and DrawHintMarker).
constexpr int kBanner = 36;
constexpr int kHintBox = 104;
constexpr int kHintMarker = 105;
constexpr int kHintX = 89, kHintY = 2;
constexpr int kWeaponMarker = 99;  // the selected weapon's
constexpr int kMarkerLeft = 37, kMarkerY = 1;
constexpr int kFirstDigit = 109;
constexpr int kDigitStep = 9, kDigitY = 3;
constexpr int kChallengeUnitsX = 21, kAttemptsUnitsX = 75;

// The picture archive's frames, drawn onto the screen: opaque or with 0 as
// the see-through colour, clipped to a band of rows. Frames the archive
// does not hold whole are left out.
class Pictures {
 public:
  Pictures(const Bytes& archive, const std::vector<PudItem>& directory) : archive_(archive), directory_(directory) {}

  void Draw(std::vector<uint8_t>& screen, Look look, bool keyed, int firstRow, int endRow) const {
    if (look.id < 0 || look.id >= kAnimationIds || size_t(look.id) >= directory_.size()) return;
    const AnimShape& a = AnimationShape(look.id);
    if (look.frame < 0 || look.frame >= a.frames) return;
    const PudItem& entry = directory_[size_t(look.id)];
    const uint64_t frameBytes = uint64_t(a.width) * uint64_t(a.height);
    if (entry.length < 7 + uint64_t(look.frame + 1) * frameBytes) return;
    const uint8_t* px = archive_.data() + entry.offset + 7 + size_t(look.frame) * size_t(frameBytes);
    for (int j = 0; j < a.height; ++j)
      for (int i = 0; i < a.width; ++i) {
        const int x = look.x + i, y = look.y + j;
        const uint8_t v = px[j * a.width + i];
        if ((v != 0 || !keyed) && x >= 0 && x < kScreenWidth && y >= firstRow && y < endRow)
          screen[size_t(y * kScreenWidth + x)] = v;
      }
  }

 private:
  const Bytes& archive_;
  const std::vector<PudItem>& directory_;
};

// The scene's actors in the game's drawing order: by display rank, and
// within a rank the actor inserted last first, as MultiActor::InsertAtRank
// puts each new actor ahead of those of its rank. An actor of a rank
// outside 0 to 9 is never inserted, so never drawn.
class Scene {
 public:
  void Add(int rank, const std::vector<Look>& looks) {
    if (rank < 0 || rank > 9) return;
    actors_.push_back({rank, int(actors_.size()), looks});
  }

  void Draw(const Pictures& pictures, std::vector<uint8_t>& screen) {
    std::sort(actors_.begin(), actors_.end(), [](const Actor& a, const Actor& b) {
      return a.rank != b.rank ? a.rank < b.rank : a.inserted > b.inserted;
    });
    for (const Actor& actor : actors_)
      for (Look look : actor.looks) {
        look.y += kBarRows;
        pictures.Draw(screen, look, true, kBarRows, kScreenHeight);
      }
  }

 private:
  struct Actor {
    int rank, inserted;
    std::vector<Look> looks;
  };
  std::vector<Actor> actors_;
};

// Whether the game takes the object record: a known type with its number
// of words, which pass the type's checks. The places among the words are
// held to the screen's range by those checks.
bool ObjectPlaceable(const ScreenSourceRecord& r) {
  const ElementTypeRow* row = FindElementType(r.id);
  if (row == nullptr || r.params.size() != size_t(row->parameterWords)) return false;
  const int32_t* words = r.params.data();
  const int32_t count = int32_t(r.params.size());
  if (r.id == kTypeElevator && !ElevatorRecordProblem(words, count).empty()) return false;
  return CheckElementRecord(r.id, words, count).empty();
}

// The actors an object record's builder makes, as the first attempt's
// reset leaves them; hidden ones are left out. A look the game picks by
// chance (portals, heroine and creature pads, a laser source's spark, a
// free-standing field) is shown at frame 0.
void PlaceObject(const ScreenSourceRecord& r, const PlaceActor& place) {
  const int layer = int8_t(r.frameOrLayer & 0xFF);
  const int p0 = r.params.empty() ? 0 : int(int8_t(r.params[0] & 0xFF));
  auto one = [&](int rank, int id, int x, int y) { place(rank, {{id, 0, x, y}}); };
  switch (r.id) {
    case kTypePela:  // the heroine in her starting state
      if (p0 == 3) one(layer, 2, r.x, r.y);
      else if (p0 == 4) one(layer, 3, r.x, r.y);
      else place(layer, {{197, 0, r.x, r.y}, {188, 0, r.x + 2, r.y + 15}, {198, 0, r.x + 2, r.y + 20}});
      break;
    case kTypeGunk: one(layer, p0 == 1 ? 236 : p0 == 2 ? 237 : 187, r.x, r.y); break;
    case kTypeWall: one(layer, 46, r.x, r.y); break;
    case kTypeGunkWall: one(layer, 50, r.x, r.y); break;
    case kTypeFinPad:
    case kTypeStrtPad: one(layer, 203, r.x, r.y); break;
    case kTypePelaPad:  // both pads of the pair
      one(layer, 203, r.x, r.y);
      one(layer, 203, r.params[0], r.params[1]);
      break;
    case kTypeEngyOut: one(layer, 64, r.x, r.y); break;  // starting up
    case kTypeEngyLzr:  // the spark that restarts it, then the source
      one(4, 124, r.params[2], r.params[3] - 9);
      one(layer, 64, r.x, r.y);
      break;
    case kTypeElevator: {  // the cage, then each stop's marker, side wall and doors
      one(6, 43, r.x, r.y);
      for (int j = 0; j < r.params[kElevatorStopsWord]; ++j) {
        const ElevatorStopPlace stop = ElevatorStop(r.x, r.y, r.params.data(), j);
        const int side = r.params[size_t(kElevatorFirstSideWord + j)];
        one(7, side == kStopOpensLeft ? 55 : side == kStopOpensRight ? 56 : 57, stop.markerX, stop.y);
        one(6, stop.secondDoor ? 39 : 40, stop.sideWallX, stop.y + kSideWallDrop);
        one(4, 121, stop.doorX, stop.y);
        if (stop.secondDoor) one(4, 121, r.x - 20, stop.y);
      }
      break;
    }
    case kTypePortal: {  // both portals, each with the picture of its own mouth and the pair's size
      auto portal = [&](int32_t mouth) {
        return r.params[4] == 2 ? (mouth == 2 ? 246 : 245) : (mouth == 2 ? 248 : 247);
      };
      one(layer, portal(r.params[2]), r.x, r.y);
      one(layer, portal(r.params[3]), r.params[0], r.params[1]);
      break;
    }
    case kTypeGnkTPad:  // the creatures' pads of the pair, each in its look
      one(layer, r.params[4] == 6 ? 218 : 219, r.x, r.y);
      one(layer, r.params[5] == 6 ? 218 : 219, r.params[0], r.params[1]);
      break;
    case kTypeGnkPad:
    case kTypeGnkPadWa: one(layer, 222, r.x, r.y); break;  // the pool's pad, closed
    case kTypeGunkDrip: one(layer, 321, r.x, r.y); break;
    case kTypeSteps: {  // the step is hidden; its dust waits one rank up
      int dustX = 0, dustY = 0;
      StepDustPlace(r.x, r.y, r.params[0], r.params[1], dustX, dustY);
      one(layer + 1, 225, dustX, dustY);
      break;
    }
    case kTypeTdPela:  // the heroine's hatch: lid and flap, one rank up
      one(layer + 1, 303, r.x, r.y);
      one(layer + 1, 304, r.x + 2, r.y + 27);
      break;
    case kTypeTdGunk:  // the creatures' door: lid and flap, a tall door's flap lower
      one(layer, 305, r.x, r.y);
      one(layer, 225, r.x, r.params[5] == 8 ? r.y + 27 : r.y + 4);
      break;
    case kTypeSentry1:
    case kTypeSentry3:
    case kTypeSentry4:  // the guards standing at their places
      for (size_t k = 0; k + 1 < r.params.size() && k < (r.id == kTypeSentry3 ? 6u : 2u); k += 2)
        one(layer, 187, r.params[k], r.params[k + 1]);
      break;
    case kTypeDripTp1:
    case kTypeDripTp3:  // the mark in the ceiling one rank under, the creatures dropping in from above
      one(layer - 1, 321, r.x + 4, -2);
      for (int k = r.id == kTypeDripTp3 ? 3 : 1; k > 0; --k) one(layer, 134, r.x, kDripGunkWaitingY);
      break;
    case kTypeClock: {  // the digits, then the face over which they count
      const int count = std::max(0, std::min(599, r.params[0]));
      place(4, {{34, 9 - std::min(9, count / 60), r.x + 1, r.y + 1}});
      place(4, {{33, 5 - (count % 60) / 10, r.x + 13, r.y + 1}});
      place(4, {{32, 9 - count % 10, r.x + 22, r.y + 1}});
      one(4, 27, r.x, r.y);
      break;
    }
    default: PlaceFieldRecord(r, place); break;
  }
}

// `value` as the status bar's counters draw it: at least two digits, the
// units digit's left edge at `unitsX`, below 0 as 0.
void DrawCounter(const Pictures& pictures, std::vector<uint8_t>& screen, int32_t value, int unitsX) {
  value = std::max(value, 0);
  auto digit = [&](int d, int x) { pictures.Draw(screen, {kFirstDigit + d, 0, x, kDigitY}, false, 0, kBarRows); };
  if (value < 10) digit(0, unitsX - kDigitStep);
  int k = 0;
  do {
    digit(value % 10, unitsX - kDigitStep * k);
    value /= 10;
    ++k;
  } while (value > 0);
}

// The status bar as an attempt's set-up draws it: the banner, the hint box,
// the counts, the selected weapon's marker and, when the first hint is due
// at once, its marker. `weapons` are the heroine's counts by weapon slot.
void DrawStatusBar(const Pictures& pictures, std::vector<uint8_t>& screen, int screenNumber,
                   const int32_t (&weapons)[kWeaponCount]) {
  auto picture = [&](int id, int x, int y, bool keyed) { pictures.Draw(screen, {id, 0, x, y}, keyed, 0, kBarRows); };
  picture(kBanner, 0, 0, false);
  picture(kHintBox, kHintX, kHintY, false);
  int selected = 0;
  while (selected < kWeaponCount && weapons[selected] <= 0) ++selected;
  if (selected == kWeaponCount) selected = 0;
  for (int slot : {0, 1, 3, 2, selected})
    DrawCounter(pictures, screen, weapons[slot], WeaponSlotTable[slot][SlotStatusBarX]);
  DrawCounter(pictures, screen, 0, kAttemptsUnitsX);
  // The number of the first position that plays the screen; none for a
  // screen no position plays.
  const int32_t* order = std::find(ChallengeOrder, ChallengeOrder + kChallengeRecordCount, screenNumber);
  if (order != ChallengeOrder + kChallengeRecordCount)
    DrawCounter(pictures, screen, int32_t(order - ChallengeOrder) + 1, kChallengeUnitsX);
  picture(kWeaponMarker, WeaponSlotTable[selected][SlotStatusBarX] - kMarkerLeft, kMarkerY, true);
  const ChallengeRecord& challenge = ChallengeTable[screenNumber];
  if (challenge.hintCount >= 1 && challenge.hintThreshold[0] <= 0) picture(kHintMarker, kHintX, kHintY, false);
}

}  // namespace

bool WriteScreenPreview(const std::string& gameFolder, int screen, const std::string& pngPath, std::string& why) {
  Bytes images, screens;
  for (auto [name, kind, bytes] : {std::tuple{"/image.pud", InputKind::ImageArchive, &images},
                                   std::tuple{"/scrndata.pud", InputKind::ScreenArchive, &screens}}) {
    const InputRead read = ReadInput(gameFolder + name, kind, *bytes, why);
    if (read == InputRead::NotOpened) why = "cannot read the archives of " + gameFolder;
    if (read != InputRead::Whole) return false;
  }
  auto idir = ReadPudDirectory(images, 0, &why);
  auto sdir = ReadPudDirectory(screens, 0, &why);
  if (!idir || !sdir) return false;
  if (screen < 0 || screen >= kChallengeRecordCount || size_t(screen) >= sdir->size())
    return why = "no such screen", false;
  auto s = DecodeScreenBlock(PudItemBytes(screens, (*sdir)[size_t(screen)]), screen, &why);
  if (!s) return false;

  Scene scene;
  int32_t weapons[kWeaponCount] = {0, 0, 0, 0};
  const PlaceActor place = [&](int rank, const std::vector<Look>& looks) { scene.Add(rank, looks); };
  for (const ScreenSourceRecord& r : s->records) {
    if (r.x == kScreenEndMarker) break;  // the game reads no further
    // The game refuses a screen placed outside this range (and the validator
    // names it); nothing of it is drawn, and the offsets added below stay
    // far from the limits of an int.
    if (!ScreenPositionUsable(r.x) || !ScreenPositionUsable(r.y)) continue;
    if (!r.object) {
      place(int8_t(r.rankOrCount & 0xFF), {{r.id, r.frameOrLayer, r.x, r.y}});
      continue;
    }
    if (!ObjectPlaceable(r)) continue;
    // The heroine's counts by weapon slot; slots 3 and 2 take words 3 and 4 crosswise.
    if (r.id == kTypePela) {
      const int32_t counts[kWeaponCount] = {r.params[1], r.params[2], r.params[4], r.params[3]};
      std::copy(counts, counts + kWeaponCount, weapons);
    }
    PlaceObject(r, place);
  }

  std::vector<uint8_t> page(size_t(kScreenWidth * kScreenHeight), 0);
  const Pictures pictures(images, *idir);
  scene.Draw(pictures, page);
  DrawStatusBar(pictures, page, screen, weapons);

  const int width = kScreenWidth * kPreviewScale, height = kScreenHeight * kPreviewScale;
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t v = page[size_t((y / kPreviewScale) * kScreenWidth + x / kPreviewScale)];
      for (int c = 0; c < 3; ++c)
        rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] =
            pc::DacComponentTo8(GamePaletteValues[size_t(v) * 3 + size_t(c)]);
    }
  return WritePng(pngPath, width, height, rgb, why);
}

}  // namespace kdzdata
