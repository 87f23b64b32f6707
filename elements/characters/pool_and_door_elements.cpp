/*
 * Attaches the creature pool's build and none hooks. For each of the five pad, drip and trap-door
 * types, it registers a builder, an attempt reset and a record check. Every one of these types
 * therefore has its parameter words checked and is set back between attempts.
 */
#include "elements/characters/pool_and_door_elements.h"

#include "elements/characters/gunk_drip.h"
#include "elements/characters/gunk_pool.h"
#include "elements/characters/trap_doors.h"
#include "game/element_record_checks.h"
#include "game/element_reset_table.h"
#include "game/element_type_table.h"

void RegisterPoolAndDoorElements() {
  // The creature pool is set up through its own hook fields, not through the type tables.
  CreaturePool.build = &BuildGunkPool;
  CreaturePool.none = &NoGunkPool;
  SetElementBuilder(kTypeGnkPad, &BuildGnkPad);
  SetElementReset(kTypeGnkPad, &ResetGnkPad);
  SetElementRecordCheck(kTypeGnkPad, &CheckGnkPadRecord);
  SetElementBuilder(kTypeGnkPadWa, &BuildGnkPadWa);
  SetElementReset(kTypeGnkPadWa, &ResetGnkPadWa);
  SetElementRecordCheck(kTypeGnkPadWa, &CheckGnkPadWaRecord);
  SetElementBuilder(kTypeGunkDrip, &BuildGunkDrip);
  SetElementReset(kTypeGunkDrip, &ResetGunkDrip);
  SetElementRecordCheck(kTypeGunkDrip, &CheckGunkDripRecord);
  SetElementBuilder(kTypeTdPela, &BuildTdPela);
  SetElementReset(kTypeTdPela, &ResetTdPela);
  SetElementRecordCheck(kTypeTdPela, &CheckTdPelaRecord);
  SetElementBuilder(kTypeTdGunk, &BuildTdGunk);
  SetElementReset(kTypeTdGunk, &ResetTdGunk);
  SetElementRecordCheck(kTypeTdGunk, &CheckTdGunkRecord);
}
