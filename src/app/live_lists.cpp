// Gathering outside changes for the shown lists: their watches, the notifications sorted by list and
// paired into renames, the Live Lists setting, and the key wait that lets them through.
#include "app/live_lists.h"

#include <algorithm>
#include <chrono>

#include "app/run_state.h"
#include "setup/setup_block.h"
#include "winlib/keyboard.h"
#include "winlib/screen.h"

namespace app {
namespace {

LiveClock live_clock = nullptr;

// Called while the key wait is idle; true ends the wait without a key. While the screen is dark,
// poll is not called, so nothing is gathered until it is lit again.
bool live_idle(void* context) {
  auto& run = *static_cast<RunState*>(context);
  return run.live && !winlib::screen_dark.load() && run.live->poll(run, live_now());
}

bool shows(const RunState& run, const filelist::FileList* list) {
  // Without a second list run.second.get() is null, so a null list would match it if it were not
  // ruled out first.
  return list != nullptr && (list == run.first.get() || list == run.second.get());
}

}  // namespace

void set_live_clock(LiveClock clock) {
  live_clock = clock;
}

std::int64_t live_now() {
  if (live_clock != nullptr) {
    return live_clock();
  }
  using namespace std::chrono;
  // The steady clock does not jump when the system time is set, so the pacing's differences stay
  // meaningful.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LiveCounts& live_counts() {
  static LiveCounts counts;
  return counts;
}

platform::KeyCode key_or_live_changes(RunState& run) {
  platform::KeyCode key = winlib::getkey_or_idle(live_idle, &run);
  // Showing happens here, after the wait has ended, and not inside the idle function, which only
  // gathers.
  if (key == platform::KC_NONE && run.live) {
    run.live->show(run, live_now());
  }
  return key;
}

// A list not seen before gets an entry without a watch. The reference holds only until shown_ next
// grows or shrinks.
LiveLists::Shown& LiveLists::shown_for(const filelist::FileList& list) {
  for (Shown& shown : shown_) {
    if (shown.list == &list) {
      return shown;
    }
  }
  shown_.push_back(Shown{&list, {}, -1, {}, {}});
  return shown_.back();
}

// Does nothing to the watch when the path is the same and the setting is on. The path is stored
// even while the setting is off, so that follow_setting can watch it again later. An empty path
// just ends the watch.
void LiveLists::rewatch(Shown& shown, const std::string& path) {
  if (shown.watch >= 0 && (shown.path != path || !enabled_)) {
    watch_.remove(shown.watch);
    shown.watch = -1;
  }
  shown.path = path;
  if (shown.watch < 0 && enabled_ && !path.empty()) {
    shown.watch = watch_.add(path);
  }
}

void LiveLists::before_read(const filelist::FileList& list) {
  // Waiting notifications are taken first so that those for this list are cleared below, while
  // those for the other list stay gathered. Left waiting, they would cause a second read.
  take_events(live_now());
  Shown& shown = shown_for(list);
  shown.changes.clear();
  shown.directories.clear();
  rewatch(shown, list.path);
}

void LiveLists::forget(const filelist::FileList& list) {
  auto found = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.list == &list; });
  if (found != shown_.end()) {
    if (found->watch >= 0) {
      watch_.remove(found->watch);
    }
    shown_.erase(found);
  }
}

// Turning the setting on reads every list again (changes went unseen meanwhile); off drops the watches.
void LiveLists::follow_setting(std::int64_t now) {
  // The setting is stored the other way round: 0 means on.
  bool enabled = setup::setup_block.live_lists_off == 0;
  if (enabled == enabled_) {
    return;
  }
  // Set before the loop, because rewatch decides by it whether to add or drop the watch.
  enabled_ = enabled;
  for (Shown& shown : shown_) {
    rewatch(shown, shown.path);
    shown.changes.clear();
    shown.directories.clear();
    shown.changes.lost = enabled;
  }
  if (enabled) {
    pacing_.changed(now);
  }
}

void LiveLists::take_events(std::int64_t now) {
  events_.clear();
  if (!enabled_ || watch_.read_events(events_) == 0) {
    return;
  }
  pacing_.changed(now);
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const platform::WatchEvent& event = events_[i];
    const platform::WatchEvent* paired = nullptr;
    // A rename is recognised only when its two halves follow each other with the same cookie and
    // watch: "a" moved away and "b" moved in become the pair a, b, and the second event is
    // skipped. A lone half counts as a plain changed name.
    if (event.kind == platform::WatchEventKind::moved_from && i + 1 < events_.size() &&
        events_[i + 1].kind == platform::WatchEventKind::moved_to && events_[i + 1].cookie == event.cookie &&
        events_[i + 1].watch == event.watch) {
      paired = &events_[++i];  // a rename inside the folder
    }
    for (Shown& shown : shown_) {
      // Lost notifications could have concerned any folder, so an overflow marks every list,
      // whatever watch it carries.
      if (event.kind == platform::WatchEventKind::overflow) {
        shown.changes.lost = true;
      } else if (shown.watch != event.watch) {
        continue;
      } else if (event.kind == platform::WatchEventKind::folder_gone) {
        shown.changes.folder_gone = true;
      } else if (paired != nullptr) {
        shown.changes.renames.emplace_back(event.name, paired->name);
      } else {
        shown.changes.names.insert(event.name);
      }
      if (event.directory) {
        shown.directories.insert(event.name);
        if (paired != nullptr) {
          shown.directories.insert(paired->name);
        }
      }
    }
  }
}

bool LiveLists::poll(RunState& run, std::int64_t now) {
  // Only addresses are compared, so a list that has already been destroyed is not touched here.
  std::erase_if(shown_, [&](const Shown& shown) {
    if (shows(run, shown.list)) {
      return false;
    }
    if (shown.watch >= 0) {
      watch_.remove(shown.watch);
    }
    return true;
  });
  follow_setting(now);
  take_events(now);
  for (Shown& shown : shown_) {
    // An unwatched folder cannot be asked about, and one known to be gone needs no second check.
    if (shown.watch < 0 || shown.changes.folder_gone) {
      continue;
    }
    platform::DirWatch::Presence presence = watch_.presence(shown.watch);
    if (presence == platform::DirWatch::Presence::gone) {
      shown.changes.folder_gone = true;
      pacing_.changed(now);
    } else if (presence == platform::DirWatch::Presence::replaced) {
      // The path is copied because the first rewatch empties shown.path. That step is needed: with
      // an unchanged path the old watch would be kept.
      std::string path = shown.path;
      rewatch(shown, "");
      rewatch(shown, path);
      shown.changes.lost = true;  // a new folder of the same name: read it whole
      pacing_.changed(now);
    }
  }
  return pacing_.due(now);
}

void LiveLists::show(RunState& run, std::int64_t now) {
  if (!pacing_.pending()) {
    return;
  }
  bool tree_changed = false;
  // The sum is compared after the loop to tell whether any list was really patched or read.
  int before = live_counts().patched + live_counts().read_whole;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (shows(run, shown_[i].list) && !shown_[i].changes.empty()) {
      show_one(run, shown_[i], tree_changed);
    }
  }
  // The tree is drawn once after all lists, however many of them changed it.
  if (tree_changed) {
    show_tree_beside(run);
  }
  if (tree_changed || live_counts().patched + live_counts().read_whole != before) {
    ++live_counts().shown;
  }
  std::int64_t done = live_now();
  // Must come before the check below, since it clears the pending mark that changed sets again.
  // Without that new mark, leftover changes would wait for another notification.
  pacing_.shown(now, done - now);
  // What came in while the lists were brought up to date is shown next time.
  if (std::any_of(shown_.begin(), shown_.end(), [](const Shown& shown) { return !shown.changes.empty(); })) {
    pacing_.changed(done);
  }
}

}  // namespace app
