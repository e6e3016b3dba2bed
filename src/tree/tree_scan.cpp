// Scanning a drive's directories into the tree with the platform walk: folders only, each folder's
// children in name order, a node appended for each as the walk enters it.
#include "tree/tree_scan.h"

#include <string>

#include "platform/files/dir_walk.h"
#include "platform/files/drives.h"
#include "tree/work_progress.h"
#include "winlib/cancel_check.h"
#include "winlib/keyboard.h"
#include "winlib/message_box.h"
#include "winlib/window.h"

namespace tree {
namespace {

class ScanVisitor final : public platform::WalkVisitor {
 public:
  ScanVisitor(TreeNode& root, winlib::Window* box) : root_(root), last_(&root), box_(box) {}

  platform::WalkStep enter(const platform::WalkEntry& folder) override {
    if (folder.depth == 0) {
      return platform::WalkStep::go_on;
    }
    if (!append(folder)) {
      return platform::WalkStep::skip;
    }
    return keep_going() ? platform::WalkStep::go_on : platform::WalkStep::stop;
  }

  // A folder that cannot be read, or a pseudo file system, is listed without its children.
  platform::WalkStep not_entered(const platform::WalkEntry& folder, platform::WalkRefusal /*reason*/,
                                 platform::Result /*error*/) override {
    if (folder.depth > 0) {
      (void)append(folder);
    }
    return keep_going() ? platform::WalkStep::go_on : platform::WalkStep::stop;
  }

  void show_count() {
    if (box_ != nullptr) {
      winlib::Window* caller = winlib::current_window;
      winlib::win_select(box_);
      winlib::win_printf(1, 1, READING_NUMBER_TEXT, count_);
      winlib::win_select(caller);
    }
  }

  [[nodiscard]] bool cancelled() const { return cancelled_; }

 private:
  // Appends the folder's node (its name in the OS/2 spelling); false for a level deeper than a tree
  // keeps.
  bool append(const platform::WalkEntry& folder) {
    if (folder.depth > MAX_DEPTH) {
      return false;
    }
    TreeNode* node = insert_node(root_, last_, folder.os2_name(), static_cast<std::uint16_t>(folder.depth));
    if (node == nullptr) {
      return false;
    }
    last_ = node;
    ++count_;
    return true;
  }

  bool keep_going() {
    if (pace_.show_due()) {
      show_count();
    }
    if (pace_.keys_due() && cancel_asked()) {
      cancelled_ = true;
      return false;
    }
    return true;
  }

  TreeNode& root_;
  TreeNode* last_;
  winlib::Window* box_;
  int count_ = 0;
  bool cancelled_ = false;
  WorkPace pace_;
};

}  // namespace

bool cancel_asked() {
  return winlib::key_peek() == platform::KC_ESC && winlib::ask_cancel();
}

bool scan_drive(TreeNode& root, winlib::Window* box) {
  char drive = platform::current_drive_letter();
  if (drive == 0) {
    return true;
  }
  ScanVisitor visitor(root, box);
  platform::WalkOptions options;
  options.order = platform::WalkOrder::by_name;
  options.keeps = [](std::string_view /*name*/, platform::WalkKind kind) {
    return kind == platform::WalkKind::directory;  // the tree holds folders only
  };
  options.workers = platform::walk_workers();
  platform::WalkEnd end = platform::WalkEnd::completed;
  (void)platform::walk_directory(std::string(1, drive) + ":\\", visitor, options, end);
  visitor.show_count();
  return !visitor.cancelled();
}

}  // namespace tree
