// The host calls that whole-file saves and their folder lock make, in one
// table so that tests can fail any step, or run a second save between two
// steps of another.
#pragma once
#include <sys/types.h>

#include <cstddef>

namespace pc {

struct SaveCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  // fsync(2), of a file or of a folder (after renames into it)
  int (*fsync)(int fd);
  // rename(2); with `create`, one that fails where the name is taken
  int (*rename)(const char* from, const char* to, bool create);
  int (*lock)(int fd, int operation);  // flock(2)
  void (*pause)();                     // between two tries to lock: a hundredth of a second
  // link(2): keeps an old file under a second name while a set of files is
  // placed; file systems without hard links refuse it
  int (*link)(const char* from, const char* to);
};

const SaveCalls& HostSaveCalls();
// The calls every save makes from now on; nullptr for the host's own.
void UseSaveCalls(const SaveCalls* calls);
// The calls in use.
const SaveCalls& CurrentSaveCalls();

}  // namespace pc
