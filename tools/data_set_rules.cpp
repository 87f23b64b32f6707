/*
 * Checks a set of game archives against what the game's loaders and routines need, gathering every
 * breach as a Problem of where and what rather than stopping at the first. CheckScreen judges one
 * screen's records and, for each played challenge on that screen, its heroine, killers and goal;
 * the archive checks parse each file and judge its parts. CheckGameFolder reads each archive from
 * disk under its kind's bound and CheckGameFiles takes the in-memory set, both walking one table
 * of name, kind and check. PlayedChallenges is built once and shared by the screen, screen-archive
 * and hint checks.
 */
#include "tools/data_set_rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "data/text_shift.h"
#include "elements/characters/gunk.h"
#include "elements/fixtures/triggered_fields.h"
#include "game/challenge_tables.h"
#include "game/element_record_checks.h"
#include "game/element_type_table.h"
#include "game/screen_archive.h"
#include "tools/bounded_input.h"
#include "tools/frame_file.h"
#include "tools/game_tables.h"
#include "tools/pud_directory.h"
#include "tools/shifted_text.h"
#include "tools/sound_files.h"

namespace kdzdata {
namespace {

void Add(Problems& out, std::string where, std::string what) {
  out.push_back({std::move(where), std::move(what)});
}

// The source line joins the place only when it is positive.
std::string ScreenWhere(const ScreenSource& s, const ScreenSourceRecord& r, size_t index) {
  std::string w = "scrndata.pud screen " + std::to_string(s.number) + " record " + std::to_string(index);
  if (r.line > 0) w += " (line " + std::to_string(r.line) + ")";
  return w;
}

// States her builder makes, by the heroine's state table.
bool HeroineStateBuilt(int s) {
  // PELA records whose starting state is not in this set are reported.
  static const std::set<int> built = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                      15, 18, 19, 22, 23, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                                      45, 46, 47, 48, 49, 50, 51, 52, 64, 65};
  return built.count(s) > 0;
}

// Force-field switch words by type: parameter indexes.
const std::map<int, std::vector<int>>& SwitchWords() {
  // Each listed parameter must hold 22 or 23, as CheckScreen tests.
  static const std::map<int, std::vector<int>> m = {
      {19, {1, 6}}, {20, {8}}, {21, {1}}, {22, {6}}, {23, {6}}, {24, {8}}};
  return m;
}

// The entrance takes her controls until she reaches its trigger: her record
// must start her walking toward it (state 2 from its left, 1 from its
// right) on a row the trigger lies in, or she stands or walks past it for
// the whole attempt.
std::string EntranceWalkProblem(const ScreenSourceRecord& pela, const ScreenSourceRecord& entrance) {
  // The state is p0's low byte read as signed, so 0xFF is state -1.
  const int state = int8_t(uint32_t(pela.params[0]) & 0xFF);
  const int32_t tx = EntranceTriggerX(entrance.x);
  // State 2 needs her x at or left of the trigger, state 1 her x+15 at or right of it. With the
  // trigger at x 100, state 1 at x 80 fails (95) while at x 85 it passes (100).
  const bool toward = (state == 2 && pela.x <= tx) || (state == 1 && pela.x + 15 >= tx);
  if (!toward)
    return "PELA_ENT takes her controls, but PELA starts in state " + std::to_string(state) +
           " at x " + std::to_string(pela.x) + ", not walking toward the trigger at x " + std::to_string(tx) +
           ": she would never move";
  // The trigger's y must lie in her 24 rows, pela.y to pela.y+23.
  if (entrance.y < pela.y || entrance.y > pela.y + 23)
    return "PELA_ENT trigger at y " + std::to_string(entrance.y) + " is off her rows " + std::to_string(pela.y) +
           ".." + std::to_string(pela.y + 23) + ": she would walk past it";
  // An empty line means no problem.
  return "";
}

}  // namespace

std::string FormatProblems(const Problems& problems) {
  std::ostringstream out;
  // One line per problem, "where: what".
  for (const Problem& p : problems) out << p.where << ": " << p.what << "\n";
  return out.str();
}

const std::vector<PlayedChallenge>& PlayedChallenges() {
  // The positions a game plays, read from the game's own challenge tables.
  static const std::vector<PlayedChallenge> played = [] {
    std::vector<PlayedChallenge> v;
    for (int32_t pos = 0; pos < ChallengesPerGame; ++pos) {
      int32_t record = ChallengeOrder[pos];
      v.push_back({record, ChallengeTable[record].goal, ChallengeTable[record].hintCount});
    }
    return v;
  }();
  return played;
}

Bytes ImageItemHead(int frames, int width, int height) {
  // Seven bytes: the letters K and D, the frame count's low byte, then width and height as 16-bit
  // little-endian values.
  return Bytes{'K', 'D', uint8_t(frames), uint8_t(width), uint8_t(width >> 8), uint8_t(height),
               uint8_t(height >> 8)};
}

// Records are judged one by one in order, counting heroines, killers, finishes, finish pads and
// the two kinds of clocks; the screen-wide checks after the loop use those counts.
void CheckScreen(const ScreenSource& s, Problems& out) {
  const std::string head = "scrndata.pud screen " + std::to_string(s.number);
  int heroines = 0, killers = 0, finishes = 0, finpads = 0, survivalClocks = 0, timedClocks = 0;
  const ScreenSourceRecord* heroine = nullptr;
  for (size_t i = 0; i < s.records.size(); ++i) {
    const ScreenSourceRecord& r = s.records[i];
    const std::string where = ScreenWhere(s, r, i);
    // Any record whose x is the end marker is reported with the number of records after it, which
    // the game never reads either.
    if (const size_t after = s.records.size() - i - 1; r.x == kScreenEndMarker)
      Add(out, where, "x of -999 ends the block here: the game never reads this record" +
                          (after > 0 ? " or the " + std::to_string(after) + " after it" : std::string()));
    for (const auto& [axis, value] : {std::pair{"x", r.x}, std::pair{"y", r.y}}) {
      if (!ScreenPositionUsable(value))
        Add(out, where, std::string(axis) + " " + std::to_string(value) + " outside " +
                            std::to_string(kMinScreenPosition) + ".." + std::to_string(kMaxScreenPosition));
    }
    // Animation records: the id must name a table shape, the start frame lie within it and the
    // rank's signed low byte within 0..9; none of the element checks below apply.
    if (!r.object) {
      if (r.id < 0 || r.id >= kAnimationIds) {
        Add(out, where, "animation id " + std::to_string(r.id) + " outside 0..337");
        // The shape lookup below needs a valid id, so a bad one skips the rest.
        continue;
      }
      const AnimShape& shape = AnimationShape(r.id);
      if (r.frameOrLayer < 0 || r.frameOrLayer >= shape.frames)
        Add(out, where, "start frame " + std::to_string(r.frameOrLayer) + " outside 0.." +
                            std::to_string(shape.frames - 1) + " of animation " + std::to_string(r.id));
      int rank = int8_t(uint32_t(r.rankOrCount) & 0xFF);
      if (rank < 0 || rank > 9) Add(out, where, "display rank " + std::to_string(rank) + " outside 0..9");
      continue;
    }
    const ElementTypeRow* row = FindElementType(r.id);
    if (!row) {
      Add(out, where, "unknown element type id " + std::to_string(r.id));
      continue;
    }
    const std::string type = row->name;
    // Word 6 must count the parameters the record actually holds.
    if (r.rankOrCount != int32_t(r.params.size()))
      Add(out, where, type + ": word 6 says " + std::to_string(r.rankOrCount) + " parameter words, record holds " +
                          std::to_string(r.params.size()));
    // A count other than the type's stops this record's checks, since the type cases below index
    // fixed parameters.
    if (int32_t(r.params.size()) != row->parameterWords) {
      Add(out, where, type + " takes " + std::to_string(row->parameterWords) + " parameter words, record has " +
                          std::to_string(r.params.size()));
      continue;
    }
    if (std::string why = CheckElementRecord(r.id, r.params.data(), int32_t(r.params.size())); !why.empty())
      Add(out, where, type + ": " + why);
    // The layer is the low byte of frameOrLayer read as signed.
    int layer = int8_t(uint32_t(r.frameOrLayer) & 0xFF);
    if (layer < 0 || layer > 9) Add(out, where, type + ": layer " + std::to_string(layer) + " outside 0..9");
    const std::vector<int32_t>& p = r.params;
    switch (r.id) {
      case kTypePela: {
        ++heroines;
        // The latest PELA so far; a later PELA_ENT is judged against it.
        heroine = &r;
        int st = int8_t(uint32_t(p[0]) & 0xFF);
        if (!HeroineStateBuilt(st)) Add(out, where, "PELA starts in state " + std::to_string(st) + ", which she does not have");
        // p1 through p4 are her four ammunition counts, each 0..99.
        for (int k = 1; k <= 4; ++k)
          if (p[size_t(k)] < 0 || p[size_t(k)] > 99)
            Add(out, where, "PELA ammunition p" + std::to_string(k) + " = " + std::to_string(p[size_t(k)]) + " outside 0..99");
        break;
      }
      case 32: {
        int st = int8_t(uint32_t(p[0]) & 0xFF);
        if (!GunkStateBuilt(st)) Add(out, where, "GUNK starts in state " + std::to_string(st) + ", which it does not have");
        break;
      }
      case 5:
        if (p[0] < 1 || p[0] > 599) Add(out, where, "CLOCK count " + std::to_string(p[0]) + " outside 1..599");
        (p[1] == 22 ? survivalClocks : timedClocks)++;
        break;
      case 28:
        ++killers;
        if (p[0] < 1) Add(out, where, "KILLER target " + std::to_string(p[0]) + " below 1");
        break;
      case 17: ++finishes; break;
      case 18: ++finpads; break;
      case kTypePortal:
        // Both mouths, p2 and p3, must be 1 or 2.
        for (size_t k : {size_t(2), size_t(3)})
          if (p[k] != 1 && p[k] != 2)
            Add(out, where, "PORTAL mouth p" + std::to_string(k) + " = " + std::to_string(p[k]) + " (1 right or 2 left expected)");
        if (p[4] != 1 && p[4] != 2)
          Add(out, where, "PORTAL size p4 = " + std::to_string(p[4]) + " (1 big or 2 small expected)");
        break;
      case kTypeElevator:
        if (std::string why = ElevatorRecordProblem(p.data(), int32_t(p.size())); !why.empty())
          Add(out, where, "ELEVATOR " + why);
        break;
      case kTypeEngyLzr:
      case kTypeEngyOut:
        if (p[0] < 0 || p[0] > 99)
          Add(out, where, type + " refill p0 = " + std::to_string(p[0]) + " outside 0..99");
        break;
      case kTypeSteps:
        // Its dust puff goes one layer up, and a display rank stops at 9.
        if (layer > 8) Add(out, where, "STEPS layer " + std::to_string(layer) + " above 8 leaves its dust unseen");
        break;
      case kTypeDripTp1:
      case kTypeDripTp3:
        // The drip mark is drawn one rank under the record's layer.
        if (layer < 1)
          Add(out, where, type + ": layer " + std::to_string(layer) + " leaves its drip mark undrawn (1 or more expected)");
        break;
      case kTypeGnkTPad:
        // An arrival state whose low byte is 0 is reported for either word, p2 or p3.
        for (size_t k : {size_t(2), size_t(3)})
          if (int8_t(uint32_t(p[k]) & 0xFF) == 0)
            Add(out, where, "GNKTPAD arrival state p" + std::to_string(k) + " = " + std::to_string(p[k]) +
                                " leaves the creature standing in the pad, which carries it straight back");
        break;
      default: break;
    }
    // Types with force-field switch words have every listed word checked, after the type's own
    // case.
    if (auto it = SwitchWords().find(r.id); it != SwitchWords().end())
      for (int k : it->second)
        if (p[size_t(k)] != 22 && p[size_t(k)] != 23)
          Add(out, where, type + " force-field word p" + std::to_string(k) + " = " + std::to_string(p[size_t(k)]) + " (22 or 23 expected)");
    // The interlude screen may hold none of these five types.
    if (s.number == kInterludeScreenNumber &&
        (r.id == kTypePela || r.id == kTypePelaEnt || r.id == 28 || r.id == kTypeGnkPad || r.id == kTypeGnkPadWa))
      Add(out, where, type + " in the interlude screen would change the challenge's heroine, goal counter or creature pool");
    // A PELA_ENT before the first PELA is reported; one after is checked against the most recent
    // PELA.
    if (r.id == kTypePelaEnt && heroines == 0)
      Add(out, where, "PELA_ENT before any PELA record");
    if (r.id == kTypePelaEnt && heroine != nullptr)
      if (std::string why = EntranceWalkProblem(*heroine, r); !why.empty()) Add(out, where, why);
  }
  // A given slot count must equal what the loader places; the usable-count test takes the larger
  // of the two, so an understated count does not hide a screen too large.
  const int32_t needed = ScreenSlotsNeeded(s);
  if (s.slotCount && *s.slotCount != needed)
    Add(out, head, "slot count " + std::to_string(*s.slotCount) + " but the loader places " + std::to_string(needed));
  if (const int32_t slots = std::max(needed, s.slotCount.value_or(needed)); !ScreenSlotCountUsable(slots))
    Add(out, head, std::to_string(slots) + " slots: the game's loader refuses a screen of " +
                       std::to_string(kMaxScreenSlots) + " slots or more");
  // The interlude screen is left out; every played position on this screen checks it again, so a
  // screen played twice can report a breach twice.
  if (s.number != kInterludeScreenNumber) {
    for (const PlayedChallenge& c : PlayedChallenges()) {
      if (c.screen != s.number) continue;
      if (heroines != 1) Add(out, head, "a challenge needs exactly one PELA, found " + std::to_string(heroines));
      if (killers > 1) Add(out, head, "more than one KILLER");
      bool ok = true;
      // Goals 2 and 6 need a type 17 record, 4 and 7 a type 18, 5 a type 17 and a timed clock, 8 a
      // type 18 and a timed clock, 3 a survival clock, 9 a KILLER; any other goal asks for
      // nothing.
      switch (c.goal) {
        case 2: case 6: ok = finishes > 0; break;
        case 4: case 7: ok = finpads > 0; break;
        case 5: ok = finishes > 0 && timedClocks > 0; break;
        case 8: ok = finpads > 0 && timedClocks > 0; break;
        case 3: ok = survivalClocks > 0; break;
        case 9: ok = killers > 0; break;
        default: break;
      }
      if (!ok) Add(out, head, "nothing on the screen meets its goal " + std::to_string(c.goal));
      // A goal written in the source must match the one the challenge is played with.
      if (s.goal && *s.goal != c.goal)
        Add(out, head, "built for goal " + std::to_string(*s.goal) + ", played with goal " + std::to_string(c.goal));
    }
  }
}

// A directory short of kImageEntries stops at once; otherwise each entry is judged on its length,
// its head and the transparent mask of every frame.
void CheckImageArchive(const Bytes& archive, Problems& out) {
  std::string why;
  auto dir = ReadPudDirectory(archive, 0, &why);
  if (!dir) return Add(out, "image.pud", why);
  if (dir->size() < size_t(kImageEntries))
    return Add(out, "image.pud", "directory holds " + std::to_string(dir->size()) + " entries, 338 needed");
  // Masks of the first frame each routine draws, to compare later frames with.
  std::map<int, Bytes> masks;
  // Routines by name whose frames must hold no visible pixel.
  static const std::set<std::string> drawsNothing = {"SpriteA23F9",  "SpriteA82F11", "SpriteA146F1",
                                                     "SpriteA150F5", "SpriteA173F6", "SpriteA225F0",
                                                     "SpriteA303F3", "SpriteA304F0", "SpriteA305F3"};
  for (int id = 0; id < kImageEntries; ++id) {
    const AnimShape& s = AnimationShape(id);
    const std::string where = "image.pud entry " + std::to_string(id);
    size_t frameBytes = size_t(s.width) * size_t(s.height);
    // Two frames of 16x16 need 7 + 2 x 256 = 519 bytes, and the length must be exactly that; any
    // other length skips the entry's remaining checks.
    size_t want = kImageHeaderBytes + size_t(s.frames) * frameBytes;
    const PudItem& e = (*dir)[size_t(id)];
    if (e.length != want) {
      Add(out, where, "length " + std::to_string(e.length) + ", table needs 7 + " + std::to_string(s.frames) + " x " +
                          std::to_string(s.width) + " x " + std::to_string(s.height) + " = " + std::to_string(want));
      continue;
    }
    // An item over the load buffer is reported but still checked.
    if (want > size_t(kImageItemLimit))
      Add(out, where, "item of " + std::to_string(want) + " bytes passes the 80,000-byte load buffer");
    const uint8_t* item = archive.data() + e.offset;
    if (!std::equal(item, item + kImageHeaderBytes, ImageItemHead(s.frames, s.width, s.height).begin()))
      Add(out, where, "head does not name its frame count and size");
    for (int k = 0; k < s.frames; ++k) {
      const uint8_t* px = item + kImageHeaderBytes + size_t(k) * frameBytes;
      Bytes mask(frameBytes);
      for (size_t i = 0; i < frameBytes; ++i) mask[i] = px[i] != 0;
      int r = s.routine[size_t(k)];
      const std::string fwhere = where + " frame " + std::to_string(k);
      // Entries 268 to 273 must have no pixel of 0 and skip the mask checks.
      if (id >= 268 && id <= 273) {
        if (std::count(mask.begin(), mask.end(), 0) != 0)
          Add(out, fwhere, "full picture has transparent (0) pixels");
        continue;
      }
      if (drawsNothing.count(RoutineName(r)) && std::count(mask.begin(), mask.end(), 1) != 0)
        Add(out, fwhere, "drawn by " + RoutineName(r) + ", which draws nothing, but has visible pixels");
      // The first frame of a routine, in id order across all entries, becomes its reference mask;
      // every later frame of that routine must match it exactly.
      auto it = masks.find(r);
      if (it == masks.end()) {
        masks.emplace(r, std::move(mask));
      } else if (it->second != mask) {
        // The first differing index turns into x and y by the width: index 37 of a 16-wide frame
        // is x 5, y 2.
        size_t at = size_t(std::mismatch(mask.begin(), mask.end(), it->second.begin()).first - mask.begin());
        Add(out, fwhere, "transparent mask differs from the other frames of " + RoutineName(r) + " (first at x " +
                             std::to_string(at % size_t(s.width)) + ", y " + std::to_string(at / size_t(s.width)) + ")");
      }
    }
  }
}

void CheckScreenArchive(const Bytes& archive, Problems& out) {
  std::string why;
  auto dir = ReadPudDirectory(archive, 0, &why);
  if (!dir) return Add(out, "scrndata.pud", why);
  // The directory must reach the interlude screen's entry.
  if (dir->size() <= size_t(kInterludeScreenNumber))
    return Add(out, "scrndata.pud", "directory stops at entry " + std::to_string(dir->size() - 1) + ", 98 needed");
  // Screens a game uses: the interlude and every played challenge's.
  std::vector<int> wanted = {kInterludeScreenNumber};
  for (const PlayedChallenge& c : PlayedChallenges()) wanted.push_back(c.screen);
  for (size_t n = 0; n < dir->size(); ++n) {
    const std::string where = "scrndata.pud screen " + std::to_string(n);
    const PudItem& e = (*dir)[n];
    // Shorter blocks are reported and not decoded.
    if (e.length < 20) {
      Add(out, where, "block of " + std::to_string(e.length) + " bytes; at least 20 must follow its offset");
      continue;
    }
    auto screen = DecodeScreenBlock(PudItemBytes(archive, e), int32_t(n), &why);
    if (!screen) {
      Add(out, where, why);
      continue;
    }
    bool played = std::find(wanted.begin(), wanted.end(), int(n)) != wanted.end();
    if (played && screen->records.empty()) Add(out, where, "screen the game plays holds no records");
    // Each decoded block goes through the same screen checks as a source.
    CheckScreen(*screen, out);
  }
}

void CheckIntroFrames(const Bytes& file, Problems& out) {
  std::string why;
  auto frames = ReadFrameFile(file, &why);
  if (!frames) return Add(out, "intro.pud", why);
  if (frames->empty()) Add(out, "intro.pud", "no frames: the opening picture would stay black");
  for (size_t i = 0; i < frames->size(); ++i) {
    const IntroFrame& f = (*frames)[i];
    const std::string where = "intro.pud frame " + std::to_string(i);
    if (f.w != 320 || f.h != 180) Add(out, where, "size " + std::to_string(f.w) + "x" + std::to_string(f.h) + ", 320x180 needed");
    // A 320x180 frame copied at x, y ends at y*320 + x + 57,600 bytes into a 64,000-byte screen:
    // at x 0, y 20 that is exactly 64,000, while y 21 passes it.
    if (f.y * 320 + f.x + 57600 > 64000) Add(out, where, "copy at (" + std::to_string(f.x) + ", " + std::to_string(f.y) + ") passes the end of the screen");
  }
}

void CheckPresentsFrames(const Bytes& file, Problems& out) {
  std::string why;
  auto frames = ReadFrameFile(file, &why);
  if (!frames) return Add(out, "presents.pud", why);
  if (frames->empty()) Add(out, "presents.pud", "no frames");
  for (size_t i = 0; i < frames->size(); ++i) {
    const IntroFrame& f = (*frames)[i];
    const std::string where = "presents.pud frame " + std::to_string(i);
    if (f.w < 1 || f.h < 1) Add(out, where, "empty frame");
    // y is taken 10 rows down: it must be at least 10 and y - 10 + h at most 200, with x + w at
    // most 320.
    if (f.y < 10 || f.x + f.w > 320 || f.y - 10 + f.h > 200) Add(out, where, "frame not wholly on the screen");
  }
}

void CheckHintFile(const Bytes& file, Problems& out) {
  // Stored bytes are scanned first; the first control character other than newline stops the whole
  // check.
  for (size_t i = 0; i < file.size(); ++i)
    if (file[i] != '\n' && file[i] < 32) {
      Add(out, "mensch.pud byte " + std::to_string(i), "stored control character " + std::to_string(file[i]));
      return;
    }
  std::string text = UnshiftText(file, TextShiftOffset, NewlineRule::Plain);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  if (!text.empty() && text.back() != '\n') Add(out, "mensch.pud", "last line has no line end");
  size_t pos = 0;
  std::map<int, int> hintCounts;
  for (const PlayedChallenge& c : PlayedChallenges()) hintCounts[c.screen] = c.hintCount;
  for (int rec = 0; rec < kHintRecords; ++rec) {
    const std::string where = "mensch.pud record " + std::to_string(rec);
    if (pos >= lines.size()) return Add(out, where, "missing");
    int a, b, c;
    // `extra` catches trailing non-blank text, which makes a fourth conversion and fails the
    // header.
    char extra;
    if (std::sscanf(lines[pos].c_str(), "%d %d %d %c", &a, &b, &c, &extra) != 3 || c < 0)
      return Add(out, where + " line " + std::to_string(pos + 1), "header is not three numbers");
    // The header's third number counts the lines after it; its first two are not compared with
    // anything.
    size_t end = pos + 1 + size_t(c);
    if (end > lines.size()) return Add(out, where, "header promises more lines than the file holds");
    size_t q = pos + 1;
    int blocks = 0, drawn = 0;
    while (q < end) {
      int k;
      // Each hint block opens with its line count k, and its k lines must lie inside the record.
      if (std::sscanf(lines[q].c_str(), "%d %c", &k, &extra) != 1 || k < 0 || q + 1 + size_t(k) > end)
        return Add(out, where + " line " + std::to_string(q + 1), "bad hint block count");
      for (size_t t = q + 1; t <= q + size_t(k); ++t) {
        if (lines[t].size() > size_t(kHintLineChars))
          Add(out, where + " line " + std::to_string(t + 1), "hint line of " + std::to_string(lines[t].size()) +
                                                                  " characters (at most 38 fit the page)");
        for (char ch : lines[t])
          if (uint8_t(ch) < 32 || uint8_t(ch) > 126)
            Add(out, where + " line " + std::to_string(t + 1), "character " + std::to_string(uint8_t(ch)) + " not printable");
      }
      // A page shows each hint's lines and one blank between two hints: hints of 2 and 3 lines
      // draw 2 + (1 + 3) = 6 lines.
      drawn += k + (blocks > 0 ? 1 : 0);
      q += 1 + size_t(k);
      ++blocks;
    }
    if (drawn > kHintPageLines) Add(out, where, std::to_string(drawn) + " lines do not fit the hint page");
    // Hint counts are compared only for records some played challenge uses.
    int want = hintCounts.count(rec) ? hintCounts[rec] : 0;
    if (hintCounts.count(rec) && blocks != want)
      Add(out, where, std::to_string(blocks) + " hints, its challenge offers " + std::to_string(want));
    // The next record starts after this one's promised lines.
    pos = end;
  }
}

// Unshifted with the scroll text's own newline rule; each non-empty line is a kind letter followed
// by at most kScrollLineChars characters, all printable.
void CheckScrollText(const Bytes& file, Problems& out) {
  std::string text = UnshiftText(file, TextShiftOffset, NewlineRule::Shifted);
  if (text.empty()) return Add(out, "magoo.pud", "no lines");
  if (text.back() != '\n') Add(out, "magoo.pud", "last line has no line end and would never show");
  std::istringstream in(text);
  int n = 0;
  for (std::string l; std::getline(in, l);) {
    ++n;
    const std::string where = "magoo.pud line " + std::to_string(n);
    if (l.empty()) continue;
    if (std::string("LRCT ").find(l[0]) == std::string::npos)
      Add(out, where, "kind letter '" + std::string(1, l[0]) + "' is not L, R, C, T or a blank");
    // The size less one leaves out the kind letter; the line is not empty here, so no wrap.
    if (l.size() - 1 > size_t(kScrollLineChars)) Add(out, where, "more than 40 characters");
    for (char ch : l)
      if (uint8_t(ch) < 32 || uint8_t(ch) > 126) Add(out, where, "character " + std::to_string(uint8_t(ch)) + " not printable");
  }
}

void CheckSongArchive(const Bytes& archive, Problems& out) {
  std::string why;
  // The archive is cut by the song size table, and each piece must parse as MIDI.
  auto songs = SplitBackToBack(archive, SongSizeTable(), &why);
  if (!songs) return Add(out, "tunebox.pud", why);
  for (size_t i = 0; i < songs->size(); ++i)
    if (!ParseMidi((*songs)[i], &why)) Add(out, "tunebox.pud song " + std::to_string(i), why);
}

void CheckEffectArchive(const Bytes& archive, Problems& out) {
  std::string why;
  // Cut the same way by the effect size table; each piece must parse as a WAV holding samples.
  auto effects = SplitBackToBack(archive, EffectSizeTable(), &why);
  if (!effects) return Add(out, "pukhpukh.pud", why);
  for (size_t i = 0; i < effects->size(); ++i) {
    auto info = ParseWave((*effects)[i], &why);
    if (!info)
      Add(out, "pukhpukh.pud effect " + std::to_string(i), why);
    else if (info->dataBytes == 0)
      Add(out, "pukhpukh.pud effect " + std::to_string(i), "no samples");
  }
}

namespace {

// One archive's name, its input kind for the size bound, and its check.
struct GameFileRule {
  const char* name;
  InputKind kind;
  void (*check)(const Bytes&, Problems&);
};
// Both folder and in-memory checks walk this table in this order.
const GameFileRule kGameFileRules[] = {{"image.pud", InputKind::ImageArchive, CheckImageArchive},
                                       {"scrndata.pud", InputKind::ScreenArchive, CheckScreenArchive},
                                       {"intro.pud", InputKind::FrameFile, CheckIntroFrames},
                                       {"presents.pud", InputKind::FrameFile, CheckPresentsFrames},
                                       {"mensch.pud", InputKind::HintFile, CheckHintFile},
                                       {"magoo.pud", InputKind::ScrollText, CheckScrollText},
                                       {"tunebox.pud", InputKind::SongArchive, CheckSongArchive},
                                       {"pukhpukh.pud", InputKind::EffectArchive, CheckEffectArchive}};

}  // namespace

// Each unreadable archive is reported and the rest still checked.
void CheckGameFolder(const std::string& folder, Problems& out) {
  for (const GameFileRule& rule : kGameFileRules) {
    Bytes data;
    std::string why;
    const std::string path = folder + "/" + rule.name;
    switch (ReadInput(path, rule.kind, data, why)) {
      case InputRead::Whole: rule.check(data, out); break;
      case InputRead::NotOpened: Add(out, rule.name, "cannot be read from " + folder); break;
      case InputRead::NotRegular: Add(out, rule.name, "not a regular file in " + folder); break;
      // Drops ReadInput's "<path>: " prefix, leaving the size and the bound.
      case InputRead::TooLarge: Add(out, rule.name, why.substr(path.size() + 2)); break;  // the size, and the bound
    }
  }
}

void CheckGameFiles(const GameFiles& files, Problems& out) {
  for (const GameFileRule& rule : kGameFileRules) {
    const auto file = files.find(rule.name);
    if (file == files.end()) {
      Add(out, rule.name, "not built");
      continue;
    }
    // An oversized built archive gets the same words as on disk and is not checked further.
    if (file->second.size() > BoundOf(rule.kind).bytes) {
      Add(out, rule.name, TooLargeText(file->second.size(), rule.kind));
      continue;
    }
    rule.check(file->second, out);
  }
}

}  // namespace kdzdata
