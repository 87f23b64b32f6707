// Two programs saving in one folder take turns: an advisory lock (flock) of
// the folder that holds the file, so that nothing is left beside it.
#pragma once
#include <sys/types.h>

#include <string>

namespace pc {

// Keeps the saves of other programs out of the folder that holds `path`
// (through a link: the folder of the file it leads to) while it lives, so
// that a file read under it and saved anew under it holds every change
// another program saved before. Hold it only for the file work itself,
// never while the program waits for its user: the other program's saves
// wait meanwhile.
//
// It waits about ten seconds for another holder. A program whose wait ran
// out waits only half a second for its next locks, until it has one again:
// a folder kept by a program that hangs costs a start-up one wait, not one
// per file. The saves of this program go on under it; locks of one folder
// nest.
class SaveLock {
 public:
  explicit SaveLock(const std::string& path);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Saves may go on: the lock is this program's, or the folder has no lock
  // to be had (it cannot be opened, or its file system has no locks). False
  // when another program kept it past the wait.
  bool Held() const { return held_; }
  // The lock is this program's: no save of another program that takes it
  // is under way in the folder, so what such saves left there is left over.
  bool Exclusive() const { return counted_; }

 private:
  bool held_ = false;
  bool counted_ = false;  // among the folders this program holds
  dev_t device_ = 0;      // that folder
  ino_t node_ = 0;
};

}  // namespace pc
