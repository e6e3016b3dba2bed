// Lists that follow the disk: the folders of a run's lists are watched, the changes other programs
// make there are gathered while the keyboard is quiet, and the lists, the tree beside them and the
// figures are brought up to date a few times a second at most.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/live_pacing.h"
#include "filelist/live_changes.h"
#include "platform/keys/key_codes.h"
#include "platform/watch/dir_watch.h"

namespace app {

struct RunState;

inline constexpr const char* FOLDER_GONE_MESSAGE = " Directory %s no longer exists ! \n Now showing %s ";

class LiveLists {
 public:
  // The list is about to be read from disk at `list.path`: what was gathered for it is dropped (the
  // read sees it), and its watch follows the path. Every read of a shown list goes through here, so
  // the program's own changes never cause a second read.
  void before_read(const filelist::FileList& list);
  // The list is no longer shown.
  void forget(const filelist::FileList& list);
  // Takes the notifications waiting now; true when the changes gathered are due to be shown.
  [[nodiscard]] bool poll(RunState& run, std::int64_t now);
  // Brings the run's lists, the tree beside them and the figures up to date with what was gathered.
  void show(RunState& run, std::int64_t now);

 private:
  struct Shown {
    const filelist::FileList* list = nullptr;
    std::string path;  // the folder watched
    int watch = -1;
    filelist::FolderChanges changes;
    std::unordered_set<std::string> directories;  // changed names that are or were directories
  };

  Shown& shown_for(const filelist::FileList& list);
  void rewatch(Shown& shown, const std::string& path);
  void take_events(std::int64_t now);
  void follow_setting(std::int64_t now);
  void show_one(RunState& run, Shown& shown, bool& tree_changed);

  platform::DirWatch watch_;
  std::vector<Shown> shown_;
  std::vector<platform::WatchEvent> events_;
  LivePacing pacing_;
  bool enabled_ = true;
};

// The clock of the live lists, in milliseconds; a test drives its own (null: the steady clock).
using LiveClock = std::int64_t (*)();
void set_live_clock(LiveClock clock);
[[nodiscard]] std::int64_t live_now();

// How often outside changes were shown, and how: lists patched by name, lists read whole.
struct LiveCounts {
  int shown = 0;
  int patched = 0;
  int read_whole = 0;
};
[[nodiscard]] LiveCounts& live_counts();

// The key wait of the command loop: a key, or 0 when outside changes have been shown meanwhile.
[[nodiscard]] platform::KeyCode key_or_live_changes(RunState& run);

}  // namespace app
