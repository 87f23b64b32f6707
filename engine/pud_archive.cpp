/*
 * Reads the directory of a PUD archive, where each entry holds two big-endian 32-bit words.
 * LocatePudItem adds a check that the item fits inside the file. ReadPudEntry uses the shared
 * ImageArchiveFile and leaves it positioned at the item, so the caller's next read takes the
 * item's bytes.
 */
#include "engine/pud_archive.h"

FILE* ImageArchiveFile = nullptr;

bool ReadPudDirectoryEntry(FILE* file, int32_t n, PudEntry& entry) {
  if (file == nullptr || n < 0) return false;
  if (std::fseek(file, static_cast<long>(n) * kPudEntryBytes, SEEK_SET) != 0) return false;
  uint32_t values[2] = {0, 0};
  for (uint32_t& value : values) {
    for (int i = 0; i < 4; ++i) {
      int byte = std::fgetc(file);
      if (byte == EOF) return false;
      // Shifts the bytes in with the most significant first: 00 00 01 02 gives 258.
      value = (value << 8) | static_cast<uint32_t>(byte);
    }
  }
  entry.offset = values[0];
  entry.length = values[1];
  return true;
}

int64_t PudFileSize(FILE* file) {
  if (file == nullptr) return -1;
  long here = std::ftell(file);
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  // Returns to the earlier position, so asking for the size does not move the stream.
  if (here >= 0) std::fseek(file, here, SEEK_SET);
  return size;
}

bool LocatePudItem(FILE* file, int32_t n, PudEntry& entry) {
  if (!ReadPudDirectoryEntry(file, n, entry)) return false;
  int64_t size = PudFileSize(file);
  if (size < 0) return false;
  // The sum is 64-bit, so an offset plus length beyond 2^32 cannot wrap around and pass the check.
  return static_cast<int64_t>(entry.offset) + static_cast<int64_t>(entry.length) <= size;
}

int32_t ReadPudEntry(int32_t n, int32_t* length) {
  PudEntry entry;
  if (!ReadPudDirectoryEntry(ImageArchiveFile, n, entry)) return 1;
  if (length != nullptr) *length = static_cast<int32_t>(entry.length);
  std::fseek(ImageArchiveFile, static_cast<long>(entry.offset), SEEK_SET);
  return 0;
}
