#include "tools/byte_order.h"

#include <string>

#include "platform/file_save.h"
#include "platform/folder.h"

namespace kdzdata {

bool ReplaceWholeFile(const std::string& path, const Bytes& data, std::string* why) {
  const pc::SaveResult saved = pc::SaveWholeFile(path, data.data(), data.size());
  if (saved == pc::SaveResult::Saved) return true;
  if (why != nullptr) {
    *why = saved == pc::SaveResult::NotFlushed ? NotFlushedText(pc::FolderOf(path), "the new " + path)
                                               : "cannot write " + path;
  }
  return false;
}

std::string NotFlushedText(const std::string& folder, const std::string& what) {
  return "cannot flush the folder " + folder + ": the disk failed, and " + what + " may not survive a power cut";
}

}  // namespace kdzdata
