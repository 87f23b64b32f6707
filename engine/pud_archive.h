// Directory archives ("image.pud", "scrndata.pud"): the file begins with a
// directory of 8-byte entries, entry n at byte 8n, each the offset of item n
// from the start of the file and its length in bytes, both unsigned 32-bit
// with the most significant byte first. There is no header or count.
#pragma once
#include <cstdint>
#include <cstdio>

struct PudEntry {
  uint32_t offset = 0;
  uint32_t length = 0;
};

constexpr int32_t kPudEntryBytes = 8;

// The picture archive, opened by the program's start-up and kept open.
extern FILE* ImageArchiveFile;

// Reads directory entry n of the archive (seek to 8n, eight single-byte
// reads). False when the entry could not be read whole.
bool ReadPudDirectoryEntry(FILE* file, int32_t n, PudEntry& entry);

// Reads entry n and checks that the item lies wholly inside the file.
// False when the entry is missing or points outside the file.
bool LocatePudItem(FILE* file, int32_t n, PudEntry& entry);

// The size of an open file in bytes (-1 when it cannot be found).
int64_t PudFileSize(FILE* file);

// Reads entry n of the picture archive, stores the item's length and leaves
// the stream at the item's offset. Returns 0, or 1 when the entry could not
// be read.
int32_t ReadPudEntry(int32_t n, int32_t* length);
