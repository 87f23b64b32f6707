#include "platform/save_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace pc {
namespace {

int HostOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t HostWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int HostFsync(int fd) { return ::fsync(fd); }

int HostRename(const char* from, const char* to, bool create) {
  if (!create) return ::rename(from, to);
  const int done = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  if (done == 0 || errno != EINVAL) return done;
  // A file system without that kind of rename: a new link fails on a taken
  // name just the same.
  if (::link(from, to) == 0) {
    ::unlink(from);
    return 0;
  }
  if (errno == EEXIST) return -1;
  // Nor hard links (a FAT stick): the name is looked at first. The caller
  // holds the folder's lock where one can be had, so no other save of ours
  // takes the name meanwhile.
  struct stat taken;
  if (::lstat(to, &taken) == 0) return errno = EEXIST, -1;
  return ::rename(from, to);
}

int HostLock(int fd, int operation) { return ::flock(fd, operation); }

void HostPause() {
  const timespec hundredth = {0, 10'000'000};
  ::nanosleep(&hundredth, nullptr);
}

int HostLink(const char* from, const char* to) { return ::link(from, to); }

constexpr SaveCalls kHostCalls = {HostOpen, HostWrite, HostFsync, HostRename, HostLock, HostPause, HostLink};
const SaveCalls* calls = &kHostCalls;

}  // namespace

const SaveCalls& HostSaveCalls() { return kHostCalls; }

void UseSaveCalls(const SaveCalls* replacement) { calls = replacement != nullptr ? replacement : &kHostCalls; }

const SaveCalls& CurrentSaveCalls() { return *calls; }

}  // namespace pc
