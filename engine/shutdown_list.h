// Objects that take part in an orderly shut-down, newest first.
#pragma once
#include <cstdint>

class ShutdownLink {
 public:
  ShutdownLink();
  // Takes the object out of the list.
  virtual ~ShutdownLink();
  ShutdownLink(const ShutdownLink&) = delete;
  ShutdownLink& operator=(const ShutdownLink&) = delete;

  // 0 passed, anything else failed.
  virtual int32_t Shutdown() = 0;
  virtual const char* Name() = 0;

  ShutdownLink* next;
};

class FatalLink : public ShutdownLink {
 public:
  int32_t Shutdown() override;
  const char* Name() override;
};

struct ShutdownListHead {
  ShutdownLink* head = nullptr;
  int32_t count = 0;
};
extern ShutdownListHead ShutdownList;

// Writes the shut-down report on the text screen and ends the program with
// exit code 255.
[[noreturn]] void ReportShutdown();
// Always -1: no error number.
int32_t GetErrorNumber();
