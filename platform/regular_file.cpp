#include "platform/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
  return fd < 0 ? nullptr : StreamOn(fd, "rb");
}

int OpenOutputFile(const char* path) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return -1;
  // Writes to a file or a device never need it; a fifo with a reader takes
  // its writes whole as any pipe does.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

FILE* StreamOn(int fd, const char* mode) {
  FILE* stream = ::fdopen(fd, mode);
  if (stream == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return stream;
}

ReadResult ReadRegularFile(const char* path, uint64_t bound, std::vector<uint8_t>& out, uint64_t* size) {
  out.clear();
  struct stat info;
  const int fd = OpenRegularFile(path, &info);
  if (fd < 0) return errno == EINVAL ? ReadResult::NotRegular : ReadResult::NotOpened;
  const uint64_t seen = uint64_t(info.st_size);
  if (size != nullptr) *size = seen;
  if (seen > bound) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  out.reserve(size_t(seen));
  uint8_t buffer[65536];
  for (;;) {
    // One byte past the bound tells a file that grew while it was read.
    const size_t room = size_t(std::min<uint64_t>(sizeof buffer, bound + 1 - out.size()));
    const ssize_t n = ::read(fd, buffer, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      out.clear();
      errno = error;
      return ReadResult::NotOpened;
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
    if (out.size() > bound) {
      ::close(fd);
      out.clear();
      if (size != nullptr) *size = std::max(seen, bound + 1);
      return ReadResult::TooLarge;
    }
  }
  ::close(fd);
  return ReadResult::Whole;
}

}  // namespace pc
