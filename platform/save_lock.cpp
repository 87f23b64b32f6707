#include "platform/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/folder.h"
#include "platform/save_calls.h"
#include "platform/save_target.h"

namespace pc {
namespace {

// How long a lock is waited for: another program's save takes a few
// hundredths of a second, a slow disk's flush can take a second or two.
constexpr int kLockTries = 1000;
// Once a wait has run out: long enough for another program's save, short
// enough that a hung holder is not waited out again for every file.
constexpr int kLockTriesAfterAWaitRanOut = 50;
bool lastWaitRanOut = false;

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

SaveLock::SaveLock(const std::string& path) {
  const SaveCalls& calls = CurrentSaveCalls();
  // The folder's own lock, so that nothing is left beside the file. Where
  // the folder cannot be opened or locked at all (a file system without
  // locks), saves go on as they would without a second program.
  held_ = true;
  const int fd = ::open(FolderOf(SaveTargetOf(path).file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  const int tries = lastWaitRanOut ? kLockTriesAfterAWaitRanOut : kLockTries;
  for (int attempt = 1;; ++attempt) {
    if (calls.lock(fd, LOCK_EX | LOCK_NB) == 0) {
      heldFolders.push_back({device_, node_, fd, 1});
      counted_ = true;
      lastWaitRanOut = false;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || attempt >= tries) {
      held_ = errno != EWOULDBLOCK;
      if (!held_) lastWaitRanOut = true;
      ::close(fd);
      return;
    }
    calls.pause();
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

}  // namespace pc
