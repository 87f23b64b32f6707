/*
 * Path and folder helpers over POSIX calls. They split a path at its last slash, tell an entry's
 * kind without following links, list a folder sorted by name, and make a folder together with its
 * missing parents.
 */
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pc {
namespace {

// Link is only seen when the mode comes from lstat or fstatat without following.
EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  return EntryKind::Other;
}

// Follows links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "a/b" gives "a", "b" gives "." and "/b" gives "/".
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "a/b" gives "b"; "a/" gives the empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

EntryKind KindOfEntry(const std::string& path) {
  struct stat st;
  // The entry itself, not what a link names; any failure counts as Missing.
  if (::lstat(path.c_str(), &st) != 0) return EntryKind::Missing;
  return KindOfMode(st.st_mode);
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return false;
  // readdir returns null both at the end and on an error, so errno is cleared before each call to
  // tell the two apart.
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    const EntryKind kind =
        ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? KindOfMode(st.st_mode) : EntryKind::Missing;
    entries.push_back({name, kind});
    errno = 0;
  }
  // A listing cut short by an error keeps the entries read so far and returns false.
  const bool whole = errno == 0;
  ::closedir(d);
  // Sorted by byte order, so the result does not depend on the file system's order.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return whole;
}

bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool MakeFolders(const std::string& path) {
  // An empty path is refused.
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  // The parent first: what comes before the last part ("a/b/" -> "a").
  const size_t end = path.find_last_not_of('/');
  // Trailing slashes are skipped: for "a/b/", `end` is 2 and `slash` is 1, so the parent is "a".
  const size_t slash = path.rfind('/', end);
  // `slash > 0` stops a path such as "/x" from recursing into an empty parent.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  // EEXIST is accepted because another process may have made the folder meanwhile; IsFolder then
  // rejects a file of that name.
  return (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) && IsFolder(path);
}

// rmdir removes only an empty folder and fails otherwise.
bool RemoveEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

}  // namespace pc
