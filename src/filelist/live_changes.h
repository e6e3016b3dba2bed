// Bringing a file list up to date with changes made on disk by other programs: the names that changed
// are looked up again and their entries added, updated, moved or dropped in the order of reading,
// while the cursor entry, the selection and the cursor's cell on the page stay.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "filelist/file_list.h"
#include "platform/files/dir_search.h"
#include "platform/system/result.h"

namespace filelist {

// What changed in one list's folder since the list was last brought up to date.
struct FolderChanges {
  std::vector<std::pair<std::string, std::string>> renames;  // old and new name, oldest first
  std::unordered_set<std::string> names;  // names to look up again, as the host spells them
  bool lost = false;                      // changes were lost: the whole folder must be read again
  bool folder_gone = false;               // the folder itself went away

  [[nodiscard]] bool empty() const { return renames.empty() && names.empty() && !lost && !folder_gone; }
  void clear() { *this = FolderChanges{}; }
};

// Looks one entry of a folder up on disk, as a directory search would describe it.
class EntryLookup {
 public:
  virtual ~EntryLookup() = default;
  [[nodiscard]] virtual platform::Result look_up(std::string_view folder, std::string_view name,
                                                 platform::FindBuffer& out) = 0;
};
// A lookup on the host's drives; it keeps the folder open while it lives, so one serves one patch.
[[nodiscard]] std::unique_ptr<EntryLookup> host_entry_lookup();

enum class ChangeOutcome {
  unchanged,  // the list already showed what is on disk
  changed,    // entries or totals changed: the list is to be drawn again
  read_again  // the list cannot be patched (lost changes, or it has no entry left): read it whole
};

// Brings `list` (which shows the folder `list.path` under `mask`) up to date for `changes`; `meanwhile`
// (when given) runs after every few hundred lookups, so that a long patch can take in what the disk
// reports meanwhile. Renamed
// entries keep their marks and stay the cursor entry; a removed cursor entry passes the cursor to the
// following entry (the preceding one at the end). The page keeps its first entry (or its place when
// that entry left or moved) as long as the cursor entry is on it. Totals and the selection's totals
// are recounted.
[[nodiscard]] ChangeOutcome apply_changes(FileList& list, const char* mask, const FolderChanges& changes,
                                          EntryLookup& lookup, const std::function<void()>& meanwhile = {});

// What a whole new read must keep: the cursor entry (or its nearest neighbours), the page's first entry
// and the marks of the entries by name.
class KeptListState {
 public:
  // Takes the state of `list` before it is read again.
  explicit KeptListState(const FileList& list);
  // Puts the state back into the newly read `list`.
  void restore(FileList& list) const;

 private:
  std::string cursor_name_;
  std::vector<std::string> after_;   // names following the cursor entry, nearest first
  std::vector<std::string> before_;  // names preceding it, nearest first
  std::vector<std::pair<std::string, std::pair<std::uint16_t, std::int64_t>>> marked_;  // mark, size
  std::string first_name_;        // the page's first entry
  std::int32_t first_index_ = 0;  // and its place
};

// The cursor's cell for a page that begins with `first`: where the cursor entry stands on that page,
// or, when it is not on it (or `first` is null), where a new read would put it. The cursor's index is
// counted again.
void settle_cursor(FileList& list, const ListEntry* first);

}  // namespace filelist
