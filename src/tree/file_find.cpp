// File find over the platform walk: folders become nodes of the find tree as the walk enters them,
// matching files become entries of the global list, ordered once at the end.
#include "tree/file_find.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "filelist/entry_order.h"
#include "filelist/file_list_display.h"
#include "filelist/read_directory.h"
#include "platform/files/dir_walk.h"
#include "platform/files/os2_path.h"
#include "setup/setup_block.h"
#include "tree/find_window.h"
#include "tree/work_progress.h"
#include "winlib/message_box.h"
#include "winlib/wild_match.h"

namespace tree {
namespace {

using platform::WalkStep;

constexpr auto kFlashGap = std::chrono::seconds(1);  // unreadable folders flash at most once a second

void lower_ascii(std::string& name) {
  for (char& c : name) {
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
}

bool beginner() {
  return setup::setup_block.user_level == setup::LEVEL_BEGINNER;
}

// Whether the search looks at the file `name` (its OS/2 spelling, folded on a case-blind drive).
bool looks_at(const std::string& mask, const std::string& name, bool hide_dot_names) {
  return !(name.front() == '.' && hide_dot_names) && winlib::list_mask_match(mask.c_str(), name.c_str()) != 0;
}

}  // namespace

// The walk's visitor: the folder stack as tree nodes, the hits as a chain in found order.
struct FileFind::Walk final : platform::WalkVisitor {
  Walk(filelist::FileList& hits, TreeNode& tree_root, std::string_view name_pattern, FileTest file_test)
      : list(hits), root(tree_root), pattern(name_pattern), test(file_test), last_node(&tree_root) {}

  WalkStep enter(const platform::WalkEntry& folder) override {
    if (folder.depth == 0) {
      prefix = std::string(folder.start_os2);
      if (prefix.back() != '\\') {
        prefix += '\\';
      }
      stack.push_back({&root, prefix.size()});
    } else {
      bool hidden = folder.name.front() == '.';
      if ((hidden && beginner()) || folder.depth > MAX_DEPTH) {
        return WalkStep::skip;
      }
      std::string folder_name = folder.os2_name();
      TreeNode* node = insert_node(root, last_node, folder_name, static_cast<std::uint16_t>(folder.depth));
      if (node == nullptr) {
        return WalkStep::skip;
      }
      last_node = node;
      prefix.resize(stack.back().prefix_length);
      prefix.append(folder_name);
      prefix += '\\';
      stack.push_back({node, prefix.size()});
    }
    window.folder(prefix);
    return keep_going();
  }

  WalkStep leave(const platform::WalkEntry& /*folder*/, bool /*complete*/) override {
    stack.pop_back();
    if (!stack.empty()) {
      prefix.resize(stack.back().prefix_length);
      window.folder(prefix);
    }
    return WalkStep::go_on;
  }

  WalkStep visit(const platform::WalkEntry& entry) override {
    name = entry.os2_name();
    if (list.keep_case == 0) {
      lower_ascii(name);
    }
    if (!looks_at(pattern, name, beginner())) {
      return WalkStep::go_on;
    }
    platform::FindBuffer found;
    if (platform::walk_describe(entry, found) != platform::NO_ERROR ||
        (found.attr & platform::FILE_DIRECTORY) != 0 ||
        ((found.attr & platform::FILE_HIDDEN) != 0 && beginner())) {
      return WalkStep::go_on;
    }
    if (entry.facts != nullptr && (entry.facts->read & platform::WALK_READ_PROBE) != 0 &&
        !entry.facts->probe) {
      return keep_going();  // the probe found that the test would not take it
    }
    std::string full = std::string(prefix).append(name);
    int answer = test != nullptr ? test(full) : TEST_TAKE;
    if (answer == TEST_TAKE || answer == TEST_TAKE_AND_STOP) {
      add_hit(found, full);
    }
    if (answer == TEST_TAKE_AND_STOP) {
      return WalkStep::stop;
    }
    return keep_going();
  }

  WalkStep not_entered(const platform::WalkEntry& folder, platform::WalkRefusal reason,
                       platform::Result error) override {
    if (reason == platform::WalkRefusal::unreadable) {
      flash_unreadable(folder, error);
    }
    return keep_going();
  }

  void add_hit(const platform::FindBuffer& found, const std::string& full) {
    filelist::ListEntry* node = filelist::new_entry();
    if (node == nullptr || !filelist::set_entry_name(*node->info, name.data(), name.size())) {
      filelist::free_chain(&node);
      return;  // the allocation wrappers have reported it; the hit is dropped
    }
    node->info->attr = found.attr;
    node->info->size = static_cast<std::int64_t>(found.size);
    node->info->date = found.write_date;
    node->info->time = found.write_time;
    node->dir = stack.back().node;
    if (last_hit == nullptr) {
      *list.head_ref = node;
    } else {
      last_hit->next = node;
      node->prev = last_hit;
    }
    last_hit = node;
    ++list.count;
    list.total_bytes += node->info->size;
    char line[512];
    std::snprintf(line, sizeof line, FIND_LOG_FORMAT, full.c_str(), static_cast<long long>(found.size),
                  found.write_date & 0x1F, (found.write_date >> 5) & 0x0F, 1980 + (found.write_date >> 9));
    window.log(line);
  }

  void flash_unreadable(const platform::WalkEntry& folder, platform::Result error) {
    auto now = std::chrono::steady_clock::now();
    if (flashed && now - last_flash < kFlashGap) {
      return;  // a thousand unreadable folders do not take a thousand flashes
    }
    flashed = true;
    last_flash = now;
    std::string path = folder.os2_path();
    if (path.back() != '\\') {
      path += '\\';
    }
    path += "*.*";
    winlib::msg_flash(error == platform::ERROR_ACCESS_DENIED ? FIND_ACCESS_ERROR : FIND_NO_ENTRY,
                      path.c_str());
  }

  WalkStep keep_going() {
    window.show();
    if (pace.keys_due() && cancel_asked()) {
      return WalkStep::stop;
    }
    return WalkStep::go_on;
  }

  struct Level {
    TreeNode* node;
    std::size_t prefix_length;
  };

  filelist::FileList& list;
  TreeNode& root;
  std::string pattern;
  FileTest test;
  TreeNode* last_node;
  filelist::ListEntry* last_hit = nullptr;
  std::vector<Level> stack;
  std::string prefix;  // the folder being searched, with its trailing "\"
  std::string name;
  FindWindow window;
  WorkPace pace;
  bool flashed = false;
  std::chrono::steady_clock::time_point last_flash{};
};

FileFind::FileFind() = default;

FileFind::~FileFind() {
  list_.reset();  // the entries point into the tree
  free_tree(root_);
}

void FileFind::search(std::string_view start, std::string_view pattern, FileTest test, FileProbe probe) {
  list_ = filelist::create_file_list(filelist::KIND_SINGLE);
  if (!list_ || !reset_root(root_) || !set_root_name(root_, start)) {
    list_.reset();
    return;
  }
  filelist::FileList& list = *list_;
  list.flags = filelist::GLOBAL_LIST | filelist::VIEW_FULL;
  list.col_width = filelist::view_col_width(filelist::VIEW_FULL, list.kind, true);
  filelist::refresh_drive_facts(list);
  list.path[start.copy(list.path, filelist::PATH_BUFFER - 1)] = '\0';
  {
    Walk walk(list, root_, pattern, test);
    platform::WalkEnd end = platform::WalkEnd::completed;
    platform::WalkOptions options;
    options.order = platform::WalkOrder::by_name;  // the same hits in the same order on every host
    // Folders are read ahead with the facts of the names that match: the test (a text search) only
    // reads files, so nothing the walk has not reached yet changes under it.
    options.workers = platform::walk_workers();
    options.read_ahead = platform::WALK_READ_DESCRIBE;
    if (test != nullptr && probe != nullptr) {
      options.read_ahead |= platform::WALK_READ_PROBE;
      options.probe = probe;
    }
    bool fold = list.keep_case == 0;
    std::string mask(pattern);
    options.wants_facts = [fold, mask](std::string_view entry_name, platform::WalkKind kind) {
      if (kind == platform::WalkKind::directory) {
        return false;
      }
      std::string folded(entry_name);
      if (fold) {
        lower_ascii(folded);
      }
      return winlib::mask_match(mask.c_str(), folded.c_str()) != 0;
    };
    // Names the walk's visitor would pass over are left out as the folders are read: the same test,
    // on the workers' threads.
    bool hide_dot_names = beginner();
    options.keeps = [fold, mask, hide_dot_names](std::string_view entry_name, platform::WalkKind kind) {
      if (kind == platform::WalkKind::directory) {
        return true;
      }
      std::string name = platform::os2_name_of_host(entry_name);
      if (fold) {
        lower_ascii(name);
      }
      return looks_at(mask, name, hide_dot_names);
    };
    (void)platform::walk_directory(start, walk, options, end);
  }
  filelist::arrange_as_read(list.head_ref, setup::setup_block.sort_mode);
  list.cursor = *list.head_ref;
  list.cursor_index = 0;
  list.cursor_x = 1;
  list.cursor_y = 1;
  link_parents(root_);
}

bool find_dir_path(const TreeNode* dir, std::string& path) {
  if (dir == nullptr) {
    return false;
  }
  std::vector<const TreeNode*> chain;
  const TreeNode* at = dir;
  for (; at->depth > 0 && at->parent != nullptr && at->parent != at; at = at->parent) {
    chain.push_back(at);
  }
  path = at->name != nullptr ? at->name : "";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (path.empty() || path.back() != '\\') {
      path += '\\';
    }
    path += (*it)->name;
  }
  return true;
}

}  // namespace tree
