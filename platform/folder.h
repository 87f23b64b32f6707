// Folders as the saves and the data tool use them: the parts of a path,
// what is in a folder, what a name is, and making and removing the folders
// the tool writes into.
#pragma once
#include <string>
#include <vector>

namespace pc {

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);
// The last part of a path.
std::string NameOf(const std::string& path);

enum class EntryKind { Missing, File, Folder, Link, Other };  // Other: a fifo, device or socket

// What has the name `path`, links not followed; Missing when nothing has.
EntryKind KindOfEntry(const std::string& path);

struct FolderEntry {
  std::string name;
  EntryKind kind;
};
// Every entry of `folder` but "." and "..", sorted by name; false when the
// folder cannot be listed.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// Makes the folder `path` where nothing has the name (its parent must
// exist); false when it cannot, or the name is taken.
bool MakeFolder(const std::string& path);
// Makes `path` and any of its parents that are missing; true when it is a
// folder (through a link, too) afterwards.
bool MakeFolders(const std::string& path);
// Removes the folder `path` when it is empty.
bool RemoveEmptyFolder(const std::string& path);

}  // namespace pc
