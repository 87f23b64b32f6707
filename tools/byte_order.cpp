#include "tools/byte_order.h"

#include <string>

#include "platform/file_save.h"

namespace kdzdata {

bool ReplaceWholeFile(const std::string& path, const Bytes& data) {
  return pc::SaveWholeFile(path, data.data(), data.size()) == pc::SaveResult::Saved;
}

}  // namespace kdzdata
