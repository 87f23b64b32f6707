/*
 * Converts screens between a line-based text form and the archive's block of little-endian words.
 * ParseScreenSource and DecodeScreenBlock both produce a ScreenSource. EncodeScreenBlock writes it
 * as a slot count, seven-word records with object parameters after them, and an end record.
 * FormatScreenSource turns it back into text. ScreenSlotsNeeded supplies the slot count when the
 * source gives none.
 */
#include "tools/screen_source.h"

#include <cstdlib>
#include <sstream>

#include "game/challenge_tables.h"
#include "game/element_type_table.h"
#include "game/screen_archive.h"

namespace kdzdata {
namespace {

// Shared by scenery and object lines, since a record with this x would be read as the block's end.
constexpr const char* kEndMarkerAsX = "x of -999 is the record block's end marker and cannot be stored";

bool ParseInt(const std::string& s, int32_t& v) {
  // strtoll on an empty string leaves end at the terminator and would give 0, so emptiness is
  // refused first.
  if (s.empty()) return false;
  char* end = nullptr;
  // Base 0 accepts decimal, 0x hex and leading-0 octal: "0x10" gives 16, while "08" fails because
  // parsing stops at the 8.
  long long n = std::strtoll(s.c_str(), &end, 0);
  if (*end != '\0' || n < INT32_MIN || n > INT32_MAX) return false;
  v = int32_t(n);
  return true;
}

// A table name wins over a number, and anything else gives 0, which the object parser rejects as
// unknown.
int32_t TypeIdByName(const std::string& name) {
  for (int i = 0; i < kElementTypeCount; ++i)
    if (name == ElementTypeTable[i].name) return ElementTypeTable[i].typeId;
  int32_t v;
  if (ParseInt(name, v)) return v;
  return 0;
}

}  // namespace

std::optional<ScreenSource> ParseScreenSource(const std::string& text, std::string* why) {
  ScreenSource screen;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& msg) -> std::optional<ScreenSource> {
    if (why) *why = "line " + std::to_string(lineNo) + ": " + msg;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Text from the first # onward is dropped, and the rest is split on whitespace.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    const std::string& key = w[0];
    if (key == "screen" || key == "goal" || key == "slots") {
      int32_t v;
      // Exactly one value is allowed, so "goal 3 4" fails.
      if (w.size() != 2 || !ParseInt(w[1], v)) return fail(key + " needs one number");
      // The number is a challenge record's, and the archive holds an entry
      // for every number up to it.
      if (key == "screen" && (v < 0 || v >= kChallengeRecordCount))
        return fail("screen " + w[1] + " outside 0.." + std::to_string(kChallengeRecordCount - 1) +
                    ", the game's challenge records");
      // Repeating a key overwrites the earlier value.
      if (key == "screen") screen.number = v;
      if (key == "goal") screen.goal = v;
      if (key == "slots") screen.slotCount = v;
    } else if (key == "scenery") {
      ScreenSourceRecord r;
      r.line = lineNo;
      if (w.size() < 4 || !ParseInt(w[1], r.id) || !ParseInt(w[2], r.x) || !ParseInt(w[3], r.y))
        return fail("scenery needs <animation> <x> <y>");
      if (r.x == kScreenEndMarker) return fail(kEndMarkerAsX);
      // Options come in name/value pairs, as in "frame 2 rank 5", and a name with no value fails.
      for (size_t i = 4; i < w.size(); i += 2) {
        int32_t v;
        if (i + 1 >= w.size() || !ParseInt(w[i + 1], v)) return fail("option " + w[i] + " needs a number");
        if (w[i] == "frame")
          r.frameOrLayer = v;
        else if (w[i] == "rank")
          r.rankOrCount = v;
        else
          return fail("unknown scenery option " + w[i]);
      }
      screen.records.push_back(r);
    } else if (key == "object") {
      ScreenSourceRecord r;
      r.line = lineNo;
      r.object = true;
      // Decoding treats any non-zero kind as an object.
      r.kind = 1;
      if (w.size() < 5) return fail("object needs <TYPE> <x> <y> <layer>");
      r.id = TypeIdByName(w[1]);
      if (r.id == 0) return fail("unknown element type " + w[1]);
      if (!ParseInt(w[2], r.x) || !ParseInt(w[3], r.y) || !ParseInt(w[4], r.frameOrLayer))
        return fail("object position and layer must be numbers");
      if (r.x == kScreenEndMarker) return fail(kEndMarkerAsX);
      for (size_t i = 5; i < w.size(); ++i) {
        int32_t v;
        if (!ParseInt(w[i], v)) return fail("parameter word " + w[i] + " is not a number");
        r.params.push_back(v);
      }
      // An object's parameter count takes the word that scenery uses for its rank.
      r.rankOrCount = int32_t(r.params.size());
      screen.records.push_back(r);
    } else {
      return fail("unknown line kind " + key);
    }
  }
  if (screen.number < 0) {
    lineNo = 0;
    return fail("no screen number");
  }
  return screen;
}

std::string FormatScreenSource(const ScreenSource& screen) {
  std::ostringstream out;
  out << "screen " << screen.number << "\n";
  if (screen.goal) out << "goal " << *screen.goal << "\n";
  if (screen.slotCount) out << "slots " << *screen.slotCount << "\n";
  for (const ScreenSourceRecord& r : screen.records) {
    if (!r.object) {
      out << "scenery " << r.id << " " << r.x << " " << r.y << " frame " << r.frameOrLayer << " rank "
          << r.rankOrCount << "\n";
    } else {
      const ElementTypeRow* row = FindElementType(r.id);
      // An unnamed type is written as its number, which TypeIdByName reads back.
      out << "object " << (row ? std::string(row->name) : std::to_string(r.id)) << " " << r.x << " "
          << r.y << " " << r.frameOrLayer;
      for (int32_t p : r.params) out << " " << p;
      out << "\n";
    }
  }
  return out.str();
}

// Counts one slot per scenery record and an object's span, or 1 if the span is not positive. The
// pool's size is added once if any pad is present, so two scenery records and a span-1 pad give 3
// plus GunkPoolSize. The sum is taken in 64 bits and clamped.
int32_t ScreenSlotsNeeded(const ScreenSource& screen) {
  int64_t slots = 0;
  bool pad = false;
  for (const ScreenSourceRecord& r : screen.records) {
    if (!r.object) {
      slots += 1;
      continue;
    }
    int32_t span = ElementSpan(r.id, r.params.data(), int32_t(r.params.size()));
    slots += span > 0 ? span : 1;
    if (r.id == kTypeGnkPad || r.id == kTypeGnkPadWa) pad = true;
  }
  if (pad) slots += GunkPoolSize;
  return slots > INT32_MAX ? INT32_MAX : int32_t(slots);
}

Bytes EncodeScreenBlock(const ScreenSource& screen) {
  Bytes out;
  PutLe32(out, uint32_t(screen.slotCount ? *screen.slotCount : ScreenSlotsNeeded(screen)));
  for (const ScreenSourceRecord& r : screen.records) {
    for (int32_t v : {r.word0, r.x, r.y, r.id, r.frameOrLayer, r.kind, r.rankOrCount})
      PutLe32(out, uint32_t(v));
    if (r.object)
      for (int32_t p : r.params) PutLe32(out, uint32_t(p));
  }
  // The end record is seven words with x set to the end marker and the rest zero.
  for (int32_t v : {0, kScreenEndMarker, 0, 0, 0, 0, 0}) PutLe32(out, uint32_t(v));
  return out;
}

std::optional<ScreenSource> DecodeScreenBlock(const Bytes& block, int32_t number, std::string* why) {
  // The word of the end record that the game stops at, when the block goes
  // on past it.
  size_t cutAt = 0;
  auto fail = [&](const std::string& msg) -> std::optional<ScreenSource> {
    if (why)
      *why = cutAt == 0 ? msg
                        : "the block goes on past its end record at word " + std::to_string(cutAt) +
                              ", but not in records: " + msg;
    return std::nullopt;
  };
  if (block.size() % 4 != 0) return fail("block length " + std::to_string(block.size()) + " is not whole words");
  size_t n = block.size() / 4;
  auto word = [&](size_t i) { return int32_t(GetLe32(&block[4 * i])); };
  // At least a slot count plus an end record's first two words, since only the end record's x is
  // looked at.
  if (n < 3) return fail("block shorter than a slot count and an end record");
  ScreenSource screen;
  screen.number = number;
  screen.slotCount = word(0);
  size_t pos = 1;
  for (;;) {
    if (pos + 1 >= n) return fail("block ends without an end record (word " + std::to_string(pos) + ")");
    // The game stops at the first record whose x is the end marker. Where
    // the block holds more than that end record, what follows is records
    // the game never reads: they are read on, the marker's own among them,
    // so that the validator names them and unpack keeps them.
    if (word(pos + 1) == kScreenEndMarker) {
      // The loop stops only when the marker's record is the last one in the block. With n of 8 and
      // pos at 1, seven words remain, so it ends; otherwise the marker's record is read like any
      // other.
      if (n - pos <= size_t(kScreenRecordWords)) break;
      if (cutAt == 0) cutAt = pos;
    }
    if (pos + 7 > n) return fail("record at word " + std::to_string(pos) + " passes the end of the block");
    ScreenSourceRecord r;
    r.word0 = word(pos);
    r.x = word(pos + 1);
    r.y = word(pos + 2);
    r.id = word(pos + 3);
    r.frameOrLayer = word(pos + 4);
    r.kind = word(pos + 5);
    r.rankOrCount = word(pos + 6);
    r.object = r.kind != 0;
    pos += 7;
    if (r.object) {
      // A negative count, or one reaching past n, fails before any word outside the block is read.
      if (r.rankOrCount < 0 || pos + size_t(r.rankOrCount) > n)
        return fail("record at word " + std::to_string(pos - 7) + ": parameter count " +
                    std::to_string(r.rankOrCount) + " runs past the block");
      for (int32_t i = 0; i < r.rankOrCount; ++i) r.params.push_back(word(pos + size_t(i)));
      pos += size_t(r.rankOrCount);
    }
    screen.records.push_back(std::move(r));
  }
  // The final end record is not stored; EncodeScreenBlock writes it again.
  return screen;
}

}  // namespace kdzdata
