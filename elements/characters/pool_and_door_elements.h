// Registration of the creature pool and the element types that move
// creatures between places: the creature pads (GNKPAD, GNKPADWA), the drip
// (GUNKDRIP) and the trap doors (TD_PELA, TD_GUNK): their builders in
// ElementTypeTable, their attempt resets and record checks, and the creature
// pool's hooks. Part of the program's start-up sequence, before the first
// screen is loaded; calling it again changes nothing.
#pragma once

void RegisterPoolAndDoorElements();
