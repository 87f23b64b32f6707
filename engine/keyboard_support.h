// Scan codes to character values for menus, prompts and the name editor,
// and the two waits for a key.
#pragma once
#include <cstdint>

class KeyBoardSupport {
 public:
  KeyBoardSupport();
  virtual ~KeyBoardSupport();

  // Character value of a scan code: -1 below 1, the table entry for 1..127,
  // the entry of code - 128 for 128..255 (a release reads like its press).
  // Codes above 255 have no character either.
  int32_t ToAscii(int32_t code) const;
  // Waits for a key and returns its value; Left and Right return while still
  // held. Falls back to the DOS key read while the keyboard hook is off.
  int32_t GetKey();
  // The same, but every key is waited for until it is released.
  int32_t GetKeyReleased();

 private:
  int32_t Wait(bool releaseArrows);
  int32_t table_[129];
};

extern KeyBoardSupport* EngineKeyBoardSupport;
