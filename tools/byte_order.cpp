#include "tools/byte_order.h"

#include <cstdio>
#include <string>

#include "platform/file_save.h"

namespace kdzdata {

bool ReadWholeFile(const std::string_view path, Bytes& out) {
  out.clear();
  std::string name(path);
  FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool ReplaceWholeFile(const std::string& path, const Bytes& data) {
  return pc::SaveWholeFile(path, data.data(), data.size()) == pc::SaveResult::Saved;
}

}  // namespace kdzdata
