// Patching a file list with the names that changed on disk: look each name up once, then rebuild the
// chain in one pass by merging the new and moved entries into the entries that stay.
#include "filelist/live_changes.h"

#include <algorithm>
#include <unordered_map>

#include "filelist/entry_order.h"
#include "filelist/file_list_display.h"
#include "filelist/read_directory.h"
#include "filelist/selection.h"
#include "platform/files/folder_lookup.h"
#include "setup/setup_block.h"

namespace filelist {
namespace {

constexpr std::size_t kNeighbours = 256;  // names kept on each side of the cursor for a new read

constexpr std::size_t kLookupsBetweenPauses = 256;

class HostEntryLookup final : public EntryLookup {
 public:
  platform::Result look_up(std::string_view folder, std::string_view name,
                           platform::FindBuffer& out) override {
    return folder_.describe(folder, name, out);
  }

 private:
  platform::FolderLookup folder_;
};

bool is_directory(const EntryInfo& info) {
  return (info.attr & platform::FILE_DIRECTORY) != 0;
}

// A host name as the list holds it: its OS/2 spelling, in lower case on a case-folding drive.
std::string list_spelling(const FileList& list, std::string_view host_name) {
  std::string name = platform::os2_name_of_host(host_name);
  if (list.keep_case == 0) {
    for (char& c : name) {
      c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return name;
}

// True when the sort mode places a file by what changed between `before` and `after`.
bool order_changed(const EntryInfo& before, const platform::FindBuffer& after) {
  if (is_directory(before) != ((after.attr & platform::FILE_DIRECTORY) != 0)) {
    return true;
  }
  switch (setup::setup_block.sort_mode) {
    case setup::SORT_SIZE:
      return before.size != static_cast<std::int64_t>(after.size);
    case setup::SORT_DATE:
      return before.date != after.write_date || before.time != after.write_time;
    default:
      return false;
  }
}

// Takes what the lookup found into an entry; a directory keeps a computed size.
bool take_facts(ListEntry& node, const platform::FindBuffer& found) {
  EntryInfo& info = *node.info;
  const bool keep_size = is_directory(info) && (found.attr & platform::FILE_DIRECTORY) != 0 &&
                         (node.mark & MARK_SIZE_COMPUTED) != 0;
  const auto size = keep_size ? info.size : static_cast<std::int64_t>(found.size);
  if (info.attr == found.attr && info.size == size && info.date == found.write_date &&
      info.time == found.write_time) {
    return false;
  }
  if ((found.attr & platform::FILE_DIRECTORY) == 0) {
    node.mark &= static_cast<std::uint16_t>(~MARK_SIZE_COMPUTED);
  }
  info.attr = found.attr;
  info.size = size;
  info.date = found.write_date;
  info.time = found.write_time;
  return true;
}

void recount(FileList& list) {
  list.count = 0;
  list.total_bytes = 0;
  for (const ListEntry* node = *list.head_ref; node != nullptr; node = node->next) {
    if (!is_real(*node)) {
      continue;
    }
    ++list.count;
    if (!is_directory(*node->info)) {
      list.total_bytes += node->info->size;
    }
  }
  recount_selection(*list.head_ref, list);
}

// One patch of a list: the entries by name, what leaves, what is placed anew.
class Patch {
 public:
  Patch(FileList& list, const char* mask, EntryLookup& lookup) : list_(list), mask_(mask), lookup_(lookup) {}

  // Indexes the entries whose names the changes touch (one pass over the chain, no copies).
  void index(const FolderChanges& changes) {
    std::vector<std::string> spelled;
    spelled.reserve(changes.names.size() + 2 * changes.renames.size());
    for (const std::string& name : changes.names) {
      spelled.push_back(list_spelling(list_, name));
    }
    for (const auto& [from, to] : changes.renames) {
      spelled.push_back(list_spelling(list_, from));
      spelled.push_back(list_spelling(list_, to));
    }
    std::unordered_set<std::string_view> touched(spelled.begin(), spelled.end());
    for (ListEntry* node = *list_.head_ref; node != nullptr; node = node->next) {
      if (is_real(*node) && node->info->name != nullptr && touched.count(node->info->name) != 0) {
        by_name_[node->info->name] = node;
      }
    }
  }

  // A rename keeps the entry (its marks, the cursor) under the new name; an entry it replaces leaves.
  void rename(const std::string& from_host, const std::string& to_host) {
    auto from = by_name_.find(list_spelling(list_, from_host));
    if (from == by_name_.end()) {
      return;
    }
    ListEntry* node = from->second;
    by_name_.erase(from);
    std::string to = list_spelling(list_, to_host);
    auto replaced = by_name_.find(to);
    if (replaced != by_name_.end()) {
      drop(replaced->second);
    }
    if (!set_entry_name(*node->info, to.c_str(), to.size())) {
      drop(node);
      return;
    }
    by_name_[to] = node;
    moved_.insert(node);
    changed_ = true;
  }

  // Looks a name up and brings its entry to what is on disk.
  void look_up(const std::string& host_name) {
    platform::FindBuffer found;
    bool there = lookup_.look_up(list_.path, host_name, found) == platform::NO_ERROR &&
                 entry_accepted(list_, mask_, found);
    std::string name = list_spelling(list_, host_name);
    auto known = by_name_.find(name);
    ListEntry* node = known != by_name_.end() ? known->second : nullptr;
    if (!there) {
      if (node != nullptr) {
        by_name_.erase(known);
        drop(node);
      }
      return;
    }
    if (node == nullptr) {
      add(found);
      return;
    }
    bool moves = order_changed(*node->info, found);
    if (take_facts(*node, found)) {
      changed_ = true;
      if (moves) {
        moved_.insert(node);
      }
    }
  }

  // The page's first entry after the rebuild: the old one when it stays in place, else the entry at
  // its old place.
  [[nodiscard]] const ListEntry* page_start(const ListEntry* old_first, std::int32_t old_index) const {
    if (old_first != nullptr && dropped_.count(old_first) == 0 && moved_.count(old_first) == 0) {
      return old_first;
    }
    std::int32_t moved = 0;
    return step_forward(*list_.head_ref, old_index, moved);
  }

  // Rebuilds the chain; false when no entry would be left (a new read gives the placeholder).
  bool rebuild() {
    std::vector<ListEntry*> kept;
    std::vector<ListEntry*> placed = added_;
    for (ListEntry* node = *list_.head_ref; node != nullptr; node = node->next) {
      if (dropped_.count(node) != 0) {
        continue;
      }
      (moved_.count(node) != 0 ? placed : kept).push_back(node);
    }
    if (kept.empty() && placed.empty()) {
      return false;
    }
    list_.cursor = cursor_after_drops();
    for (ListEntry* node : dropped_list_) {
      node->next = nullptr;
      free_chain(&node);
    }
    const std::uint16_t mode = setup::setup_block.sort_mode;
    auto before = [mode](const ListEntry* a, const ListEntry* b) {
      return read_order_before(mode, *a->info, *b->info);
    };
    std::stable_sort(placed.begin(), placed.end(), before);
    // Each placed entry goes before the first kept one it precedes (after kept entries of equal rank),
    // found by halving: a few new names cost a few comparisons, however long the list.
    std::vector<ListEntry*> chain;
    chain.reserve(kept.size() + placed.size());
    auto from = kept.begin();
    for (ListEntry* node : placed) {
      auto at = std::upper_bound(from, kept.end(), node, before);
      chain.insert(chain.end(), from, at);
      chain.push_back(node);
      from = at;
    }
    chain.insert(chain.end(), from, kept.end());
    for (std::size_t i = 0; i < chain.size(); ++i) {
      chain[i]->prev = i > 0 ? chain[i - 1] : nullptr;
      chain[i]->next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    }
    *list_.head_ref = chain.front();
    if (list_.cursor == nullptr) {
      list_.cursor = chain.front();
    }
    return true;
  }

  [[nodiscard]] bool changed() const { return changed_; }

 private:
  void add(const platform::FindBuffer& found) {
    ListEntry* node = new_entry();
    if (node == nullptr) {
      return;  // the allocation wrappers have reported it; the entry is left out
    }
    if (!set_entry_name(*node->info, found.name.data(), found.name.size())) {
      free_chain(&node);
      return;
    }
    node->info->attr = found.attr;
    node->info->size = static_cast<std::int64_t>(found.size);
    node->info->date = found.write_date;
    node->info->time = found.write_time;
    by_name_[found.name] = node;
    added_.push_back(node);
    changed_ = true;
  }

  void drop(ListEntry* node) {
    if (dropped_.insert(node).second) {
      dropped_list_.push_back(node);
      moved_.erase(node);
      changed_ = true;
    }
  }

  // The cursor entry, or when it leaves the following entry that stays (the preceding one at the end).
  ListEntry* cursor_after_drops() const {
    ListEntry* cursor = list_.cursor;
    if (cursor == nullptr || dropped_.count(cursor) == 0) {
      return cursor;
    }
    for (ListEntry* node = cursor->next; node != nullptr; node = node->next) {
      if (dropped_.count(node) == 0) {
        return node;
      }
    }
    for (ListEntry* node = cursor->prev; node != nullptr; node = node->prev) {
      if (dropped_.count(node) == 0) {
        return node;
      }
    }
    return added_.empty() ? nullptr : added_.front();
  }

  FileList& list_;
  const char* mask_;
  EntryLookup& lookup_;
  std::unordered_map<std::string, ListEntry*> by_name_;
  std::unordered_set<const ListEntry*> dropped_;
  std::vector<ListEntry*> dropped_list_;
  std::unordered_set<const ListEntry*> moved_;
  std::vector<ListEntry*> added_;
  bool changed_ = false;
};

}  // namespace

std::unique_ptr<EntryLookup> host_entry_lookup() {
  return std::make_unique<HostEntryLookup>();
}

ChangeOutcome apply_changes(FileList& list, const char* mask, const FolderChanges& changes,
                            EntryLookup& lookup, const std::function<void()>& meanwhile) {
  if (changes.lost || changes.folder_gone || *list.head_ref == nullptr || list.count == 0) {
    return ChangeOutcome::read_again;
  }
  if (changes.renames.empty() && changes.names.empty()) {
    return ChangeOutcome::unchanged;
  }
  const ListEntry* old_first = list.cursor != nullptr ? first_shown(list.cursor, list) : nullptr;
  const std::int32_t old_first_index = old_first != nullptr ? entry_index(*list.head_ref, old_first) : 0;
  Patch patch(list, mask, lookup);
  patch.index(changes);
  std::vector<std::string> names;
  for (const auto& [from, to] : changes.renames) {
    patch.rename(from, to);
    names.push_back(from);
    names.push_back(to);
  }
  names.insert(names.end(), changes.names.begin(), changes.names.end());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (std::size_t i = 0; i < names.size(); ++i) {
    patch.look_up(names[i]);
    if (meanwhile && (i + 1) % kLookupsBetweenPauses == 0) {
      meanwhile();
    }
  }
  if (!patch.changed()) {
    return ChangeOutcome::unchanged;
  }
  if (!patch.rebuild()) {
    return ChangeOutcome::read_again;
  }
  recount(list);
  settle_cursor(list, patch.page_start(old_first, std::max(old_first_index, 0)));
  return ChangeOutcome::changed;
}

void settle_cursor(FileList& list, const ListEntry* first) {
  const ListEntry* head = *list.head_ref;
  list.cursor_index = list.cursor != nullptr ? std::max(entry_index(head, list.cursor), 0) : 0;
  const int width = list.col_width_draw > 0 ? list.col_width_draw : 1;
  const int rows = list.rows_per_column > 0 ? list.rows_per_column : 1;
  int columns = 0;
  for (int x = 1; x + width < list.win_width; x += width) {
    ++columns;  // the columns a page draws
  }
  const std::int32_t first_index = first != nullptr ? entry_index(head, first) : -1;
  const std::int32_t distance = list.cursor_index - first_index;
  if (first_index >= 0 && distance >= 0 && distance < std::max(columns, 1) * rows) {
    list.cursor_x = static_cast<std::int16_t>((distance / rows) * width + 1);
    list.cursor_y = static_cast<std::int16_t>(distance % rows + 1);
  } else {
    place_cursor(list, list.cursor_index);
  }
}

KeptListState::KeptListState(const FileList& list) {
  const ListEntry* cursor = list.cursor;
  if (cursor != nullptr && is_real(*cursor) && cursor->info->name != nullptr) {
    cursor_name_ = cursor->info->name;
    for (const ListEntry* node = cursor->next; node != nullptr && after_.size() < kNeighbours;
         node = node->next) {
      after_.emplace_back(node->info->name);
    }
    for (const ListEntry* node = cursor->prev; node != nullptr && before_.size() < kNeighbours;
         node = node->prev) {
      before_.emplace_back(node->info->name);
    }
  }
  for (const ListEntry* node = *list.head_ref; node != nullptr; node = node->next) {
    if (is_real(*node) && node->mark != 0 && node->info->name != nullptr) {
      marked_.push_back({node->info->name, {node->mark, node->info->size}});
    }
  }
  if (cursor != nullptr) {
    const ListEntry* first = first_shown(list.cursor, list);
    first_index_ = std::max(entry_index(*list.head_ref, first), 0);
    if (first != nullptr && first->info->name != nullptr) {
      first_name_ = first->info->name;
    }
  }
}

void KeptListState::restore(FileList& list) const {
  std::unordered_map<std::string_view, ListEntry*> by_name;
  for (ListEntry* node = *list.head_ref; node != nullptr; node = node->next) {
    if (is_real(*node) && node->info->name != nullptr) {
      by_name.emplace(node->info->name, node);
    }
  }
  for (const auto& [name, facts] : marked_) {
    auto found = by_name.find(name);
    if (found == by_name.end()) {
      continue;
    }
    ListEntry& node = *found->second;
    const bool computed = (facts.first & MARK_SIZE_COMPUTED) != 0;
    if (computed && !is_directory(*node.info)) {
      continue;
    }
    node.mark = facts.first;
    if (computed) {
      node.info->size = facts.second;
    }
  }
  recount(list);
  ListEntry* cursor = nullptr;
  for (const std::vector<std::string>* names : {&after_, &before_}) {
    if (cursor == nullptr && !cursor_name_.empty()) {
      auto found = by_name.find(cursor_name_);
      cursor = found != by_name.end() ? found->second : nullptr;
    }
    for (std::size_t i = 0; cursor == nullptr && i < names->size(); ++i) {
      auto found = by_name.find((*names)[i]);
      cursor = found != by_name.end() ? found->second : nullptr;
    }
  }
  list.cursor = cursor != nullptr ? cursor : *list.head_ref;
  auto first = by_name.find(first_name_);
  std::int32_t moved = 0;
  settle_cursor(list,
                first != by_name.end() ? first->second : step_forward(*list.head_ref, first_index_, moved));
}

}  // namespace filelist
