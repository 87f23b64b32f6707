// What a running game does to its records file, as inotify reports it on the
// game folder: the files made beside it, their bytes, their close and their
// moves into the records file's name. A test waits on these, and on the
// game's end, rather than for a time.
#pragma once
#include <filesystem>
#include <vector>

class RecordsChanges {
 public:
  explicit RecordsChanges(const std::filesystem::path& folder);
  ~RecordsChanges();
  RecordsChanges(const RecordsChanges&) = delete;
  RecordsChanges& operator=(const RecordsChanges&) = delete;

  // The changes reported so far and not yet taken: true for a move in.
  std::vector<bool> Take();
  // Waits for changes; none when the process of `ended` (fixtures::ProcessEnd)
  // ends first.
  std::vector<bool> Next(int ended);

 private:
  int fd_;
};
