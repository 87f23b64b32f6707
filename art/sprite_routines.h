// The frame routines of the animation table, one object per routine name.
//
// A routine's run list is made from the pixels of the first frame that it
// draws, when that frame is loaded from the picture archive. Every later
// frame that the table gives the same routine is checked against it when
// its id is loaded: a frame whose non-zero pixels lie elsewhere (art that
// does not keep to the table's sharing) is given a routine of its own made
// from its own pixels, so a frame is never drawn with another frame's runs.
#pragma once
#include <cstdint>
#include <string_view>

#include "art/animation_table.h"
#include "art/sprite_routine.h"

// Routine `index` (0 to 1,209, the order of FrameRoutineNames).
SpriteRoutine& SpriteRoutineAt(int32_t index);

// The routine named SpriteA<id>F<frame>, or null when no routine has that name.
SpriteRoutine* FindSpriteRoutine(int32_t id, int32_t frame);
SpriteRoutine* FindSpriteRoutine(std::string_view name);

// SpriteA268F0, the copy of a whole 320x180 block.
const SpriteRoutine& FullScreenRoutine();

// The routine that draws frame `frame` of `id`, held in `target`: the
// table's routine, given its run list by the frame's pixels if it has none
// yet, or else a routine made from the frame's own pixels (also when the
// frame has no pixels: that routine draws nothing), which the frame owns
// (Frame::ownRoutine) and which goes when the frame is freed. A frame that
// already holds the table's routine or its own (the frames of an id being
// shared) keeps it without a new check. Null for a frame that the table
// does not have.
const SpriteRoutine* PrepareFrameRoutine(int32_t id, int32_t frame, Frame& target);

// Number of routines alive that were made for frames that did not fit their
// table's routine.
int32_t OwnFrameRoutineCount();
