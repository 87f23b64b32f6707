// Whole files saved so that a full disk, a crash or a power cut never leaves
// one empty, short or torn: the new contents go to a new file beside the old
// one ("<name>.part"), are flushed to the disk and renamed over it, and the
// folder is flushed after the rename. Whatever step fails, the old file is
// left as it was (or there is still none) and the file beside it is removed.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace pc {

enum class SaveResult {
  Saved,
  NotOpened,   // the file is write-protected, or no file can be made beside it
  NotWritten,  // the contents could not be written or flushed (a full disk)
  NotPlaced,   // the new file could not take the name (for a creation: it is taken)
};

enum class SaveMode {
  Replace,  // over the file of that name, if there is one
  Create,   // only where no file (not even a broken link) has the name
};

// A link is followed: the file it names gets the new contents, with that
// file's permissions. A file that could not be written in place (write-
// protected, or a broken link) is not replaced either.
SaveResult SaveWholeFile(const std::string& path, const void* data, size_t size, SaveMode mode = SaveMode::Replace);

// The host calls a save makes, in one table so that tests can fail any step.
struct SaveCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  // rename(2); with `create`, one that fails where the name is taken
  int (*rename)(const char* from, const char* to, bool create);
};
const SaveCalls& HostSaveCalls();
// The calls every save makes from now on; nullptr for the host's own.
void UseSaveCalls(const SaveCalls* calls);

}  // namespace pc
