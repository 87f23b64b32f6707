#include "platform/save_target.h"

#include <sys/stat.h>

#include <cstdlib>

namespace pc {

SaveTarget SaveTargetOf(const std::string& path) {
  SaveTarget target;
  struct stat entry;
  target.exists = ::lstat(path.c_str(), &entry) == 0;
  target.file = path;
  if (!target.exists || !S_ISLNK(entry.st_mode)) return target;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    target.usable = false;
    return target;
  }
  target.file = real;
  std::free(real);
  return target;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace pc
