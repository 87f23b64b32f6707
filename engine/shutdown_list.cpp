/*
 * Keeps a global list of objects to shut down. Each ShutdownLink adds itself at the head when
 * constructed and unlinks itself when destroyed. ReportShutdown walks the list from the head,
 * calls each object's Shutdown, prints PASS or FAIL, and then exits with 255.
 */
#include "engine/shutdown_list.h"

#include <cstdlib>

#include "engine/text_console.h"

ShutdownListHead ShutdownList;

ShutdownLink::ShutdownLink() : next(ShutdownList.head) {
  ShutdownList.head = this;
  ++ShutdownList.count;
}

ShutdownLink::~ShutdownLink() {
  // Out of the list, so that a walk never reaches a destroyed object.
  for (ShutdownLink** link = &ShutdownList.head; *link != nullptr; link = &(*link)->next) {
    if (*link == this) {
      *link = next;
      --ShutdownList.count;
      break;
    }
  }
  next = nullptr;
}

int32_t FatalLink::Shutdown() { return 0; }

const char* FatalLink::Name() { return "FatalLink"; }

// The one registered object, built during static initialisation.
FatalLink EngineFatalLink;

int32_t GetErrorNumber() { return -1; }

void ReportShutdown() {
  Text::PutString("  Process               Shutdown status ", 0x1F, 0, 4);
  // The frame height is the object count plus two border rows. The names start on row 6, just
  // inside the frame.
  Text::DrawFrame(0, 5, 40, ShutdownList.count + 2, 0x0F, false);
  int32_t row = 6;
  for (ShutdownLink* link = ShutdownList.head; link != nullptr; link = link->next) {
    Text::PutString(link->Name(), 0x0F, 2, uint8_t(row));
    Text::PutString(link->Shutdown() == 0 ? " PASS" : "*FAIL", 0x0F, 33, uint8_t(row));
    ++row;
  }
  Text::SetCursor(0, uint8_t(ShutdownList.count + 7));
  std::exit(255);
}
