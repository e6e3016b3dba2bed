// Notification of changes in folders (inotify): which names in a watched folder were created, removed,
// renamed or changed, and when the folder itself went away. Events are queued by the host the moment
// a change happens and are read without waiting.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class WatchEventKind : std::uint8_t {
  changed,      // an entry was created, written to, or had its attributes or time changed
  removed,      // an entry was removed
  moved_from,   // an entry was renamed away; `cookie` pairs it with its moved_to
  moved_to,     // an entry was renamed into the folder
  folder_gone,  // the watched folder itself was removed or renamed, or its file system unmounted
  overflow,     // the host dropped events: every watched folder must be read again (watch -1)
};

struct WatchEvent {
  int watch = -1;  // what add() returned for the folder
  WatchEventKind kind = WatchEventKind::changed;
  std::uint32_t cookie = 0;
  bool directory = false;  // the entry is a folder
  std::string name;        // the entry's name as the host spells it; empty for the folder itself
};

class DirWatch {
 public:
  DirWatch();
  ~DirWatch();
  DirWatch(const DirWatch&) = delete;
  DirWatch& operator=(const DirWatch&) = delete;

  // Starts watching a folder (an OS/2 path) and returns its watch. The same folder added twice gives
  // the same watch, which then needs two remove() calls. -1 when it cannot be watched: no such folder,
  // a file system whose changes no local notification reports (network, pseudo), or the host's limit.
  [[nodiscard]] int add(std::string_view os2_dir);
  void remove(int watch);

  // Appends every event waiting now, without waiting; returns how many were appended. Events of a
  // removed watch are dropped.
  std::size_t read_events(std::vector<WatchEvent>& out);

  // Whether the watched folder is still at its path. The host reports a removed folder only once no
  // program has it as its working directory any more, so a shown folder is looked at directly.
  enum class Presence : std::uint8_t {
    same,      // the watched folder is there
    replaced,  // another folder has taken its path
    gone,      // nothing (or no folder) is at its path
  };
  [[nodiscard]] Presence presence(int watch) const;

  [[nodiscard]] bool usable() const { return fd_ >= 0; }

 private:
  struct Watched {
    int users = 0;  // add() calls not yet removed
    std::string host;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
  };
  int fd_ = -1;
  std::map<int, Watched> watched_;
};

}  // namespace platform
