// The game's own tables, as the data tools see them: the animation table's
// frame counts, sizes and routine sharing, the song and effect sizes, the
// element types. Read from the game's code so that the data set and the
// program that reads it cannot drift apart.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kdzdata {

inline constexpr int kAnimationIds = 338;

struct AnimShape {
  int id = 0;
  int frames = 0;
  int width = 0;
  int height = 0;
  std::vector<int> routine;  // per frame: index of its frame routine
};

// Shape of animation `id` (0..337).
const AnimShape& AnimationShape(int id);
// Name of routine `index` ("SpriteA23F9").
std::string RoutineName(int index);
// The routine `index` belongs to this (id, frame) first use.
void RoutineOwner(int index, int& id, int& frame);
int RoutineCount();

std::vector<int32_t> SongSizeTable();    // 165
std::vector<int32_t> EffectSizeTable();  // 53

// Makes the element type table complete (the heroine's extra slots) and
// registers the elements, whose record checks the validator applies.
void PrepareElementTypes();

}  // namespace kdzdata
