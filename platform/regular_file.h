// Files read from outside are read only when they are regular files: a fifo
// would hold the program in open() or read() for ever, a device can be
// endless, and a folder reads as an error only after it has been opened.
// Files written to outside (a frame file, a sound capture) are opened
// without waiting on them either.
// What a user names is read within a bound: a file larger than anything
// the reader could use is refused before it is read.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace pc {

// Opens `path` (or the file a link of that name leads to) for reading,
// without ever waiting on it. Anything but a regular file is refused with
// errno EINVAL; `info`, when given, receives what fstat says of the file.
int OpenRegularFile(const char* path, struct stat* info = nullptr);
// The same as a stream, as fopen(path, "rb") would give it.
FILE* OpenRegularStream(const char* path, struct stat* info = nullptr);

// Opens `path` for writing, made (0666 less the umask) or emptied, without
// ever waiting on it: a fifo without a reader is refused (ENXIO). Writes to
// what was opened then go as usual. -1 with errno.
int OpenOutputFile(const char* path);

// A stream on `fd`, as fdopen gives it; when none can be had the descriptor
// is closed and errno kept.
FILE* StreamOn(int fd, const char* mode);

enum class ReadResult {
  Whole,
  NotOpened,   // missing or unreadable (errno says why)
  NotRegular,  // a fifo, folder, device or socket
  TooLarge,    // larger than the bound
};

// Reads the regular file `path` whole into `out` when it holds at most
// `bound` bytes. Its size is looked at before anything is read, and no more
// than bound + 1 bytes are ever read, should it grow meanwhile. `size`, when
// given, receives the size seen (for TooLarge: more than the bound). `out`
// is left empty unless the file was read whole.
ReadResult ReadRegularFile(const char* path, uint64_t bound, std::vector<uint8_t>& out, uint64_t* size = nullptr);

}  // namespace pc
