// Byte-order helpers for the archive formats: directory entries are stored
// most significant byte first, screen words least significant byte first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_save.h"

namespace kdzdata {

using Bytes = std::vector<uint8_t>;

inline void PutBe32(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
inline void PutLe32(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 24));
}
inline void PutLe16(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void PutBe16(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
inline uint32_t GetBe32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint32_t GetLe32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint16_t GetLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint16_t GetBe16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline void PutAscii(Bytes& out, const char* s) {
  while (*s) out.push_back(uint8_t(*s++));
}

// Saves the file whole (pc::SaveWholeFile): a failed write never leaves half
// a file where a whole one is looked for, and leaves the old one as it was.
// False with `why` (when given): "cannot write <path>", or, where the new
// file has its name but the disk failed to flush its folder, a line that
// says so.
bool ReplaceWholeFile(const std::string& path, const Bytes& data, std::string* why = nullptr);

// Saves `files` (by name) into `folder` as one set (pc::SaveWholeFiles). On
// failure `why` is its line: "cannot write <the file>" (`failure` tells
// more), or, where only the folder's flush failed, that `what` ("the new
// archives") may not survive a power cut.
pc::SaveResult SaveFilesInto(const std::string& folder, const std::map<std::string, Bytes>& files, pc::SaveMode mode,
                             const char* what, pc::SetFailure& failure, std::string& why);

}  // namespace kdzdata
