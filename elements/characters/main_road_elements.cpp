/*
 * Stores the builder and, for most types, the attempt reset of each main-road element type in the
 * two type tables.
 */
#include "elements/characters/main_road_elements.h"

#include "elements/characters/gunk.h"
#include "elements/characters/heroine.h"
#include "elements/fixtures/clock.h"
#include "elements/fixtures/finish.h"
#include "elements/fixtures/goal_counter.h"
#include "elements/fixtures/wall.h"
#include "game/element_reset_table.h"
#include "game/element_type_table.h"

void RegisterMainRoadElements() {
  SetElementBuilder(kTypePela, &BuildHeroine);
  SetElementReset(kTypePela, &ResetHeroine);
  SetElementBuilder(kTypeGunk, &BuildGunk);
  SetElementReset(kTypeGunk, &ResetGunk);
  // Walls and the finish keep what the last attempt left them.
  SetElementBuilder(kTypeWall, &BuildWall);
  SetElementBuilder(kTypeGunkWall, &BuildGunkWall);
  SetElementBuilder(kTypeFinish, &BuildFinish);
  SetElementBuilder(kTypeFinPad, &BuildFinPad);
  SetElementReset(kTypeFinPad, &ResetFinPad);
  SetElementBuilder(kTypeClock, &BuildClock);
  SetElementReset(kTypeClock, &ResetClockRecord);
  SetElementBuilder(kTypeKiller, &BuildKiller);
  SetElementReset(kTypeKiller, &ResetKiller);
}
