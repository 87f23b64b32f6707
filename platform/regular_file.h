// Files read from outside are read only when they are regular files: a fifo
// would hold the program in open() or read() for ever, a device can be
// endless, and a folder reads as an error only after it has been opened.
#pragma once
#include <sys/stat.h>

#include <cstdio>

namespace pc {

// Opens `path` (or the file a link of that name leads to) for reading,
// without ever waiting on it. Anything but a regular file is refused with
// errno EINVAL; `info`, when given, receives what fstat says of the file.
int OpenRegularFile(const char* path, struct stat* info = nullptr);
// The same as a stream, as fopen(path, "rb") would give it.
FILE* OpenRegularStream(const char* path, struct stat* info = nullptr);

}  // namespace pc
