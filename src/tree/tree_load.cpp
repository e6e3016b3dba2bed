// Loading a drive's tree from its file or by a scan.
#include "tree/tree_load.h"

#include "platform/files/drives.h"
#include "platform/files/file_ops.h"
#include "tree/tree_file.h"
#include "tree/tree_scan.h"
#include "winlib/message_box.h"

namespace tree {
namespace {

std::string setup_path_text;
char tree_letter = 0;  // the drive of the tree in memory
char last_loaded = 0;  // the drive whose tree was read or scanned last

bool is_diskette(char drive) {
  return drive == 'A' || drive == 'B';
}

// Scans the drive under the status box; the tree file is written only for a complete scan.
void scan_and_write(TreeNode& root, const std::string& file) {
  winlib::Window* box = nullptr;
  (void)winlib::msg_open(&box, "%s", READING_TREE_MESSAGE);
  bool complete = scan_drive(root, box);
  if (complete) {
    (void)write_tree_file(file, root);
  }
  winlib::msg_close(box);
}

}  // namespace

void set_tree_setup_path(std::string_view setup_path) {
  setup_path_text = setup_path;
}

const std::string& tree_setup_path() {
  return setup_path_text;
}

char tree_drive() {
  return tree_letter;
}

void tree_load_reset() {
  tree_letter = 0;
  last_loaded = 0;
}

int load_tree(int mode, TreeNode& root, int list_kind) {
  char drive = platform::current_drive_letter();
  std::string file = tree_file_name(setup_path_text, drive);
  tree_letter = drive;
  if (mode != LOAD_WRITE) {
    // A diskette may have been changed: its file is trusted only beside a list that keeps its tree.
    if (is_diskette(drive) && (drive != last_loaded || list_kind == 0)) {
      mode = LOAD_SCAN;
    }
    last_loaded = drive;
    (void)reset_root(root);
    if (mode == LOAD_SCAN || !platform::path_exists(file)) {
      scan_and_write(root, file);
    } else {
      (void)read_tree_file(file, root);
    }
    set_tree_drive_of(root, drive);
  } else {
    (void)write_tree_file(file, root);
  }
  link_parents(root);
  (void)build_tree_lines(root);
  return 0;
}

}  // namespace tree
