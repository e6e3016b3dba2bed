// File find: every file below a directory whose name matches a pattern, gathered into a global list
// whose entries name their directories by the nodes of a tree built on the way.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "filelist/file_list.h"
#include "tree/tree_node.h"

namespace tree {

inline constexpr const char* FIND_TITLE = "  FileFind  ";
inline constexpr const char* NO_FILES_FOUND = " No Files found ! ";
inline constexpr const char* FIND_ACCESS_ERROR = "ACCESS ERROR\n%s";
inline constexpr const char* FIND_NO_ENTRY = "NOENTRY\n%s";
inline constexpr const char* FIND_LOG_FORMAT = "%-40s Bytes : %-9lld %02d.%02d.%d";

// Answers of a per-file test.
inline constexpr int TEST_TAKE = 1;              // the file is a hit
inline constexpr int TEST_TAKE_AND_STOP = 0x1B;  // the file is a hit and the whole search stops
// A per-file test: gets a matching file's full path; any other answer skips the file.
using FileTest = int (*)(const std::string& full_path);
// A check that may run on worker threads ahead of the test, side by side: false when the test would
// surely not take the file (the test is then not called for it).
// It ends early (any answer) once `stopping` is set.
using FileProbe = bool (*)(const std::string& full_path, const std::atomic<bool>& stopping);

// One file find: the global list of hits and the tree of the directories searched. The tree's root holds
// the start directory ("C:\DOC"); every hit's `dir` is the node of its directory.
class FileFind {
 public:
  FileFind();
  ~FileFind();
  FileFind(const FileFind&) = delete;
  FileFind& operator=(const FileFind&) = delete;

  // Searches `start` (a full directory path, "C:\" or "C:\DOC") and everything below it for files whose
  // names match `pattern`, with the find window, Esc and its question, and flashed messages for folders
  // that cannot be read (at most one a second). `test` may be null. The hits are in the order a
  // directory read gives, arranged once at the end.
  void search(std::string_view start, std::string_view pattern, FileTest test, FileProbe probe = nullptr);

  [[nodiscard]] std::int32_t hits() const { return list_ ? list_->count : 0; }
  // The global list (flags GLOBAL_LIST | VIEW_FULL) for a run; the tree stays here and must outlive it.
  [[nodiscard]] filelist::FileListPtr take_list() { return std::move(list_); }
  [[nodiscard]] TreeNode& tree() { return root_; }

 private:
  struct Walk;
  filelist::FileListPtr list_;
  TreeNode root_{};
};

// The full path of a find tree's node ("C:\DOC\SUB"): the root's start directory and the names below it.
// Installed as the file lists' directory path function. False for a null node.
bool find_dir_path(const TreeNode* dir, std::string& path);

}  // namespace tree
