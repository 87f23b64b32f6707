// DOS names to host files: backslash separates, names match case-insensitively.
#include "platform/dos_file.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/regular_file.h"

namespace pc {
namespace {

bool Exists(const std::string& path) {
  // stat follows links, so a broken link counts as missing.
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name matches `name` ignoring case, or `name`.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
  std::string full = dir.empty() ? name : dir + "/" + name;
  // An exact match is taken at once, without reading the directory; an empty `dir` means the
  // current directory.
  if (Exists(full)) return name;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  // A directory that cannot be read leaves the name as given.
  if (!d) return name;
  std::string found = name;
  // The first entry in readdir's order that matches ignoring case wins.
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

std::string HostPath(const char* dosName) {
  // A null name gives the empty path.
  if (!dosName) return std::string();
  std::string name(dosName);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  bool absolute = !name.empty() && name[0] == '/';
  std::vector<std::string> parts;
  size_t start = absolute ? 1 : 0;
  // The `<=` keeps an empty last part, so "A\\" splits into "A" and "" and the trailing slash
  // survives.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    parts.push_back(name.substr(start, slash - start));
    start = slash + 1;
  }
  std::string dir = absolute ? "/" : "";
  std::string out = dir;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    // Empty, "." and ".." parts are kept as written. Each other part is matched inside the
    // directory resolved so far.
    if (!part.empty() && part != "." && part != "..") {
      // `out` without its trailing slash, with the root kept as "/": after ".\\" the lookup is in
      // ".", and after "\\A\\" it is in "/A".
      std::string lookIn = out.empty() ? "" : (out == "/" ? "/" : out.substr(0, out.size() - 1));
      part = MatchInDirectory(lookIn, part);
    }
    out += part;
    if (i + 1 < parts.size()) out += '/';
  }
  return out;
}

FILE* DosOpen(const char* dosName, const char* mode) {
  // The program reads its files this way and writes them whole with DosSave.
  if (!dosName || !mode || (mode[0] != 'r' || std::strchr(mode, '+') != nullptr)) {
    errno = EINVAL;
    return nullptr;
  }
  return OpenRegularStream(HostPath(dosName).c_str());
}

bool DosFileExists(const char* dosName) { return dosName != nullptr && Exists(HostPath(dosName)); }

SaveResult DosSave(const char* dosName, const void* data, size_t size, SaveMode mode) {
  // A null name fails without touching the disk.
  if (!dosName) return SaveResult::NotOpened;
  return SaveWholeFile(HostPath(dosName), data, size, mode);
}

}  // namespace pc
