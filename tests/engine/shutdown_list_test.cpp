// The shutdown list: registration order and removal of destroyed objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/shutdown_list.h"
#include "engine/text_console.h"
#include "platform/machine.h"

namespace {

// Constructing one puts it at the head of ShutdownList and destroying it takes it off again; Name
// and Shutdown just hand back the constructor's arguments.
class NamedLink : public ShutdownLink {
 public:
  NamedLink(const char* name, int32_t result) : name_(name), result_(result) {}
  int32_t Shutdown() override { return result_; }
  const char* Name() override { return name_; }

 private:
  const char* name_;
  int32_t result_;
};

// Follows next from the head, so the names come out newest first.
std::vector<std::string> Walk() {
  std::vector<std::string> names;
  for (ShutdownLink* l = ShutdownList.head; l != nullptr; l = l->next) names.push_back(l->Name());
  return names;
}

// Holds only while no test link is alive: FatalLink, made during static initialisation, must then
// be the sole entry, with a count of 1.
TEST(ShutdownListTest, HoldsTheFatalLinkFromStaticInitialisation) {
  EXPECT_EQ(GetErrorNumber(), -1);
  ASSERT_EQ(ShutdownList.count, 1);
  ASSERT_NE(ShutdownList.head, nullptr);
  EXPECT_EQ(std::string(ShutdownList.head->Name()), "FatalLink");
  EXPECT_EQ(ShutdownList.head->Shutdown(), 0);
  EXPECT_EQ(ShutdownList.head->next, nullptr);
}

TEST(ShutdownListTest, WalksNewestFirst) {
  NamedLink a("first", 0);
  NamedLink b("second", 1);
  // Two locals plus FatalLink; each new link goes in front of the older ones.
  EXPECT_EQ(ShutdownList.count, 3);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"second", "first", "FatalLink"}));
}

TEST(ShutdownListTest, ADestroyedObjectLeavesTheList) {
  auto a = std::make_unique<NamedLink>("a", 0);
  auto b = std::make_unique<NamedLink>("b", 0);
  auto c = std::make_unique<NamedLink>("c", 0);
  b.reset();  // from the middle
  EXPECT_EQ(ShutdownList.count, 3);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"c", "a", "FatalLink"}));
  c.reset();  // the head
  EXPECT_EQ(Walk(), (std::vector<std::string>{"a", "FatalLink"}));
  a.reset();
  EXPECT_EQ(ShutdownList.count, 1);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"FatalLink"}));
}

TEST(ShutdownListTest, GetErrorNumberIsAlwaysMinusOne) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetErrorNumber(), -1);
}

}  // namespace

namespace {

TEST(ShutdownReportDeathTest, WritesTheReportAndEndsWith255) {
  // The threadsafe style runs the child by re-executing the test binary, so the block starts from
  // fresh statics; the empty pattern accepts any stderr output.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        pc::StartMachine({});
        Text::SetTextMode();
        ReportShutdown();
      },
      ::testing::ExitedWithCode(255), "");
}

}  // namespace
