// Registration of every element type the game builds: their builders in
// ElementTypeTable, their attempt resets and the creature pool's hooks. Part
// of the program's start-up sequence, before the first screen is loaded;
// calling it again changes nothing. Each group of elements registers itself
// in its own module; this is the one place that reaches them all.
#pragma once

void RegisterAllElements();
