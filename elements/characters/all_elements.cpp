/*
 * Calls the six element groups' register routines in one fixed order, main road first and creature
 * fixtures last, so a single start-up call reaches them all.
 */
#include "elements/characters/all_elements.h"

#include "elements/characters/main_road_elements.h"
#include "elements/characters/pool_and_door_elements.h"
#include "elements/fixtures/creature_fixture_elements.h"
#include "elements/fixtures/force_field_elements.h"
#include "elements/fixtures/transport_elements.h"
#include "elements/fixtures/lift_energy_step_elements.h"

void RegisterAllElements() {
  RegisterMainRoadElements();
  RegisterForceFieldElements();
  RegisterPoolAndDoorElements();
  RegisterTransportElements();
  RegisterLiftEnergyStepElements();
  RegisterCreatureFixtureElements();
}
