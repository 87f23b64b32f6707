// Where a save of a path puts its contents: the path itself, or the file a
// link of that name leads to, in that file's own folder.
#pragma once
#include <string>

namespace pc {

struct SaveTarget {
  std::string file;  // the file that gets the contents
  bool exists = false;
  bool usable = true;  // false for a broken link or a loop of links
};
SaveTarget SaveTargetOf(const std::string& path);

}  // namespace pc
