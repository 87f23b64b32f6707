/*
 * Turns the platform's save results into the one-line messages kdzdata reports, for a single file
 * (ReplaceWholeFile) and for a set of named files saved into one folder (SaveFilesInto). Both tell
 * a failed folder flush, where the new files already hold their names, apart from a failed write.
 */
#include "tools/byte_order.h"

#include <string>

#include "platform/folder.h"

namespace kdzdata {
namespace {

// The line of a save whose folder the disk failed to flush after `what`
// took its place.
std::string NotFlushedText(const std::string& folder, const std::string& what) {
  return "cannot flush the folder " + folder + ": the disk failed, and " + what + " may not survive a power cut";
}

}  // namespace

bool ReplaceWholeFile(const std::string& path, const Bytes& data, std::string* why) {
  const pc::SaveResult saved = pc::SaveWholeFile(path, data.data(), data.size());
  if (saved == pc::SaveResult::Saved) return true;
  // With no `why` given, the false result alone reports the failure.
  if (why != nullptr) {
    *why = saved == pc::SaveResult::NotFlushed ? NotFlushedText(pc::FolderOf(path), "the new " + path)
                                               : "cannot write " + path;
  }
  return false;
}

pc::SaveResult SaveFilesInto(const std::string& folder, const std::map<std::string, Bytes>& files, pc::SaveMode mode,
                             const char* what, pc::SetFailure& failure, std::string& why) {
  std::vector<pc::FileToSave> saves;
  for (const auto& [name, bytes] : files) saves.push_back({folder + "/" + name, bytes.data(), bytes.size()});
  const pc::SaveResult saved = pc::SaveWholeFiles(saves, mode, &failure);
  // failure.file indexes `saves`, which follow the map's name order.
  if (saved == pc::SaveResult::NotFlushed) why = NotFlushedText(folder, std::string(what) + " in it");
  else if (saved != pc::SaveResult::Saved) why = "cannot write " + saves[failure.file].path;
  return saved;
}

}  // namespace kdzdata
