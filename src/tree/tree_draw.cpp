// Drawing tree rows: line graphics from the node's code page 437 text, names written as data.
#include "tree/tree_draw.h"

#include "platform/terminal/cell_display.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "winlib/colour_names.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace tree {
namespace {

constexpr int kNameTail = 3;  // blanks after a name drawn without DRAW_FULL

// Writes `text` padded to `width` cells at (col, row); nothing for a width below one.
void field(const std::string& text, int col, int row, int width) {
  if (width > 0) {
    winlib::win_field(text, col, row, width - 1, winlib::FIELD_PAD);
  }
}

}  // namespace

std::string tree_lines_text(TreeNode& node) {
  std::string text;
  // A null from node_lines gives an empty text, since the loop tests the pointer before reading
  // through it.
  const char* lines = node_lines(node);
  for (const char* p = lines; p != nullptr && *p != '\0'; ++p) {
    platform::utf8_append(text, platform::cp437_to_unicode(static_cast<std::uint8_t>(*p)));
  }
  return text;
}

void draw_tree_line(TreeNode& node, int column, int row, std::uint8_t attr, int flags) {
  winlib::Window* win = winlib::current_window;
  if (win == nullptr) {
    return;
  }
  int width = win->width;
  int inner_right = width - 2;
  std::string lines = tree_lines_text(node);
  // Each level takes two cells, the root included: at column 1 a node of depth 2 has 6 cells of
  // lines, and its name starts in column 7.
  int line_cells = 2 * (node.depth + 1);
  int shown = std::min(line_cells, inner_right - column + 1);
  std::uint8_t saved = win->attr;
  win->attr = attr;
  field(lines, column, row, shown);
  int name_column = column + line_cells;
  // In a window 30 wide, depth 2 at column 1 leaves 30 - 1 - 6 - 2 = 21 cells. For a deep node
  // this falls to zero or below, and field() then writes no name.
  int edge_width = width - column - line_cells - 2;
  int name_width = edge_width;
  if ((flags & DRAW_FULL) == 0) {
    int name_cells = platform::text_width(node.name != nullptr ? node.name : "");
    name_width = std::min(name_cells + kNameTail, edge_width);
  }
  if ((flags & DRAW_CURSOR) != 0) {
    // Set only after the lines are written, so the cursor colour covers the name alone.
    win->attr = winlib::colour_slots[winlib::COL_SELECT_FILES];
  }
  field(node.name != nullptr ? node.name : "", name_column, row, name_width);
  win->attr = saved;
}

void draw_tree_page(TreeNode* first) {
  winlib::Window* win = winlib::current_window;
  if (win == nullptr) {
    return;
  }
  // When a caller such as TreeBrowser::redraw has already begun a batch, ending it and showing the
  // window are left to that caller, so page and cursor appear together.
  bool own_batch = winlib::scr_batch_level() == winlib::kBatchNone;
  winlib::scr_batch_begin(winlib::kBatchApplication);
  TreeNode* node = first;
  for (int row = 1; row <= win->height - 2; ++row) {
    if (node != nullptr) {
      draw_tree_line(*node, 1, row, win->attr, DRAW_FULL);
      node = node->next;
    } else {
      // The same width - 3 cells that the lines and a DRAW_FULL name cover together, so nothing of
      // an earlier, longer page remains.
      field(std::string(static_cast<std::size_t>(win->width - 3), ' '), 1, row, win->width - 3);
    }
  }
  if (own_batch) {
    winlib::scr_batch_end(winlib::kBatchApplication);
    winlib::win_show(win);
  }
}

}  // namespace tree
