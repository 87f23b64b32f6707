#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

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

int HostLock(int fd, int operation) { return ::flock(fd, operation); }

void HostPause() {
  const timespec hundredth = {0, 10'000'000};
  ::nanosleep(&hundredth, nullptr);
}

constexpr SaveCalls kHostCalls = {HostOpen, HostWrite, HostFsync, HostRename, HostLock, HostPause};
const SaveCalls* calls = &kHostCalls;

// How long a lock is waited for: another program's save takes a few
// hundredths of a second, a slow disk's flush can take a second or two.
constexpr int kLockTries = 1000;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// The file that a save of `path` puts its contents in: the file a link of
// that name leads to, or `path` itself when nothing has the name. False for
// a broken link or a loop of links.
bool SavedFile(const std::string& path, std::string& file, bool& exists) {
  struct stat entry;
  exists = ::lstat(path.c_str(), &entry) == 0;
  file = path;
  if (!exists || !S_ISLNK(entry.st_mode)) return true;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return false;
  file = real;
  std::free(real);
  return true;
}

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
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  calls->fsync(fd);
  ::close(fd);
}

// A file of the save's own beside `file`. A leftover of that name (from a
// crash, or anything else put there) is removed first, never written
// through: unlink takes a link away, not what it leads to. -1 when no such
// file can be made.
int MakeFileBeside(const std::string& beside) {
  struct stat left;
  if (::lstat(beside.c_str(), &left) == 0 && (S_ISDIR(left.st_mode) || ::unlink(beside.c_str()) != 0)) return -1;
  return calls->open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// The folders this program holds the lock of, each with how many SaveLocks
// hold it. A second flock of the folder by this program would wait for the
// first.
struct HeldFolder {
  dev_t device;
  ino_t node;
  int fd;
  int holders;
};
std::vector<HeldFolder> heldFolders;

}  // namespace

const SaveCalls& HostSaveCalls() { return kHostCalls; }

void UseSaveCalls(const SaveCalls* replacement) { calls = replacement != nullptr ? replacement : &kHostCalls; }

SaveLock::SaveLock(const std::string& path) {
  std::string file;
  bool exists = false;
  SavedFile(path, file, exists);
  // The folder's own lock, so that nothing is left beside the file. Where
  // the folder cannot be opened or locked at all (a file system without
  // locks), saves go on as they would without a second program.
  held_ = true;
  const int fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat folder;
  if (fd < 0) return;
  if (::fstat(fd, &folder) != 0) {
    ::close(fd);
    return;
  }
  device_ = folder.st_dev;
  node_ = folder.st_ino;
  for (HeldFolder& h : heldFolders) {
    if (h.device == device_ && h.node == node_) {
      ++h.holders;
      counted_ = true;
      ::close(fd);
      return;
    }
  }
  for (int tries = 1;; ++tries) {
    if (calls->lock(fd, LOCK_EX | LOCK_NB) == 0) {
      heldFolders.push_back({device_, node_, fd, 1});
      counted_ = true;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || tries == kLockTries) {
      held_ = errno != EWOULDBLOCK;
      ::close(fd);
      return;
    }
    calls->pause();
  }
}

SaveLock::~SaveLock() {
  if (!counted_) return;
  for (size_t i = 0; i < heldFolders.size(); ++i) {
    HeldFolder& h = heldFolders[i];
    if (h.device != device_ || h.node != node_ || --h.holders > 0) continue;
    ::close(h.fd);  // lets the lock go
    heldFolders.erase(heldFolders.begin() + ptrdiff_t(i));
    return;
  }
}

SaveResult SaveWholeFile(const std::string& path, const void* data, size_t size, SaveMode mode) {
  const SaveLock lock(path);
  if (!lock.Held()) return SaveResult::NotLocked;
  std::string target;
  bool exists = false;
  if (!SavedFile(path, target, exists)) return mode == SaveMode::Create ? SaveResult::NotPlaced : SaveResult::NotOpened;
  if (exists && mode == SaveMode::Create) return SaveResult::NotPlaced;
  // Only a regular file is replaced: never a device, a fifo or a folder,
  // nor one that could not be written in place.
  struct stat old;
  if (exists && (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
    return SaveResult::NotOpened;
  }
  const std::string beside = target + ".part";
  const int fd = MakeFileBeside(beside);
  if (fd < 0) return SaveResult::NotOpened;
  bool written = (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, data, size) &&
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
