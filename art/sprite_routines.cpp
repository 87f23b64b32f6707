#include "art/sprite_routines.h"

#include <charconv>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kFullScreenId = 268;

struct RoutineStore {
  std::vector<SpriteRoutine> routines;
  // Per frame row of the table, the routines made for that frame's own
  // pixels. Kept for the whole run: frames of an earlier scene may still
  // point at them.
  std::vector<std::vector<std::unique_ptr<SpriteRoutine>>> own;
  int32_t fullScreen = -1;

  RoutineStore() : own(kAnimationFrameCount) {
    routines.reserve(kFrameRoutineCount);
    for (int32_t i = 0; i < kFrameRoutineCount; ++i) {
      const FrameRoutineName& n = FrameRoutineNames[i];
      routines.emplace_back(n.id, n.frame, n.width, n.height);
      if (n.id == kFullScreenId && n.frame == 0) fullScreen = i;
    }
    routines[fullScreen].BuildOpaque();
  }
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

const SpriteRoutine* PrepareFrameRoutine(int32_t id, int32_t frame, const uint8_t* pixels,
                                         const FrameRoutine* current) {
  const int32_t row = AnimationFrameRow(id, frame);
  if (row < 0) return nullptr;
  RoutineStore& store = Store();
  SpriteRoutine& shared = store.routines[static_cast<size_t>(AnimationFrameTable[row].routine)];
  auto& own = store.own[static_cast<size_t>(row)];
  if (current != nullptr) {
    if (current == &shared && shared.Built()) return &shared;
    for (const auto& routine : own) {
      if (current == routine.get()) return routine.get();
    }
  }
  if (pixels != nullptr) {
    if (!shared.Built()) {
      // The first frame of the routine to be loaded gives it its runs.
      shared.Build(pixels);
      return &shared;
    }
    if (shared.Matches(pixels)) return &shared;
  }
  // The frame's own routine: reuse one made earlier from the same layout.
  for (const auto& routine : own) {
    if (pixels == nullptr ? routine->Runs().empty() : routine->Matches(pixels)) return routine.get();
  }
  const AnimationDefinition& definition = AnimationTable[id];
  own.push_back(std::make_unique<SpriteRoutine>(id, frame, definition.width, definition.height));
  own.back()->Build(pixels);
  return own.back().get();
}

int32_t OwnFrameRoutineCount() {
  int32_t count = 0;
  for (const auto& own : Store().own) count += static_cast<int32_t>(own.size());
  return count;
}
