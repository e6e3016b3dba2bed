// The find window of file find: each hit logged on a row of its own, the folder being searched in the
// bottom row, redrawn at most about 30 times a second (internal to file find).
#pragma once

#include <deque>
#include <string>

#include "tree/work_progress.h"

namespace winlib {
struct Window;
}

namespace tree {

class FindWindow {
 public:
  FindWindow();
  ~FindWindow();
  FindWindow(const FindWindow&) = delete;
  FindWindow& operator=(const FindWindow&) = delete;

  // A hit's line for the log rows.
  void log(std::string line);
  // The folder being searched, for the bottom row.
  void folder(const std::string& prefix);
  // Shows what changed, when the pace allows (always with `now`).
  void show(bool now = false);

 private:
  winlib::Window* window_ = nullptr;
  std::deque<std::string> lines_;  // the last hits, as many as there are log rows
  std::string folder_;
  bool changed_ = false;
  WorkPace pace_;
};

}  // namespace tree
