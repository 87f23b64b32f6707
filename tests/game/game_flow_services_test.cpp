// The game flow's services as the engine's built-ins reach them: a timer
// switch sent in a real screen switches the fixture four slots after its
// sender.
#include <gtest/gtest.h>

#include <memory>

#include "elements/characters/element_builder.h"
#include "elements/fixtures/force_field.h"
#include "engine/animation.h"
#include "engine/emessage.h"
#include "engine/multi_actor.h"
#include "engine/pud_archive.h"
#include "engine/single_actor.h"
#include "game/element_type_table.h"
#include "game/game_flow_services.h"
#include "game/screen_archive.h"
#include "game/screen_loader.h"
#include "tests/fixtures/image_archive_builder.h"
#include "tests/fixtures/screen_archive_builder.h"
#include "tests/game/loader_test_support.h"

namespace {

// Screen number under which the archive stores this test's screen; it is also the number passed
// when the scene is made and its actors are reset.
constexpr int32_t kScreen = 25;

TEST(GameFlowServicesTest, TimerSwitchesWorkTheFieldFourSlotsAfterTheirSender) {
  GameFlowServices services;
  auto world = std::make_unique<loader_test::ScopedMainRoadWorld>(&services);
  ImageArchiveBuilder images = ImageArchiveBuilder::FromAnimationTable();
  ImageArchiveFile = images.OpenStream();
  ScreenBuilder screen;
  // The objects take slots in the order they are added, so actor 0 is the clock and actor 4 is the
  // force field.
  screen.Object(kTypeClock, 150, 2, 6, {90, 0})   // 0 .. 3
      .Object(kTypeFfVert, 200, 120, 4, {2});    // 4, 5
  ScreenDataFile = ScreenArchiveBuilder().Screen(kScreen, screen).OpenStream();
  MultiActor* scene = MakeScreenScene(kScreen);
  ResetScreenActors(scene, kScreen);
  SingleActor* timer = scene->GetActor(0);
  SingleActor* field = scene->GetActor(4);
  ASSERT_EQ(field->GetState(), kStateOn);

  // With these values, the first release leaves the field on and only the second turns it off.
  timer->VarB = 2;
  timer->VarD = 22;
  DispatchMessage(5, 0, MsgTimerSwitchRelease);
  EXPECT_EQ(field->GetState(), kStateOn);
  DispatchMessage(5, 0, MsgTimerSwitchRelease);
  EXPECT_EQ(field->GetState(), kStateOff);
  // Once VarD is changed, a plain timer switch turns the field back on and leaves it visible.
  timer->VarD = 23;
  DispatchMessage(5, 0, MsgTimerSwitch);
  EXPECT_EQ(field->GetState(), kStateOn);
  EXPECT_EQ(field->hidden, 0);
  // The clock of this screen has no stopped state: it runs on.
  EXPECT_EQ(timer->GetState(), 0);
  // Actor 1, one of the clock's slots, must not be frozen by the switching.
  EXPECT_EQ(scene->GetActor(1)->frozen, 0);

  // The scene is deleted and CurrentMultiActor is cleared before the animation cache is emptied
  // and the streams are closed. The world's destructor, run when `world` leaves scope, then puts
  // the builders and resets back.
  delete scene;
  CurrentMultiActor = nullptr;
  ClearAnimationCache();
  std::fclose(ScreenDataFile);
  ScreenDataFile = nullptr;
  std::fclose(ImageArchiveFile);
  ImageArchiveFile = nullptr;
}

}  // namespace
