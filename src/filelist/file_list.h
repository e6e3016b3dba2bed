// The file list records: one directory as a doubly linked chain of entries with its totals and view state,
// and the routines that build, walk and free the chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/files/os2_path.h"

namespace winlib {
struct Window;
}
namespace tree {
struct TreeNode;
}

namespace filelist {

// Bits of an entry's `mark` word.
inline constexpr std::uint16_t MARK_SELECTED = 0x0001;  // the file is selected
inline constexpr std::uint16_t MARK_PLACEHOLDER =
    0x0080;                                            // keeps a failed read's list non-empty; never drawn
inline constexpr std::uint16_t MARK_OLDER = 0x0100;    // compare: older than on the other side
inline constexpr std::uint16_t MARK_NEWER = 0x0200;    // compare: newer
inline constexpr std::uint16_t MARK_MISSING = 0x0400;  // compare: missing on the other side
inline constexpr std::uint16_t MARK_SMALLER = 0x0800;  // compare: smaller
inline constexpr std::uint16_t MARK_LARGER = 0x1000;   // compare: larger
inline constexpr std::uint16_t MARK_SIZE_COMPUTED = 0x2000;  // a directory's computed size is in `size`

// List kinds.
inline constexpr std::uint16_t KIND_SINGLE = 0;     // one list
inline constexpr std::uint16_t KIND_TREE = 1;       // a list beside the directory tree
inline constexpr std::uint16_t KIND_NO_DIRS = 2;    // a list without directories
inline constexpr std::uint16_t KIND_TWO_LISTS = 3;  // one of two lists

// Bits of a list's `flags` word.
inline constexpr std::uint16_t VIEW_BRIEF = 0x0001;   // names in columns
inline constexpr std::uint16_t VIEW_FULL = 0x0002;    // one entry a row with size, date, time, attributes
inline constexpr std::uint16_t VIEW_SIZE = 0x0004;    // one entry a row with the size
inline constexpr std::uint16_t VIEW_MASK = 0x0007;    // the view bits
inline constexpr std::uint16_t GLOBAL_LIST = 0x0080;  // entries come from many directories
inline constexpr std::uint16_t GLOBAL_FULL_PATH = 0x0004;  // with GLOBAL_LIST: show each entry's full path

// Requests a menu handler leaves for the command loop.
inline constexpr std::uint16_t REQUEST_REDRAW = 2;
inline constexpr std::uint16_t REQUEST_LAYOUT = 3;
inline constexpr std::uint16_t REQUEST_RESORT = 5;

// A path of at most platform::MAX_PATH_CHARS characters (of up to four bytes each) and its zero.
inline constexpr std::size_t PATH_BUFFER = 4 * platform::MAX_PATH_CHARS + 1;
inline constexpr std::size_t LABEL_BUFFER = 12;  // a volume label of at most 11 characters and its zero
inline constexpr std::size_t LOOSE_NAME = 256;   // name buffer of a loose or placeholder entry

// Module names that allocation diagnostics report.
inline constexpr const char* CHAIN_MODULE = "w_sellst";
inline constexpr const char* LIST_MODULE = "w_select";

// What is known of one entry. Sizes are 64-bit so files over 2 GiB keep their size.
struct EntryInfo {
  std::uint8_t attr;   // FILE_* bits of the platform: read-only, hidden, system, directory, archive, link
  std::uint16_t time;  // last-write time, packed: bits 0-4 seconds/2, 5-10 minutes, 11-15 hours
  std::uint16_t date;  // last-write date, packed: bits 0-4 day, 5-8 month, 9-15 years since 1980
  std::int64_t size;   // bytes; for a directory with MARK_SIZE_COMPUTED the computed total
  char* name;          // owned, allocated to its length plus one (or LOOSE_NAME bytes)
};

// One entry of a chain. The node owns its info record.
struct ListEntry {
  ListEntry* next;
  ListEntry* prev;
  EntryInfo* info;
  std::uint16_t mark;   // MARK_* bits
  tree::TreeNode* dir;  // in a global list, the tree node of the entry's directory; else null
};

// One directory as a window shows it. Counts are 32-bit and byte totals 64-bit.
struct FileList {
  FileList* other;         // the second list of a two-list screen (set in the first)
  FileList* back;          // the first list (set in the second)
  winlib::Window* window;  // the window that shows this list
  ListEntry** head_ref;    // the variable holding the first entry; rebuilding routines write through it
  ListEntry* cursor;       // the entry under the cursor while the keyboard is elsewhere
  std::int16_t win_x;
  std::int16_t rows_avail;
  std::int16_t win_width;
  std::int16_t col_width_draw;
  std::int32_t cursor_index;
  std::int16_t cursor_y;
  std::int16_t cursor_x;
  std::int16_t rows_per_column;
  std::int16_t col_width;
  std::uint16_t kind;        // KIND_*
  std::int32_t sel_count;    // selected files
  std::int64_t sel_bytes;    // their total size
  std::int32_t count;        // files and directories, placeholders not counted
  std::int64_t total_bytes;  // total size of the files
  std::uint32_t sectors_per_unit;
  std::uint64_t units_total;
  std::uint64_t units_free;
  std::uint16_t bytes_per_sector;
  std::uint16_t fs_type;  // 1 FAT, 2 HPFS, 3 IFSNFS, 99 any other
  std::uint16_t flags;    // VIEW_* bits, GLOBAL_LIST, GLOBAL_FULL_PATH
  char label[LABEL_BUFFER];
  std::uint16_t request;      // REQUEST_* left by a menu handler; 0 none
  std::uint16_t pending_key;  // key the command loop processes next; 0 none
  std::uint16_t keep_case;    // 1 when names keep the case the file system gives them
  tree::TreeNode* tree;       // the directory tree shown beside the list, owned by the tree window
  char path[PATH_BUFFER];     // the list's directory, also the window title
  ListEntry* head;  // the list's own head variable; `head_ref` points here unless a run gives another
};

// Frees a list record and the chain its `head_ref` holds.
struct FileListDeleter {
  void operator()(FileList* list) const;
};
using FileListPtr = std::unique_ptr<FileList, FileListDeleter>;

// A zero-filled list record whose `head_ref` points at its own `head`; null when allocation failed.
[[nodiscard]] FileListPtr create_file_list(std::uint16_t kind);

// Frees every node, info record and name of the chain `*head_ref` holds, and clears the head.
void free_chain(ListEntry** head_ref);

// A node with a zeroed info record and a LOOSE_NAME-byte name buffer, linked nowhere. Returns 1 when an
// allocation failed (nothing is left allocated), else 0. Free it with free_chain(&node).
[[nodiscard]] int new_loose_entry(ListEntry** node);

// A node with a zeroed info record and no name, linked nowhere; null when an allocation failed.
[[nodiscard]] ListEntry* new_entry();

// Replaces the entry's name with a copy of `name` allocated to its length. Returns false (the old name
// kept) when the allocation failed.
[[nodiscard]] bool set_entry_name(EntryInfo& info, const char* name, std::size_t length);

// Walks up to `n` entries along `prev` / `next`, stopping at the chain's end. Returns the entry reached
// and stores the steps taken in `moved`.
[[nodiscard]] ListEntry* step_back(ListEntry* node, std::int32_t n, std::int32_t& moved);
[[nodiscard]] ListEntry* step_forward(ListEntry* node, std::int32_t n, std::int32_t& moved);

// Steps from `first` to `node` along `next`; -1 when `node` is not in the chain.
[[nodiscard]] std::int32_t entry_index(const ListEntry* first, const ListEntry* node);

// The last entry of the chain that starts at `node`; null for an empty chain.
[[nodiscard]] ListEntry* last_entry(ListEntry* node);

// Creates a node where an entry described by `info` belongs in a chain read in the current sort mode
// and links it between its neighbours. The new node's info record is zeroed for the caller to fill
// (a placeholder directory node standing last is reused instead, name buffer and all). When the node
// becomes the first one (its `prev` is null) the caller moves the head to it. Null when an
// allocation failed; nothing is linked then.
[[nodiscard]] ListEntry* insert_entry(ListEntry* first, const EntryInfo& info);

// True for an entry that is drawn and counted (not a placeholder).
[[nodiscard]] inline bool is_real(const ListEntry& node) {
  return (node.mark & MARK_PLACEHOLDER) == 0;
}

}  // namespace filelist
