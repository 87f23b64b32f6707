// The program's files, named as on DOS: backslash is a separator and names
// match host files case-insensitively in the current directory.
#pragma once
#include <cstdio>
#include <string>

#include "platform/file_save.h"

namespace pc {

// Host path for a DOS name (".\\HAHORK!.ZUP" -> "./hahork!.zup" when that exists).
std::string HostPath(const char* dosName);
// fopen with a DOS name.
// Opens for reading (mode "r" or "rb") only, and only a regular file: see
// OpenRegularFile.
FILE* DosOpen(const char* dosName, const char* mode);
// Whether anything a program could open has the DOS name (a link is
// followed: a broken one is no file).
bool DosFileExists(const char* dosName);
// SaveWholeFile with a DOS name.
SaveResult DosSave(const char* dosName, const void* data, size_t size, SaveMode mode = SaveMode::Replace);

}  // namespace pc
