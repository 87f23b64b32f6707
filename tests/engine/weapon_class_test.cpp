// Weapons and pool lists.
#include <gtest/gtest.h>

#include "engine/weapon_class.h"

namespace {

// Each entry is allocated with new and appended in order, and every test that fills a list ends
// with ClearPoolList.
void Fill(PoolList& list, std::initializer_list<std::pair<int32_t, uint8_t>> entries) {
  for (const auto& [actor, ready] : entries) list.Append(new PoolEntry{actor, ready});
}

TEST(WeaponClassTest, NewWeaponHasItsStartingValues) {
  WeaponClass weapon;
  EXPECT_EQ(weapon.GetCount(), 0);
  EXPECT_EQ(weapon.triggerLatch, 0);
  EXPECT_EQ(weapon.singleShot, 1);
  EXPECT_EQ(weapon.hitsPerShot, 1);
  EXPECT_EQ(weapon.poolList.count, 0);
  // An empty pool has no ready actor, which is reported as -1.
  EXPECT_EQ(weapon.FirstReadyActor(), -1);
}

TEST(WeaponClassTest, FirstReadyActorSkipsTakenShots) {
  WeaponClass weapon;
  Fill(weapon.poolList, {{10, 1}, {11, 1}, {12, 1}, {13, 1}});
  for (int32_t a : {10, 11, 12}) weapon.SetActorReady(a, 0);
  // The search returns the actor of the first entry whose ready flag is non-zero, taken in list
  // order.
  EXPECT_EQ(weapon.FirstReadyActor(), 13);
  weapon.SetActorReady(13, 0);
  EXPECT_EQ(weapon.FirstReadyActor(), -1);
  weapon.SetActorReady(11, 1);
  EXPECT_EQ(weapon.FirstReadyActor(), 11);
  ClearPoolList(&weapon.poolList);
}

TEST(WeaponClassTest, SetActorReadyChangesOnlyTheFirstMatchingEntry) {
  WeaponClass weapon;
  Fill(weapon.poolList, {{5, 0}, {7, 0}, {7, 0}});
  weapon.SetActorReady(7, 1);
  // Only the first matching entry, at index 1, is changed; the duplicate at index 2 keeps its old
  // flag.
  EXPECT_EQ(weapon.poolList[1]->ready, 1);
  EXPECT_EQ(weapon.poolList[2]->ready, 0);
  weapon.SetActorReady(99, 1);  // in no entry: nothing
  EXPECT_EQ(weapon.poolList[0]->ready, 0);
  ClearPoolList(&weapon.poolList);
}

TEST(WeaponClassTest, PoolSearchesPassEmptyCellsBy) {
  PoolList list;
  Fill(list, {{20, 0}, {21, 1}});  // a block of 10 cells, 8 of them empty
  // The entry is freed and its cell is set to null, so every search that follows must step over an
  // empty cell.
  delete list[0];
  list[0] = nullptr;
  EXPECT_EQ(FirstReadyPoolActor(&list), 21);
  SetPoolActorReady(&list, 21, 0);
  EXPECT_EQ(FirstReadyPoolActor(&list), -1);
  SetPoolActorReady(&list, -1, 1);  // an empty cell is no entry with actor -1
  EXPECT_EQ(FirstReadyPoolActor(&list), -1);
  // A null list gives -1 rather than a search.
  EXPECT_EQ(FirstReadyPoolActor(nullptr), -1);
  ClearPoolList(&list);
  // ClearPoolList also resets the count to zero.
  EXPECT_EQ(list.count, 0);
}

TEST(WeaponClassTest, SlotTableAndSelection) {
  const int32_t poolSizes[4] = {30, 15, 5, 5};
  const int32_t statusX[4] = {158, 206, 254, 302};
  int32_t total = 0;
  for (int32_t s = 0; s < 4; ++s) {
    EXPECT_EQ(WeaponSlotTable[s][SlotPoolSize], poolSizes[s]);
    // The status-bar x values match the counter positions used in the status bar tests, 48 pixels
    // apart.
    EXPECT_EQ(WeaponSlotTable[s][SlotStatusBarX], statusX[s]);
    total += WeaponSlotTable[s][SlotPoolSize];
  }
  // The pool sizes add up to 55.
  EXPECT_EQ(1 + total, 56);
  SelectWeapon(2);
  EXPECT_EQ(GetSelectedWeapon(), 2);
  SelectWeapon(0);
  EXPECT_EQ(GetSelectedWeapon(), 0);
}

TEST(WeaponClassTest, WeaponOfSlotRefusesSlotsOutsideTheFour) {
  WeaponClass* saved = EngineWeapons;
  EngineWeapons = nullptr;
  // With no weapon array set, even slot 0 gives null.
  EXPECT_EQ(WeaponOfSlot(0), nullptr);
  WeaponClass weapons[4];
  EngineWeapons = weapons;
  EXPECT_EQ(WeaponOfSlot(3), &weapons[3]);
  EXPECT_EQ(WeaponOfSlot(4), nullptr);
  EXPECT_EQ(WeaponOfSlot(-1), nullptr);
  // The global is put back so that later tests see the weapon array it held before.
  EngineWeapons = saved;
}

}  // namespace
