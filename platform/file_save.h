// Whole files saved so that a full disk, a crash or a power cut never leaves
// one empty, short or torn: the new contents go to a new file beside the old
// one ("<name>.part"), are flushed to the disk and renamed over it, and the
// folder is flushed after the rename. Whatever step fails, the old file is
// left as it was (or there is still none) and the file beside it is removed.
//
// Only regular files are replaced, and nothing is written through a link
// but the one of the file's own name: the file beside is always made anew.
// Saves in one folder take turns (SaveLock), so two programs saving there
// never undo each other's files.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace pc {

enum class SaveResult {
  Saved,
  NotOpened,   // the file is write-protected or not a regular file, or no file can be made beside it
  NotWritten,  // the contents could not be written or flushed (a full disk)
  NotPlaced,   // the new file could not take the name (for a creation: it is taken)
  NotLocked,   // another program kept the folder's saves to itself for too long
};

enum class SaveMode {
  Replace,  // over the file of that name, if there is one
  Create,   // only where no file (not even a broken link) has the name
};

// A link is followed: the file it names gets the new contents, with that
// file's permissions, in its own folder. A file that could not be written
// in place (write-protected, a broken link) is not replaced either.
SaveResult SaveWholeFile(const std::string& path, const void* data, size_t size, SaveMode mode = SaveMode::Replace);

// Keeps the saves of other programs out of the folder that holds `path`
// (through a link: the folder of the file it leads to) while it lives, so
// that a file read under it and saved anew under it holds every change
// another program saved before. It waits some seconds for another holder.
// The saves of this program go on under it; locks of one folder nest.
class SaveLock {
 public:
  explicit SaveLock(const std::string& path);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // False when another program held the folder past the wait.
  bool Held() const { return held_; }

 private:
  bool held_ = false;
  bool counted_ = false;  // among the folders this program holds
  dev_t device_ = 0;      // that folder
  ino_t node_ = 0;
};

// The host calls a save makes, in one table so that tests can fail any step.
struct SaveCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  // rename(2); with `create`, one that fails where the name is taken
  int (*rename)(const char* from, const char* to, bool create);
  int (*lock)(int fd, int operation);  // flock(2)
  void (*pause)();                     // between two tries to lock: a hundredth of a second
};
const SaveCalls& HostSaveCalls();
// The calls every save makes from now on; nullptr for the host's own.
void UseSaveCalls(const SaveCalls* calls);

}  // namespace pc
