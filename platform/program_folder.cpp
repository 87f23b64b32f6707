/*
 * Finds the running program's folder by reading /proc/self/exe and cutting the path at its last
 * slash.
 */
#include "platform/program_folder.h"

#include <unistd.h>

namespace pc {

std::string ProgramFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  std::string s(path);
  size_t slash = s.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : s.substr(0, slash);
}

}  // namespace pc
