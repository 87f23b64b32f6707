#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
  if (::link(from, to) != 0) return -1;
  ::unlink(from);
  return 0;
}

constexpr SaveCalls kHostCalls = {HostOpen, HostWrite, HostFsync, HostRename};
const SaveCalls* calls = &kHostCalls;

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = calls->write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

// The rename is on the disk only once the folder is. The file has its new
// contents by now whatever this answers, so a failure here changes nothing.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  calls->fsync(fd);
  ::close(fd);
}

}  // namespace

const SaveCalls& HostSaveCalls() { return kHostCalls; }

void UseSaveCalls(const SaveCalls* replacement) { calls = replacement != nullptr ? replacement : &kHostCalls; }

SaveResult SaveWholeFile(const std::string& path, const void* data, size_t size, SaveMode mode) {
  std::string target = path;
  struct stat old;
  const bool replacing = mode == SaveMode::Replace && ::lstat(path.c_str(), &old) == 0;
  if (replacing) {
    // Through a link to the file it names; a broken link is kept, as a
    // write through it would fail.
    char* real = ::realpath(path.c_str(), nullptr);
    const bool named = real != nullptr;
    if (named) target = real;
    std::free(real);
    if (!named || ::stat(target.c_str(), &old) != 0 || ::access(target.c_str(), W_OK) != 0) {
      return SaveResult::NotOpened;
    }
  }
  const std::string beside = target + ".part";
  const int fd = calls->open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return SaveResult::NotOpened;
  bool written = (!replacing || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, data, size) &&
                 calls->fsync(fd) == 0;
  if (::close(fd) != 0) written = false;
  if (!written) {
    ::unlink(beside.c_str());
    return SaveResult::NotWritten;
  }
  if (calls->rename(beside.c_str(), target.c_str(), mode == SaveMode::Create) != 0) {
    ::unlink(beside.c_str());
    return SaveResult::NotPlaced;
  }
  SyncFolderOf(target);
  return SaveResult::Saved;
}

}  // namespace pc
