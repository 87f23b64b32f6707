// Frame events of the elements' animations: the messages an animation sends
// as it leaves a frame, to its own object or to another one of the same
// element (a pad's timer, a field's emitter), written as small tables beside
// each element's states.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/emessage.h"

class Animation;

// The frame an event names for its animation's last frame.
constexpr int32_t kLastFrame = -1;

struct FrameEvent {
  int32_t frame;     // the frame it leaves, or kLastFrame
  MessageCode code;  // 0 ends a table
};

// The messages the tables use most.
namespace frame_event {
constexpr MessageCode Sound(int32_t n) { return Compound(MsgPlaySound, n); }
constexpr MessageCode To(int32_t s) { return Compound(MsgSetState, s); }
constexpr MessageCode Up(int32_t n) { return Compound(MsgMoveUp, n); }
constexpr MessageCode Down(int32_t n) { return Compound(MsgMoveDown, n); }
constexpr MessageCode Right(int32_t n) { return Compound(MsgMoveRight, n); }
constexpr MessageCode Left(int32_t n) { return Compound(MsgMoveLeft, n); }
}  // namespace frame_event

// Adds one event, sent to `slot` by `slot`; an event on a frame the animation
// does not have (or no animation) is left out.
void AddFrameEvent(Animation* animation, int32_t slot, FrameEvent event);

// Adds one event sent to `target` by `sender` (another object of the
// element, such as a companion in a following slot).
void AddFrameEventTo(Animation* animation, int32_t target, int32_t sender, FrameEvent event);

// Adds a table's events in order, up to the first of code 0.
void AddFrameEvents(Animation* animation, int32_t slot, const FrameEvent* events, size_t count);

template <size_t N>
void AddFrameEvents(Animation* animation, int32_t slot, const FrameEvent (&events)[N]) {
  AddFrameEvents(animation, slot, events, N);
}
