#include "platform/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

int OpenRegularFile(const char* path, struct stat* info) {
  // O_NONBLOCK lets the open of a fifo with no writer return at once; the
  // file's kind is then looked at on what was opened, not on the name.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    const int error = known ? EINVAL : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  // Reads of a regular file never wait anyway; the flag is dropped so that
  // the stream behaves as any other.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (info != nullptr) *info = st;
  return fd;
}

FILE* OpenRegularStream(const char* path, struct stat* info) {
  const int fd = OpenRegularFile(path, info);
  if (fd < 0) return nullptr;
  FILE* stream = ::fdopen(fd, "rb");
  if (stream == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return stream;
}

}  // namespace pc
