#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <set>

#include "platform/folder.h"
#include "platform/regular_file.h"
#include "platform/save_target.h"

namespace pc {
namespace {

const SaveCalls& Calls() { return CurrentSaveCalls(); }

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = Calls().write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

// The names of the files beside: the process and a count of its own make
// them unique on this machine; a name that is taken anyway (a crashed save
// of a process of the same number, another machine's save in a shared
// folder) is passed over, never opened.
unsigned long long besideCount = 0;

// Files beside end in ".part"; an old file kept while a set is placed ends
// in ".old", so that no save takes it for a crashed save's leftover.
constexpr const char* kBesideEnding = ".part";
constexpr const char* kKeptEnding = ".old";

// Tries `make` (true when it made its name) on one new name after another
// beside `file` until it works or fails for another reason than a name
// that is taken; the name it was last tried on is left in `name`.
template <typename Make>
bool OnANewName(const std::string& file, const char* ending, std::string& name, Make make) {
  for (int tries = 0; tries < 100; ++tries) {
    name = file + "." + std::to_string(::getpid()) + "." + std::to_string(++besideCount) + ending;
    if (make(name)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// A new file of the save's own beside `file`; -1 when none can be made.
int MakeFileBeside(const std::string& file, std::string& beside) {
  int fd = -1;
  OnANewName(file, kBesideEnding, beside, [&](const std::string& name) {
    fd = Calls().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return fd >= 0;
  });
  return fd;
}

// Whether `entry` is a file beside `name` as saves make them:
// "<name>.<digits>.<digits>.part", or "<name>.part" as older versions did.
bool IsFileBeside(const std::string& entry, const std::string& name) {
  static const std::string kPart = kBesideEnding;
  if (entry.size() < name.size() + kPart.size() || entry.compare(0, name.size(), name) != 0 ||
      entry.compare(entry.size() - kPart.size(), kPart.size(), kPart) != 0) {
    return false;
  }
  const std::string middle = entry.substr(name.size(), entry.size() - name.size() - kPart.size());
  if (middle.empty()) return true;
  // ".<digits>.<digits>"
  int numbers = 0;
  bool digit = false;
  for (const char c : middle) {
    if (c == '.') {
      if (numbers > 0 && !digit) return false;
      ++numbers;
      digit = false;
    } else if (c >= '0' && c <= '9' && numbers > 0) {
      digit = true;
    } else {
      return false;
    }
  }
  return numbers == 2 && digit;
}

// Removes what crashed saves of `names` left in `folder`. Only under the
// folder's lock: then no save that takes it is writing one of them. A
// folder of such a name is left alone.
void ClearLeftovers(const std::string& folder, const std::set<std::string>& names) {
  std::vector<FolderEntry> entries;
  ListFolder(folder, entries);
  for (const FolderEntry& e : entries) {
    if (e.kind == EntryKind::Folder) continue;
    for (const std::string& name : names) {
      if (IsFileBeside(e.name, name)) {
        ::unlink((folder + "/" + e.name).c_str());
        break;
      }
    }
  }
}

// The renames are on the disk only once the folder is. False when the disk
// says the flush failed: then they may not be, and the save is not done. A
// folder that cannot be opened for it, or a file system that cannot flush a
// folder at all (EINVAL, EBADF), is no failure: there is nothing more to be
// had there.
bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool flushed = Calls().fsync(fd) == 0 || errno == EINVAL || errno == EBADF;
  ::close(fd);
  return flushed;
}

// A copy of the regular file `file`, with its permissions, flushed and
// given a kept name; false (and no copy) when it cannot be made. It is
// written beside first, so that a copy cut short by a kill is a leftover
// that a later save clears, never a kept file that is not whole.
bool CopyAside(const std::string& file, mode_t permissions, std::string& kept) {
  const int in = OpenRegularFile(file.c_str());
  if (in < 0) return false;
  std::string copy;
  const int out = MakeFileBeside(file, copy);
  bool made = out >= 0 && ::fchmod(out, permissions) == 0;
  char buffer[65536];
  while (made) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      made = n == 0;
      break;
    }
    made = WriteAll(out, buffer, size_t(n));
  }
  made = made && Calls().fsync(out) == 0;
  if (out >= 0 && ::close(out) != 0) made = false;
  ::close(in);
  if (out < 0) return false;
  if (made && OnANewName(file, kKeptEnding, kept, [&](const std::string& name) {
        return Calls().rename(copy.c_str(), name.c_str(), true) == 0;
      })) {
    return true;
  }
  ::unlink(copy.c_str());
  return false;
}

// The old file kept under a second name while the set is placed: a hard
// link, or a copy where the file system has none.
bool KeepAside(const std::string& file, mode_t permissions, std::string& kept) {
  return OnANewName(file, kKeptEnding, kept,
                    [&](const std::string& name) { return Calls().link(file.c_str(), name.c_str()) == 0; }) ||
         CopyAside(file, permissions, kept);
}

struct Placing {
  SaveTarget target;
  mode_t permissions = 0;
  std::string beside;  // the new contents until they take the name
  std::string aside;   // the old file, kept until every new one is placed
  bool placed = false;
};

// Puts everything back as it was: the files beside removed, the files placed
// taken away again or the old ones put back. An old file that cannot be put
// back stays under its kept name, the only copy of it, and is listed in
// `notPutBack`.
void Undo(std::vector<Placing>& placing, std::vector<KeptFile>& notPutBack) {
  std::set<std::string> folders;
  for (auto p = placing.rbegin(); p != placing.rend(); ++p) {
    if (p->placed) {
      if (p->aside.empty()) {
        ::unlink(p->target.file.c_str());
      } else if (Calls().rename(p->aside.c_str(), p->target.file.c_str(), false) != 0) {
        notPutBack.insert(notPutBack.begin(), {p->target.file, p->aside});
      }
      folders.insert(FolderOf(p->target.file));
    } else if (!p->aside.empty()) {
      ::unlink(p->aside.c_str());
    }
    if (!p->beside.empty()) ::unlink(p->beside.c_str());
  }
  // The save has failed already, whatever the flush answers.
  for (const std::string& folder : folders) SyncFolder(folder);
}

}  // namespace

SaveResult SaveWholeFile(const std::string& path, const void* data, size_t size, SaveMode mode) {
  return SaveWholeFiles({{path, data, size}}, mode);
}

SaveResult SaveWholeFiles(const std::vector<FileToSave>& files, SaveMode mode, SetFailure* failure) {
  std::vector<std::unique_ptr<SaveLock>> locks;
  std::vector<Placing> placing(files.size());
  size_t at = 0;
  auto fail = [&](SaveResult result) {
    std::vector<KeptFile> notPutBack;
    Undo(placing, notPutBack);
    if (!notPutBack.empty()) result = SaveResult::NotPutBack;
    if (failure != nullptr) *failure = {at, std::move(notPutBack)};
    return result;
  };
  const bool create = mode == SaveMode::Create;
  // Only a regular file is replaced: never a device, a fifo or a folder,
  // nor one that could not be written in place.
  for (at = 0; at < files.size(); ++at) {
    locks.push_back(std::make_unique<SaveLock>(files[at].path));
    if (!locks.back()->Held()) return fail(SaveResult::NotLocked);
    Placing& p = placing[at];
    p.target = SaveTargetOf(files[at].path);
    if (!p.target.usable) return fail(create ? SaveResult::NotPlaced : SaveResult::NotOpened);
    if (p.target.exists && create) return fail(SaveResult::NotPlaced);
    struct stat old;
    if (p.target.exists) {
      if (::stat(p.target.file.c_str(), &old) != 0 || !S_ISREG(old.st_mode) ||
          ::access(p.target.file.c_str(), W_OK) != 0) {
        return fail(SaveResult::NotOpened);
      }
      p.permissions = old.st_mode & 07777;
    }
  }
  // Each folder is looked through once for what crashed saves of its files
  // left, and flushed once at the end (a failure is told by the first file
  // in it).
  std::map<std::string, std::set<std::string>> leftoversOf;
  std::map<std::string, size_t> folders;
  for (at = 0; at < files.size(); ++at) {
    const std::string folder = FolderOf(placing[at].target.file);
    if (locks[at]->Exclusive()) leftoversOf[folder].insert(NameOf(placing[at].target.file));
    folders.emplace(folder, at);
  }
  for (const auto& [folder, names] : leftoversOf) ClearLeftovers(folder, names);
  for (at = 0; at < files.size(); ++at) {
    Placing& p = placing[at];
    const int fd = MakeFileBeside(p.target.file, p.beside);
    if (fd < 0) {
      p.beside.clear();
      return fail(SaveResult::NotOpened);
    }
    bool written = (!p.target.exists || ::fchmod(fd, p.permissions) == 0) &&
                   WriteAll(fd, files[at].data, files[at].size) && Calls().fsync(fd) == 0;
    if (::close(fd) != 0) written = false;
    if (!written) return fail(SaveResult::NotWritten);
  }
  // Every old file is kept aside before the first rename, so that nothing
  // slow comes between the renames: a kill or a power cut among them leaves
  // as few files mixed as can be, and the old ones under their kept names.
  // The last file needs no way back: nothing after it can fail.
  for (at = 0; at + 1 < files.size(); ++at) {
    Placing& p = placing[at];
    if (p.target.exists && !KeepAside(p.target.file, p.permissions, p.aside)) {
      p.aside.clear();
      return fail(SaveResult::NotWritten);
    }
  }
  for (at = 0; at < files.size(); ++at) {
    Placing& p = placing[at];
    if (Calls().rename(p.beside.c_str(), p.target.file.c_str(), create) != 0) return fail(SaveResult::NotPlaced);
    p.beside.clear();
    p.placed = true;
  }
  for (const Placing& p : placing) {
    if (!p.aside.empty()) ::unlink(p.aside.c_str());
  }
  SaveResult result = SaveResult::Saved;
  for (const auto& [folder, first] : folders) {
    if (!SyncFolder(folder) && result == SaveResult::Saved) {
      result = SaveResult::NotFlushed;
      if (failure != nullptr) *failure = {first, {}};
    }
  }
  return result;
}

}  // namespace pc
