/*
 * Watches one folder through a nonblocking inotify descriptor for files created, written, closed
 * after writing or moved in. Take drains every queued event and keeps those whose name starts with
 * the records file's name, marking each with true when it was a move in. Next alternates between
 * Take and poll on the inotify descriptor and a second descriptor, returning once events arrive or
 * the other descriptor is ready alone.
 */
#include "tests/program/records_changes.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

RecordsChanges::RecordsChanges(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
}

RecordsChanges::~RecordsChanges() { close(fd_); }

std::vector<bool> RecordsChanges::Take() {
  std::vector<bool> changes;
  alignas(inotify_event) char buffer[4096];
  ssize_t n;
  while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = e->len > 0 ? e->name : "";
      // True only for a move into the name, so a caller can count the moves as saves.
      if (name.rfind("hahork!.zup", 0) == 0) changes.push_back((e->mask & IN_MOVED_TO) != 0);
      at += ssize_t(sizeof(inotify_event) + e->len);
    }
  }
  return changes;
}

std::vector<bool> RecordsChanges::Next(int ended) {
  for (;;) {
    std::vector<bool> changes = Take();
    if (!changes.empty()) return changes;
    pollfd p[2] = {{fd_, POLLIN, 0}, {ended, POLLIN, 0}};
    // Waits at most 240000 ms, four minutes, for either descriptor.
    const int ready = poll(p, 2, 240000);
    if (ready < 0 && errno == EINTR) continue;
    // A poll error, a timeout, or the other descriptor ready without inotify events ends the wait
    // with whatever Take still finds, possibly none.
    if (ready <= 0 || (p[0].revents == 0 && p[1].revents != 0)) return Take();
  }
}
