// Registration of the element types of the main road of play: the heroine
// (PELA), the creature (GUNK), the walls (WALL, GUNKWALL), the clock (CLOCK),
// the goal counter (KILLER), the finish (FINISH) and the finish pad (FINPAD):
// their builders in ElementTypeTable and their attempt resets. Part of the
// program's start-up sequence, before the first screen is loaded; calling it
// again changes nothing.
#pragma once

void RegisterMainRoadElements();
