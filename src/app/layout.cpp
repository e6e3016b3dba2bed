// Opening and closing the windows of a file-list screen, and changing the display mode.
#include <cstring>

#include "app/live_lists.h"
#include "app/menus.h"
#include "app/program.h"
#include "app/run_state.h"
#include "app/trash_list.h"
#include "filelist/file_list_display.h"
#include "setup/setup_block.h"
#include "winlib/colour_names.h"
#include "winlib/menu.h"
#include "winlib/window.h"

namespace app {
namespace {

// The windows of a run that follow the screen's size.
enum class RunWindow { path_row, key_help, figures, first_list, second_list };

// Both lists' places come from the first list's kind and global flag, even when the second is the
// active one. The screen size is read at the call, so a call after a resize gives the new places.
filelist::ScreenLayout current_layout(const RunState& run) {
  const filelist::FileList& first = *run.first;
  return filelist::screen_layout(first.kind, (first.flags & filelist::GLOBAL_LIST) != 0, winlib::screen_rows,
                                 winlib::screen_cols);
}

filelist::WindowPlace place_of(const filelist::ScreenLayout& layout, RunWindow which) {
  switch (which) {
    case RunWindow::path_row:
      return layout.path_row;
    case RunWindow::key_help:
      return layout.key_help;
    case RunWindow::figures:
      return layout.figures;
    case RunWindow::first_list:
      return layout.list;
    case RunWindow::second_list:
      break;
  }
  // The second list leaves the switch and ends here, so the function returns a place for any
  // value.
  return layout.second_list;
}

// A list window laid out anew: its rows and widths, the cursor's cell for its entry, the page, the
// cursor and the figures or the global path in its last rows.
void redraw_list(RunState& run, filelist::FileList& list, RunWindow which) {
  // The order matters: the column width is limited against the rows and widths just applied, and
  // the cursor's cell is then worked out from its index in that new grid. Drawing comes last.
  filelist::ScreenLayout layout = current_layout(run);
  filelist::apply_layout(list, place_of(layout, which), layout.rows_avail);
  filelist::limit_col_width(list);
  if (list.cursor != nullptr) {
    filelist::place_cursor(list, list.cursor_index);
  }
  draw_list_page(run, list);
  // The list that is not active gets no cursor bar. Its figures are drawn in its own window only
  // when there is no figures panel, and a global list gets none here.
  if (&list != run.list) {
    if ((list.flags & filelist::GLOBAL_LIST) == 0 && run.figures.get() == nullptr) {
      filelist::draw_figures(list, list.cursor, nullptr);
    }
    return;
  }
  // While the tree has the focus, the list's page is shown without its cursor.
  if (!run.tree_focus) {
    draw_cursor(run, 1);
  }
  // An open figures panel draws the figures through its own redraw, so they go into the list's
  // window only without one.
  if (run.figures.get() == nullptr) {
    filelist::draw_figures(list, list.cursor, nullptr);
  }
  draw_global_path(run);
}

// The key help of the run: the trash list has its own keys.
void draw_run_key_help(const RunState& run, winlib::Window* win) {
  if (run.trash == nullptr) {
    filelist::draw_key_help(win);
    return;
  }
  // win_print takes no window and writes to the current one, so the current window is switched for
  // this line and then put back. Without that, later output of the caller would land in the key
  // help.
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = win;
  winlib::win_print(1, 1, TRASH_KEY_HELP, win->width, winlib::PRINT_PLAIN);
  winlib::current_window = caller;
}

// The window follows the screen's size: its place from the layout, its content drawn again.
void follow_screen(RunState& run, winlib::Window* win, RunWindow which) {
  // open_place gives null when the slot holds no window after the open; there is then nothing to
  // attach to.
  if (win == nullptr) {
    return;
  }
  // Both functions keep a reference to the run, so the run must outlive the window. They look up
  // the layout, the active list and the mask when they are called, which is why a change of active
  // list needs no new functions.
  win->place = [&run, which] {
    filelist::WindowPlace place = place_of(current_layout(run), which);
    return winlib::WindowRect{place.col, place.row, place.width, place.height};
  };
  win->redraw = [&run, win, which] {
    switch (which) {
      case RunWindow::path_row:
        filelist::draw_path_row(win, *run.list, run.mask.c_str());
        break;
      case RunWindow::key_help:
        draw_run_key_help(run, win);
        break;
      case RunWindow::figures:
        filelist::draw_figures(*run.list, run.list->cursor, win);
        break;
      case RunWindow::first_list:
        redraw_list(run, *run.first, which);
        break;
      case RunWindow::second_list:
        // Checked at each redraw, because change_layout can drop the second list.
        if (run.second) {
          redraw_list(run, *run.second, which);
        }
        break;
    }
  };
}

// The result of win_open is dropped; callers learn of a failure from the null pointer returned
// here.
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
  // The slot owns the window and the list only points to it, so whoever closes the slot must also
  // reset or replace this pointer. The title is the list's path, which therefore has to be filled
  // in before the window opens.
  list.window = open_place(slot, place, main, frame, list.path);
  filelist::apply_layout(list, place, rows_avail);
  // The starting width follows from the view bits and the kind; it is cut to the window
  // afterwards, once apply_layout has set the dimensions.
  list.col_width = filelist::view_col_width(list.flags & filelist::VIEW_MASK, list.kind,
                                            (list.flags & filelist::GLOBAL_LIST) != 0);
  filelist::limit_col_width(list);
  (void)run;
}

}  // namespace

// The place is computed each time it is asked for, so an open prompt can follow a resize: 25 rows
// give row 12, and 50 rows give row 25. The list is held by reference and must outlive the
// returned function.
winlib::PromptPlace list_prompt_place(const filelist::FileList& list, int width) {
  return [&list, width] { return winlib::WindowRect{list.win_x + 5, winlib::screen_rows / 2, width, 3}; };
}

// Expects the slots of the lists and the figures to be closed and run.first to exist. Only the key
// help is drawn here; callers draw the rest with redraw_all.
void open_layout(RunState& run) {
  filelist::FileList& first = *run.first;
  bool global = (first.flags & filelist::GLOBAL_LIST) != 0;
  filelist::ScreenLayout layout =
      filelist::screen_layout(first.kind, global, winlib::screen_rows, winlib::screen_cols);
  std::uint8_t main = winlib::colour_slots[winlib::COL_MAIN_WINDOW];
  std::uint8_t frame = winlib::colour_slots[winlib::COL_MAIN_WINDOW_FRAME];
  std::uint8_t pulldown = winlib::colour_slots[winlib::COL_PULLDOWN];
  // change_layout leaves the path row and key help open, so they are opened only when absent,
  // which is the case after close_layout.
  if (run.path_row.get() == nullptr) {
    follow_screen(run, open_place(run.path_row, layout.path_row, main, frame, ""), RunWindow::path_row);
    follow_screen(run, open_place(run.key_help, layout.key_help, pulldown, pulldown, ""),
                  RunWindow::key_help);
    draw_run_key_help(run, run.key_help.get());
  }
  // A width of 0 means that this layout has no such window; the same holds for the second list
  // below.
  if (layout.figures.width > 0) {
    follow_screen(run, open_place(run.figures, layout.figures, main, frame, ""), RunWindow::figures);
  }
  open_list_window(run, run.list_window, first, layout.list, layout.rows_avail);
  follow_screen(run, run.list_window.get(), RunWindow::first_list);
  if (run.second && layout.second_list.width > 0) {
    open_list_window(run, run.second_window, *run.second, layout.second_list, layout.rows_avail);
    follow_screen(run, run.second_window.get(), RunWindow::second_list);
  }
  // The first list becomes the active one. A caller that wants the second to stay active must set
  // it again afterwards, as rebuild_layout does.
  run.list = run.first.get();
}

// Closes the windows but keeps the lists with their entries and cursor positions, so open_layout
// can show them again.
void close_layout(RunState& run) {
  close_tree_beside(run);
  run.function_bar.close();
  run.second_window.close();
  run.list_window.close();
  run.figures.close();
  run.key_help.close();
  run.path_row.close();
  // The windows are gone, so the lists must not keep pointing to them.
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
  // The swap exchanges only the owners; the list objects stay where they are, so this pointer and
  // run.list remain valid.
  filelist::FileList* active = run.list;
  if (active == run.second.get()) {
    std::swap(run.first, run.second);  // the active list stays, as the first one
  }
  run.first->kind = static_cast<std::uint16_t>(kind);
  // The links between the lists are cleared first and set again only if there are two, so none is
  // left pointing to a list that is dropped below.
  run.first->other = nullptr;
  run.first->back = nullptr;
  if (kind == filelist::KIND_TWO_LISTS) {
    // A second list that is already there keeps its content. A new one starts in the first list's
    // directory, in the brief view, and is read before its window opens.
    if (!run.second) {
      run.second = filelist::create_file_list(filelist::KIND_TWO_LISTS);
      if (run.second) {
        run.second->flags = filelist::VIEW_BRIEF;
        std::memcpy(run.second->path, run.first->path, sizeof run.first->path);
        read_list(run, *run.second);
      }
    }
    // Tested again because creating the list may have failed; the screen then opens with the first
    // list alone.
    if (run.second) {
      run.second->kind = filelist::KIND_TWO_LISTS;
      run.first->other = run.second.get();
      run.second->back = run.first.get();
      run.second->other = nullptr;
    }
  } else {
    // The live lists know a list by its address. It has to be forgotten before it is destroyed, or
    // a later list at the same address would inherit its watch and changes.
    if (run.live && run.second) {
      run.live->forget(*run.second);
    }
    run.second.reset();
  }
  run.kind = kind;
  open_layout(run);
  // The new windows may have other rows and columns, so the cursor's cell is worked out again from
  // its index.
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

void rebuild_layout(RunState& run) {
  // Both facts are taken before closing: close_layout closes the function bar, and open_layout
  // makes the first list active.
  bool second_active = run.second && run.list == run.second.get();
  bool key_bar = run.function_bar.get() != nullptr;
  close_layout(run);
  // The start windows and the menu bar are painted again only when this is the sole active run,
  // and before the list windows open over them.
  if (active_runs() == 1) {
    repaint_start_windows();
    (void)winlib::menu_bar(&main_menu_bar(), 1, platform::KC_NONE);
  }
  open_layout(run);
  if (second_active) {
    run.list = run.second.get();
    winlib::win_set_frame(run.first->window, 0x12);
    winlib::win_set_frame(run.second->window, 0x11);
  } else if (run.second) {
    winlib::win_set_frame(run.second->window, 0x12);
  }
  for (filelist::FileList* list : {run.first.get(), run.second.get()}) {
    if (list != nullptr) {
      filelist::place_cursor(*list, list->cursor_index);
    }
  }
  redraw_all(run);
  show_tree_beside(run);
  // close_layout has closed the bar, so one toggle brings it back.
  if (key_bar) {
    toggle_function_bar(run);
  }
}

}  // namespace app
