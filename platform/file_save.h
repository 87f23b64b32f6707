// Whole files saved so that a full disk, a crash, a power cut or a second
// program saving the same file never leaves one empty, short, torn or mixed:
// the new contents go to a file of the save's own beside the old one
// ("<name>.<process>.<n>.part", made exclusively, never through a link), are
// flushed to the disk and renamed over it, and the folder is flushed after
// the rename. A save renames only the file it made. Whatever step fails, the
// old file is left as it was (or there is still none) and the save's own
// file beside it is removed. Files beside left by saves that crashed (and
// the "<name>.part" of older versions) are removed by a later save that
// holds the folder's lock, never by one that does not: that one could be
// removing a save still under way.
//
// Only regular files are replaced, and nothing is written through a link
// but the one of the file's own name. Saves in one folder take turns
// (SaveLock); where no lock can be had, two programs saving one file leave
// the file of whichever renamed last, whole.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/save_calls.h"
#include "platform/save_lock.h"

namespace pc {

enum class SaveResult {
  Saved,
  NotOpened,   // the file is write-protected or not a regular file, or no file can be made beside it
  NotWritten,  // the contents could not be written or flushed (a full disk)
  NotPlaced,   // the new file could not take the name (for a creation: it is taken)
  NotLocked,   // another program kept the folder's saves to itself for too long
  NotFlushed,  // the new contents have their names, but the disk failed to flush the folder: a power cut may undo it
  NotPutBack,  // a set that failed part way, and an old file could not be put back: it is kept (SetFailure)
};

enum class SaveMode {
  Replace,  // over the file of that name, if there is one
  Create,   // only where no file (not even a broken link) has the name
};

// A link is followed: the file it names gets the new contents, with that
// file's permissions, in its own folder. A file that could not be written
// in place (write-protected, a broken link) is not replaced either.
SaveResult SaveWholeFile(const std::string& path, const void* data, size_t size, SaveMode mode = SaveMode::Replace);

struct FileToSave {
  std::string path;
  const void* data;
  size_t size;
};

// An old file that a failed set could not put back, and the name it is kept
// under.
struct KeptFile {
  std::string file;
  std::string kept;
};

// What a failed set of saves is about.
struct SetFailure {
  size_t file = 0;  // the index of the file the failure is about
  std::vector<KeptFile> notPutBack;  // for NotPutBack
};

// Several files saved as one: each as SaveWholeFile saves it, and either
// all of them take their places or none does. Every file is written and
// flushed beside its place, and every old file but the last is kept under
// a second name ("<name>.<process>.<n>.old": a hard link, or a copy where
// the file system has no hard links), before the first rename; the renames
// then follow one another, and one that fails puts the old files back. An
// old file that cannot be put back (a file system turned read-only) keeps
// that name, which no save ever removes: it is the only copy. So does every
// kept file of a set whose program is killed among its renames.
SaveResult SaveWholeFiles(const std::vector<FileToSave>& files, SaveMode mode = SaveMode::Replace,
                          SetFailure* failure = nullptr);

}  // namespace pc
