// Reading a directory into a file list: the search, the mask, the totals, the placeholder after a failed
// search, and the order of reading built once at the end with a stable sort.
#include "filelist/read_directory.h"

#include <algorithm>
#include <cstring>

#include "filelist/entry_order.h"
#include "setup/setup_block.h"
#include "winlib/wild_match.h"

namespace filelist {
namespace {

DirPathFunction dir_path_function = nullptr;

// Shows the reading message for as long as it lives.
class ReadingMessage {
 public:
  ReadingMessage(ReadDirectoryUi& ui, bool shown) : ui_(ui), shown_(shown) {
    if (shown_) {
      ui_.show_reading();
    }
  }
  ~ReadingMessage() {
    if (shown_) {
      ui_.hide_reading();
    }
  }
  ReadingMessage(const ReadingMessage&) = delete;
  ReadingMessage& operator=(const ReadingMessage&) = delete;

 private:
  ReadDirectoryUi& ui_;
  bool shown_;
};

void lower_ascii(std::string& name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
}

bool is_directory(std::uint8_t attr) {
  return (attr & platform::FILE_DIRECTORY) != 0;
}

// Directories other than "." pass any mask; files must match it ("." never does). A file whose name
// begins with "." is hidden: it comes only at the levels that list hidden entries, and then like any
// other name.
bool passes_mask(const platform::FindBuffer& found, const char* mask) {
  if (found.name == ".") {
    return winlib::mask_match(mask, ".") != 0;
  }
  return is_directory(found.attr) || winlib::list_mask_match(mask, found.name.c_str()) != 0;
}

void take_drive_facts(const DriveFacts& facts, FileList& list) {
  const std::size_t length = std::min(facts.label.size(), LABEL_BUFFER - 1);
  std::memcpy(list.label, facts.label.data(), length);
  list.label[length] = '\0';
  if (!facts.known) {
    return;
  }
  list.fs_type = facts.fs_type;
  list.sectors_per_unit = facts.sectors_per_unit;
  list.units_total = facts.units_total;
  list.units_free = facts.units_free;
  list.bytes_per_sector = facts.bytes_per_sector;
  list.keep_case = facts.keeps_case ? 1 : 0;
}

// Turns the first node into the placeholder that keeps a list non-empty: ".." (a directory) after an
// access error, " " otherwise. It is never drawn or counted.
void make_placeholder(ListEntry& node, bool access_denied) {
  node.mark = MARK_PLACEHOLDER;
  std::strcpy(node.info->name, access_denied ? ".." : " ");
  node.info->attr = access_denied ? platform::FILE_DIRECTORY : 0;
}

// Builds the chain in found order; the order of reading is made once at the end.
class ChainBuilder {
 public:
  ChainBuilder(ListEntry** head_ref, FileList& list) : head_ref_(head_ref), list_(list) {}

  void add(ListEntry* first_node, const platform::FindBuffer& found) {
    ListEntry* node = accepted_ == 0 ? first_node : new_entry();
    if (node == nullptr || !set_entry_name(*node->info, found.name.data(), found.name.size())) {
      if (node != first_node) {
        free_chain(&node);
      }
      return;  // the allocation wrappers have reported it; the entry is skipped
    }
    node->info->attr = found.attr;
    node->info->time = found.write_time;
    node->info->date = found.write_date;
    node->info->size = static_cast<std::int64_t>(found.size);
    if (node != first_node) {
      node->prev = last_;
      last_->next = node;
    }
    last_ = node;
    ++accepted_;
    ++list_.count;
    if (!is_directory(found.attr)) {
      list_.total_bytes += node->info->size;
    }
  }

  [[nodiscard]] int accepted() const { return accepted_; }

  void finish() { arrange_as_read(head_ref_, setup::setup_block.sort_mode); }

 private:
  ListEntry** head_ref_;
  FileList& list_;
  ListEntry* last_ = nullptr;
  int accepted_ = 0;
};

// Takes the entries of a started search until its end or a cancel.
void take_entries(ListEntry** head_ref, const char* mask, FileList& list, ReadDirectoryUi& ui,
                  DirectorySource& source, platform::FindBuffer& found) {
  ChainBuilder builder(head_ref, list);
  bool further = false;
  do {
    if (list.keep_case == 0) {
      lower_ascii(found.name);
    }
    if (passes_mask(found, mask)) {
      builder.add(*head_ref, found);
    }
    if (further && builder.accepted() > 0 && ui.cancel_requested()) {
      break;
    }
    further = true;
  } while (source.next(found) == platform::NO_ERROR);
  if (builder.accepted() == 0) {
    make_placeholder(**head_ref, false);  // nothing passed the mask: the list still needs a named node
  }
  builder.finish();
}

}  // namespace

void set_dir_path_function(DirPathFunction function) {
  dir_path_function = function;
}

std::string entry_folder(const ListEntry& node, const FileList& list) {
  std::string folder;
  if ((list.flags & GLOBAL_LIST) == 0 || dir_path_function == nullptr ||
      !dir_path_function(node.dir, folder)) {
    folder.clear();
  }
  return folder;
}

bool dir_path_of(const tree::TreeNode* dir, std::string& path) {
  return dir != nullptr && dir_path_function != nullptr && dir_path_function(dir, path);
}

std::string entry_full_path(const ListEntry& node) {
  std::string path;
  if (dir_path_of(node.dir, path) && (path.empty() || path.back() != '\\')) {
    path += '\\';
  }
  if (node.info != nullptr && node.info->name != nullptr) {
    path += node.info->name;
  }
  return path;
}

std::uint8_t search_attributes(std::uint16_t kind) {
  std::uint8_t attr = platform::FILE_READONLY | platform::FILE_SYSTEM | platform::FILE_ARCHIVE;
  if (setup::setup_block.user_level != setup::LEVEL_BEGINNER) {
    attr |= platform::FILE_HIDDEN;
  }
  if (kind != KIND_NO_DIRS) {
    attr |= platform::FILE_DIRECTORY;
  }
  return attr;
}

bool entry_accepted(const FileList& list, const char* mask, platform::FindBuffer& found) {
  if (list.keep_case == 0) {
    lower_ascii(found.name);
  }
  const std::uint8_t special = platform::FILE_HIDDEN | platform::FILE_SYSTEM | platform::FILE_DIRECTORY;
  if ((found.attr & special & ~search_attributes(list.kind)) != 0 || found.name == "." ||
      found.name == "..") {
    return false;
  }
  return passes_mask(found, mask);
}

int read_directory(ListEntry** head_ref, const char* mask, FileList& list, ReadDirectoryUi& ui,
                   DirectorySource& source) {
  ReadingMessage message(ui, list.kind == KIND_SINGLE);
  list.count = 0;
  list.total_bytes = 0;
  free_chain(head_ref);
  list.keep_case = 0;
  DriveFacts facts;
  source.drive_facts(facts);
  platform::FindBuffer found;
  const platform::Result result = source.first("*.*", search_attributes(list.kind), found);
  take_drive_facts(facts, list);
  list.sel_count = 0;
  list.sel_bytes = 0;
  ListEntry* first = nullptr;
  if (new_loose_entry(&first) != 0) {
    source.close();
    list.cursor = nullptr;
    return 0;
  }
  *head_ref = first;
  if (result != platform::NO_ERROR) {
    const bool denied = result == platform::ERROR_ACCESS_DENIED;
    make_placeholder(*first, denied);
    if (denied) {
      ui.show_access_error();
    }
  } else {
    take_entries(head_ref, mask, list, ui, source, found);
  }
  source.close();
  list.cursor = *head_ref;  // the old cursor entry has been freed
  return 0;
}

void refresh_drive_facts(FileList& list, DirectorySource& source) {
  DriveFacts facts;
  source.drive_facts(facts);
  take_drive_facts(facts, list);
}

platform::Result refresh_entry(ListEntry& node, FileList& list, DirectorySource& source) {
  EntryInfo& info = *node.info;
  if (info.name == nullptr || std::strcmp(info.name, "..") == 0) {
    return platform::NO_ERROR;
  }
  std::string search;
  if ((list.flags & GLOBAL_LIST) != 0 && dir_path_function != nullptr &&
      dir_path_function(node.dir, search)) {
    if (search.empty() || search.back() != '\\') {
      search += '\\';
    }
  }
  search += info.name;
  // The name may hold wildcard characters, so the search can find other entries first: take the one
  // whose name is the entry's own.
  platform::FindBuffer found;
  platform::Result result = source.first(search, search_attributes(list.kind), found);
  while (result == platform::NO_ERROR) {
    if (list.keep_case == 0) {
      lower_ascii(found.name);
    }
    if (found.name == info.name) {
      break;
    }
    result = source.next(found);
  }
  source.close();
  if (result != platform::NO_ERROR) {
    return result;
  }
  const auto size = static_cast<std::int64_t>(found.size);
  if (!is_directory(info.attr)) {
    list.total_bytes += size - info.size;
  } else {
    node.mark &= static_cast<std::uint16_t>(~MARK_SIZE_COMPUTED);  // the size is no longer the computed one
  }
  info.attr = found.attr;
  info.size = size;
  info.time = found.write_time;
  info.date = found.write_date;
  return platform::NO_ERROR;
}

}  // namespace filelist
