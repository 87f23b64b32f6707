/*
 * Gives the data tools the game's own compiled tables. AnimationShape builds one shape per
 * animation id from AnimationTable on its first call, including each frame's routine index. The
 * routine helpers read FrameRoutineNames. The size tables copy SongSizes and EffectSizes into
 * vectors. PrepareElementTypes readies the element types before any check uses them.
 */
#include "tools/game_tables.h"

#include <mutex>

#include "art/animation_table.h"
#include "engine/sound_device.h"
#include "engine/wave_file_support.h"
#include "elements/characters/all_elements.h"
#include "game/element_type_table.h"

namespace kdzdata {

const AnimShape& AnimationShape(int id) {
  static std::vector<AnimShape> shapes;
  static std::once_flag once;
  // call_once fills the table exactly once, even when the first calls come at the same time; every
  // later call reuses it.
  std::call_once(once, [] {
    shapes.resize(kAnimationIds);
    for (int i = 0; i < kAnimationIds; ++i) {
      const AnimationDefinition& d = AnimationTable[i];
      AnimShape& s = shapes[i];
      s.id = i;
      s.frames = d.frameCount;
      s.width = d.width;
      s.height = d.height;
      for (int k = 0; k < d.frameCount; ++k) s.routine.push_back(d.frames[k].routine);
    }
  });
  // at() throws std::out_of_range for an id outside 0..kAnimationIds-1; a negative id becomes a
  // huge size_t and fails the same way.
  return shapes.at(size_t(id));
}

std::string RoutineName(int index) {
  const FrameRoutineName& r = FrameRoutineNames[index];
  return "SpriteA" + std::to_string(r.id) + "F" + std::to_string(r.frame);
}

void RoutineOwner(int index, int& id, int& frame) {
  id = FrameRoutineNames[index].id;
  frame = FrameRoutineNames[index].frame;
}

int RoutineCount() { return kFrameRoutineCount; }

std::vector<int32_t> SongSizeTable() { return std::vector<int32_t>(SongSizes, SongSizes + kSongCount); }
std::vector<int32_t> EffectSizeTable() {
  return std::vector<int32_t>(EffectSizes, EffectSizes + kEffectCount);
}

void PrepareElementTypes() {
  InitHeroineSlotCount();
  // The elements' own record checks, which the validator applies as the loader does.
  RegisterAllElements();
}

}  // namespace kdzdata
