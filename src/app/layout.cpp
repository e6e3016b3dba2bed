// Opening and closing the windows of a file-list screen, and changing the display mode.
#include <cstring>

#include "app/live_lists.h"
#include "app/program.h"
#include "app/run_state.h"
#include "app/trash_list.h"
#include "filelist/file_list_display.h"
#include "setup/setup_block.h"
#include "winlib/colour_names.h"
#include "winlib/window.h"

namespace app {
namespace {

winlib::Window* open_place(WindowSlot& slot, const filelist::WindowPlace& place, std::uint8_t colour,
                           std::uint8_t frame_colour, const char* title) {
  (void)winlib::win_open(slot.handle(), place.col, place.row, place.width, place.height, colour, frame_colour,
                         place.style, title);
  return slot.get();
}

void open_list_window(RunState& run, WindowSlot& slot, filelist::FileList& list,
                      const filelist::WindowPlace& place, int rows_avail) {
  std::uint8_t main = winlib::colour_slots[winlib::COL_MAIN_WINDOW];
  std::uint8_t frame = winlib::colour_slots[winlib::COL_MAIN_WINDOW_FRAME];
  list.window = open_place(slot, place, main, frame, list.path);
  filelist::apply_layout(list, place, rows_avail);
  list.col_width = filelist::view_col_width(list.flags & filelist::VIEW_MASK, list.kind,
                                            (list.flags & filelist::GLOBAL_LIST) != 0);
  filelist::limit_col_width(list);
  (void)run;
}

}  // namespace

void open_layout(RunState& run) {
  filelist::FileList& first = *run.first;
  bool global = (first.flags & filelist::GLOBAL_LIST) != 0;
  filelist::ScreenLayout layout =
      filelist::screen_layout(first.kind, global, winlib::screen_rows, winlib::screen_cols);
  std::uint8_t main = winlib::colour_slots[winlib::COL_MAIN_WINDOW];
  std::uint8_t frame = winlib::colour_slots[winlib::COL_MAIN_WINDOW_FRAME];
  std::uint8_t pulldown = winlib::colour_slots[winlib::COL_PULLDOWN];
  if (run.path_row.get() == nullptr) {
    open_place(run.path_row, layout.path_row, main, frame, "");
    open_place(run.key_help, layout.key_help, pulldown, pulldown, "");
    filelist::draw_key_help(run.key_help.get());
    if (run.trash != nullptr) {
      winlib::Window* caller = winlib::current_window;
      winlib::current_window = run.key_help.get();
      winlib::win_print(1, 1, TRASH_KEY_HELP, run.key_help.get()->width, winlib::PRINT_PLAIN);
      winlib::current_window = caller;
    }
  }
  if (layout.figures.width > 0) {
    open_place(run.figures, layout.figures, main, frame, "");
  }
  open_list_window(run, run.list_window, first, layout.list, layout.rows_avail);
  if (run.second && layout.second_list.width > 0) {
    open_list_window(run, run.second_window, *run.second, layout.second_list, layout.rows_avail);
  }
  run.list = run.first.get();
}

void close_layout(RunState& run) {
  close_tree_beside(run);
  run.function_bar.close();
  run.second_window.close();
  run.list_window.close();
  run.figures.close();
  run.key_help.close();
  run.path_row.close();
  for (filelist::FileList* list : {run.first.get(), run.second.get()}) {
    if (list != nullptr) {
      list->window = nullptr;
    }
  }
}

// Closes the lists' windows and the figures panel and opens those of `kind`.
void change_layout(RunState& run, int kind) {
  close_tree_beside(run);
  run.function_bar.close();
  run.second_window.close();
  run.list_window.close();
  run.figures.close();
  filelist::FileList* active = run.list;
  if (active == run.second.get()) {
    std::swap(run.first, run.second);  // the active list stays, as the first one
  }
  run.first->kind = static_cast<std::uint16_t>(kind);
  run.first->other = nullptr;
  run.first->back = nullptr;
  if (kind == filelist::KIND_TWO_LISTS) {
    if (!run.second) {
      run.second = filelist::create_file_list(filelist::KIND_TWO_LISTS);
      if (run.second) {
        run.second->flags = filelist::VIEW_BRIEF;
        std::memcpy(run.second->path, run.first->path, sizeof run.first->path);
        read_list(run, *run.second);
      }
    }
    if (run.second) {
      run.second->kind = filelist::KIND_TWO_LISTS;
      run.first->other = run.second.get();
      run.second->back = run.first.get();
      run.second->other = nullptr;
    }
  } else {
    if (run.live && run.second) {
      run.live->forget(*run.second);
    }
    run.second.reset();
  }
  run.kind = kind;
  open_layout(run);
  for (filelist::FileList* list : {run.first.get(), run.second.get()}) {
    if (list != nullptr) {
      filelist::place_cursor(*list, list->cursor_index);
    }
  }
  if (run.second) {
    winlib::win_set_frame(run.second->window, 0x12);
  }
  redraw_all(run);
  show_tree_beside(run);
  display_mode = kind;
  setup::setup_block.display_mode = static_cast<std::uint16_t>(kind);
}

}  // namespace app
