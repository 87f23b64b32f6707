#include "art/sprite_routines.h"

#include <charconv>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kFullScreenId = 268;

struct RoutineStore {
  std::vector<SpriteRoutine> routines;
  int32_t fullScreen = -1;

  RoutineStore() {
    routines.reserve(kFrameRoutineCount);
    for (int32_t i = 0; i < kFrameRoutineCount; ++i) {
      const FrameRoutineName& n = FrameRoutineNames[i];
      routines.emplace_back(n.id, n.frame, n.width, n.height);
      if (n.id == kFullScreenId && n.frame == 0) fullScreen = i;
    }
    routines[fullScreen].BuildOpaque();
  }
};

int32_t ownRoutinesAlive = 0;

// A routine made for one frame whose pixels fit no shared routine; the frame
// owns it. Counted while it lives.
class OwnSpriteRoutine final : public SpriteRoutine {
 public:
  OwnSpriteRoutine(int32_t id, int32_t frame, int32_t width, int32_t height)
      : SpriteRoutine(id, frame, width, height) {
    ++ownRoutinesAlive;
  }
  ~OwnSpriteRoutine() override { --ownRoutinesAlive; }
  OwnSpriteRoutine(const OwnSpriteRoutine&) = delete;
  OwnSpriteRoutine& operator=(const OwnSpriteRoutine&) = delete;
};

RoutineStore& Store() {
  static RoutineStore store;
  return store;
}

int32_t FindRoutineIndex(int32_t id, int32_t frame) {
  // Routines are numbered in order of (id, frame) of their names.
  int32_t low = 0;
  int32_t high = kFrameRoutineCount;
  while (low < high) {
    const int32_t mid = (low + high) / 2;
    const FrameRoutineName& n = FrameRoutineNames[mid];
    if (n.id < id || (n.id == id && n.frame < frame)) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low < kFrameRoutineCount && FrameRoutineNames[low].id == id && FrameRoutineNames[low].frame == frame) {
    return low;
  }
  return -1;
}

bool ParseNumber(std::string_view text, int32_t* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && *value >= 0;
}

}  // namespace

SpriteRoutine& SpriteRoutineAt(int32_t index) { return Store().routines.at(static_cast<size_t>(index)); }

SpriteRoutine* FindSpriteRoutine(int32_t id, int32_t frame) {
  const int32_t index = FindRoutineIndex(id, frame);
  return index < 0 ? nullptr : &Store().routines[static_cast<size_t>(index)];
}

SpriteRoutine* FindSpriteRoutine(std::string_view name) {
  constexpr std::string_view kPrefix = "SpriteA";
  if (name.substr(0, kPrefix.size()) != kPrefix) return nullptr;
  name.remove_prefix(kPrefix.size());
  const size_t f = name.find('F');
  if (f == std::string_view::npos) return nullptr;
  int32_t id = 0;
  int32_t frame = 0;
  if (!ParseNumber(name.substr(0, f), &id) || !ParseNumber(name.substr(f + 1), &frame)) return nullptr;
  SpriteRoutine* routine = FindSpriteRoutine(id, frame);
  // Leading zeros would name the same routine twice.
  if (routine != nullptr && routine->Name().size() != kPrefix.size() + name.size()) return nullptr;
  return routine;
}

const SpriteRoutine& FullScreenRoutine() {
  RoutineStore& store = Store();
  return store.routines[static_cast<size_t>(store.fullScreen)];
}

const SpriteRoutine* PrepareFrameRoutine(int32_t id, int32_t frame, Frame& target) {
  const int32_t row = AnimationFrameRow(id, frame);
  if (row < 0) return nullptr;
  SpriteRoutine& shared = Store().routines[static_cast<size_t>(AnimationFrameTable[row].routine)];
  if (target.routine != nullptr) {
    if (target.routine == &shared && shared.Built()) return &shared;
    if (target.routine == target.ownRoutine) return static_cast<const SpriteRoutine*>(target.ownRoutine);
  }
  if (target.pixels != nullptr) {
    if (!shared.Built()) {
      // The first frame of the routine to be loaded gives it its runs.
      shared.Build(target.pixels);
      return &shared;
    }
    if (shared.Matches(target.pixels)) return &shared;
  }
  // The frame's own routine, made from its pixels and freed with it: kept
  // anywhere else, every layout ever loaded would stay for the whole run.
  const AnimationDefinition& definition = AnimationTable[id];
  auto* own = new OwnSpriteRoutine(id, frame, definition.width, definition.height);
  own->Build(target.pixels);
  delete target.ownRoutine;
  target.ownRoutine = own;
  return own;
}

int32_t OwnFrameRoutineCount() { return ownRoutinesAlive; }
