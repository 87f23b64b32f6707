// Frame-event tables attached to an animation: the last frame named by its
// marker, events kept in table order, a table ended by its first empty event,
// events on frames the animation does not have left out.
#include "elements/characters/frame_events.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/animation.h"

namespace {

using namespace frame_event;

// (frame, code) of every event the animation holds, frame by frame.
std::vector<std::pair<int32_t, MessageCode>> Events(const Animation& a, int32_t slot) {
  std::vector<std::pair<int32_t, MessageCode>> out;
  for (int32_t f = 0; f < a.eventLists.count; ++f) {
    const FrameMessageHack* list = a.eventLists[f];
    if (list == nullptr) continue;
    for (int32_t k = 0; k < list->count; ++k) {
      const FrameMessage* m = list->events[k];
      EXPECT_EQ(m->target, slot);
      EXPECT_EQ(m->sender, slot);
      out.emplace_back(f, m->code);
    }
  }
  return out;
}

TEST(FrameEventsTest, ATableLandsOnItsFramesInOrderUpToItsEnd) {
  Animation a;
  a.frameCount = 5;
  const FrameEvent table[] = {{0, Sound(36)}, {kLastFrame, To(17)}, {kLastFrame, Up(12)},
                              {9, Down(1)},   {kLastFrame, 0},      {2, Right(4)}};
  AddFrameEvents(&a, 7, table);
  const std::vector<std::pair<int32_t, MessageCode>> want = {
      {0, Compound(MsgPlaySound, 36)}, {4, Compound(MsgSetState, 17)}, {4, Compound(MsgMoveUp, 12)}};
  EXPECT_EQ(Events(a, 7), want);
}

TEST(FrameEventsTest, OneEventOnTheLastFrameOfASingleFrameAnimation) {
  Animation a;
  a.frameCount = 1;
  AddFrameEvent(&a, 3, {kLastFrame, Left(2)});
  AddFrameEvent(&a, 3, {-2, Left(5)});
  AddFrameEvent(nullptr, 3, {kLastFrame, Left(2)});
  const std::vector<std::pair<int32_t, MessageCode>> want = {{0, Compound(MsgMoveLeft, 2)}};
  EXPECT_EQ(Events(a, 3), want);
}

TEST(FrameEventsTest, AnEventForAnotherObjectNamesItsTargetAndSender) {
  Animation a;
  a.frameCount = 3;
  AddFrameEventTo(&a, 8, 7, {1, To(19)});
  AddFrameEventTo(&a, 8, 7, {5, To(0)});  // no such frame
  ASSERT_NE(a.eventLists[1], nullptr);
  ASSERT_EQ(a.eventLists[1]->count, 1);
  const FrameMessage* m = a.eventLists[1]->events[0];
  EXPECT_EQ(m->target, 8);
  EXPECT_EQ(m->sender, 7);
  EXPECT_EQ(m->code, Compound(MsgSetState, 19));
  EXPECT_TRUE(a.eventLists.count <= 2 || a.eventLists[2] == nullptr);
}

TEST(FrameEventsTest, AnAnimationWithoutFramesTakesNone) {
  Animation a;
  AddFrameEvent(&a, 3, {kLastFrame, To(1)});
  EXPECT_TRUE(Events(a, 3).empty());
}

}  // namespace
