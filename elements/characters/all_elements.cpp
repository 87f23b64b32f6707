#include "elements/characters/all_elements.h"

#include "elements/characters/main_road_elements.h"
#include "elements/fixtures/transport_elements.h"

void RegisterAllElements() {
  RegisterMainRoadElements();
  RegisterTransportElements();
}
