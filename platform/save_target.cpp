/*
 * Finds the file a save of a path writes: the path itself when it is missing or not a link, else
 * the fully resolved file the link leads to.
 */
#include "platform/save_target.h"

#include <sys/stat.h>

#include <cstdlib>

namespace pc {

SaveTarget SaveTargetOf(const std::string& path) {
  SaveTarget target;
  struct stat entry;
  // lstat looks at the link itself rather than its target, so a link is seen even when it is
  // broken.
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

}  // namespace pc
