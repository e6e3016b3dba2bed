// The file-list run: creating the lists and windows, the passes of the command loop, tearing down.
#include "app/main_loop.h"

#include <cstring>

#include "app/live_lists.h"
#include "app/menus.h"
#include "app/program.h"
#include "app/run_state.h"
#include "filelist/file_list_display.h"
#include "filelist/read_directory.h"
#include "filelist/selection.h"
#include "filelist/sorting.h"
#include "platform/files/drives.h"
#include "setup/colours.h"
#include "setup/setup_menu.h"
#include "winlib/colour_names.h"
#include "winlib/help.h"
#include "winlib/keyboard.h"
#include "winlib/menu.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace app {
namespace {

// Runs the file-list screens: file_list_run and run_global_list fill a RunState, and command_loop
// opens its layout and repeats one_pass until run.quit is set. A pass brings the lists up to date
// as run.level asks, draws, reads a key and sends it through the menu bar and choose_target to
// dispatch. run.level is the link between passes: menu handlers and live changes set it, and the
// next pass acts on it and clears it before reading its own key. The counter here spans nested
// runs, so that command_loop can refuse one beyond MAX_RUNS.
int runs_active = 0;

// Counts a run while it is active.
class RunCount {
 public:
  RunCount() { ++runs_active; }
  ~RunCount() { --runs_active; }
  RunCount(const RunCount&) = delete;
  RunCount& operator=(const RunCount&) = delete;
};

// When the current directory cannot be had, list.path stays as it was.
void set_path_from_current(filelist::FileList& list) {
  std::string current;
  if (platform::current_directory(0, current) != platform::NO_ERROR) {
    return;
  }
  std::strncpy(list.path, current.c_str(), filelist::PATH_BUFFER - 1);
  // strncpy writes no terminator when the source fills the space, so the last byte is set by hand;
  // a longer path is cut.
  list.path[filelist::PATH_BUFFER - 1] = '\0';
}

// Puts the cursor on the entry to come back to: the return name if one is set, else the name
// remembered for the drive (drive D uses slot 3). An entry that is gone, or no name at all, gives
// the first entry.
void cursor_to_name(RunState& run, filelist::FileList& list) {
  filelist::ListEntry* first = head(list);
  char letter = list.path[0];
  std::string name = run.return_flag ? run.return_name
                     : (letter >= 'A' && letter <= 'Z')
                         ? run.remembered[static_cast<std::size_t>(letter - 'A')]
                         : std::string();
  // The return name serves one reading only; later ones go by the drive's remembered name again.
  run.return_flag = false;
  filelist::ListEntry* found = name.empty() ? nullptr : filelist::find_matching(first, name.c_str());
  list.cursor = found != nullptr ? found : first;
  list.cursor_index = list.cursor != nullptr ? filelist::entry_index(first, list.cursor) : 0;
  filelist::place_cursor(list, list.cursor_index);
}

// Steps 3 of a pass: the levels that read the directory.
void reread_levels(RunState& run) {
  filelist::FileList& list = *run.list;
  if ((list.flags & filelist::GLOBAL_LIST) != 0) {
    global_list_levels(run);
    return;
  }
  if (run.level == LEVEL_RETURN && list.path[0] != '\0') {
    (void)platform::select_drive(list.path[0]);
    (void)platform::change_directory(list.path);
  }
  // The list takes its path from the process's current directory, which is why LEVEL_RETURN first
  // goes back to the list's own folder above.
  set_path_from_current(list);
  if (platform::select_drive(list.path[0]) != platform::NO_ERROR) {
    (void)platform::select_drive('C');
  }
  disk_figures(list);
  // Only LEVEL_CHANGED reads a folder that the last pass already showed. With the same path in
  // both, any other level ends as LEVEL_NONE and the page is not drawn again, though the drive
  // figures above are already fresh.
  if (run.level != LEVEL_CHANGED && run.previous_path == list.path) {
    run.level = LEVEL_NONE;
    return;
  }
  show_tree_beside(run);
  read_list(run, list);
  // Must follow read_list, which sets the cursor to the first entry.
  cursor_to_name(run, list);
  run.level = LEVEL_REDRAW;
}

void remember_cursor_name(RunState& run) {
  const filelist::FileList& list = *run.list;
  char letter = list.path[0];
  // An empty list or an entry without a name leaves the remembered name alone, and a path that
  // does not start with a capital drive letter has no slot.
  if (list.cursor != nullptr && list.cursor->info != nullptr && list.cursor->info->name != nullptr &&
      letter >= 'A' && letter <= 'Z') {
    run.remembered[static_cast<std::size_t>(letter - 'A')] = list.cursor->info->name;
  }
}

// Hands the key to the menu bar with the list published for the menus' handlers; the key to process
// comes back (a menu entry's code, or 0 when a handler did the work), and the level becomes what the
// handlers asked for.
platform::KeyCode menu_key(RunState& run, platform::KeyCode key) {
  filelist::FileList& list = *run.list;
  list.request = 0;
  list.pending_key = 0;
  // The Setup handlers write their wishes straight into this list while the bar is open; the
  // target is emptied afterwards so that it does not go on pointing into a list that is freed with
  // its run.
  setup::refresh_target = {&list.request, &list.pending_key};
  key = winlib::menu_bar(&main_menu_bar(), 0, key);
  setup::refresh_target = {};
  run.level = list.request;
  // A key left by a handler takes the place of the one the menu bar returned.
  if (list.pending_key != 0) {
    key = list.pending_key;
  }
  return key;
}

void one_pass(RunState& run) {
  winlib::help_topic_set(0);
  if (run.colours != setup::colour_changes()) {
    // Colours changed (in this run's Setup menu, or in a nested run): every window in the new ones.
    run.colours = setup::colour_changes();
    rebuild_layout(run);
  }
  if (run.kind == filelist::KIND_TWO_LISTS && run.other_refresh != 0) {
    refresh_other(run);
  }
  if (run.level >= LEVEL_RETURN && run.level <= LEVEL_CHANGED) {
    reread_levels(run);
  }
  filelist::FileList& list = *run.list;
  if (run.level == LEVEL_RECOUNT) {
    filelist::recount_selection(head(list), list);
    run.level = LEVEL_REDRAW;
  } else if (run.level == LEVEL_RESORT) {
    (void)filelist::resort(list.head_ref);
    run.level = LEVEL_REDRAW;
  }
  // The page, the cursor and the figures change the screen once.
  winlib::scr_batch_begin(winlib::kBatchApplication);
  if (run.level == LEVEL_REDRAW) {
    draw_list_page(run, list);
  }
  // Cleared before the key is read, so that a level set from here on lasts until the next pass.
  run.level = LEVEL_NONE;
  run.previous_path = list.path;
  draw_cursor(run, 1);
  remember_cursor_name(run);
  draw_run_figures(run);
  draw_global_path(run);
  if (winlib::scr_batch_end(winlib::kBatchApplication) == winlib::kBatchNone) {
    winlib::scr_show_all();
  }
  if (!run.notice.empty()) {
    // Taken out of the run before the box opens, so the notice is shown once; a moved-from string
    // has no certain content, hence the clear().
    std::string notice = std::move(run.notice);
    run.notice.clear();
    (void)winlib::msg_box("%s", notice.c_str());
  }
  // Kept from before the key is read, so the test below still tells which function delivered it if
  // the focus changes meanwhile.
  const bool tree_focus = run.tree_focus;
  platform::KeyCode key = tree_focus ? tree_focus_key(run) : key_or_live_changes(run);
  // Has to leave before menu_key, which overwrites run.level with the list's request and would
  // lose the redraw or reading that the changes asked for.
  if (key == platform::KC_NONE && !tree_focus) {
    return;  // outside changes were shown (or a replay stopped); the next pass draws them
  }
  if (run.trash == nullptr || key != platform::KC_ALT_R) {  // Alt-R restores in the trash list
    key = menu_key(run, key);
  }
  key = choose_target(key, list);
  // KC_NONE means that a menu handler did the work or that the question about the files was
  // cancelled.
  if (key != platform::KC_NONE) {
    enter_cursor_directory(run);
    dispatch(run, key);
  }
}

void command_loop(RunState& run) {
  // Tested before RunCount is built, so a refused run is never counted.
  if (runs_active >= MAX_RUNS) {
    return;
  }
  RunCount counted;
  if ((run.list->flags & filelist::GLOBAL_LIST) == 0) {
    run.live = std::make_unique<LiveLists>();
  }
  run.colours = setup::colour_changes();
  open_layout(run);
  // The passes read only run.list, so the second list gets its first reading and drawing here.
  if (run.second) {
    read_list(run, *run.second);
    draw_list_page(run, *run.second);
    filelist::draw_figures(*run.second, run.second->cursor, nullptr);
  }
  run.level = LEVEL_REREAD;
  // With no previous path the first pass cannot take the folder for one already shown, so it reads
  // it.
  run.previous_path.clear();
  while (!run.quit) {
    one_pass(run);
  }
  close_layout(run);
  run.live.reset();
}

}  // namespace

int active_runs() {
  return runs_active;
}

RunState::RunState() = default;
RunState::~RunState() = default;

void WindowSlot::close() {
  if (window_ != nullptr) {
    winlib::win_close(window_);
    window_ = nullptr;
  }
}

void disk_figures(filelist::FileList& list) {
  filelist::refresh_drive_facts(list);
}

void read_list(RunState& run, filelist::FileList& list) {
  if (list.window != nullptr) {
    list.window->title = list.path;
    winlib::win_set_frame(list.window, list.window->flags);
  }
  list.cursor_x = 1;
  list.cursor_y = 1;
  if (run.live) {
    run.live->before_read(list);
  }
  (void)filelist::read_directory(list.head_ref, run.mask.c_str(), list);
  // The old cursor belongs to the former entries. Callers that want to keep the place set it again
  // afterwards, as cursor_to_name does.
  list.cursor = head(list);
  list.cursor_index = 0;
}

void draw_list_page(RunState& /*run*/, filelist::FileList& list) {
  filelist::limit_col_width(list);
  if (list.cursor == nullptr) {
    list.cursor = head(list);
  }
  filelist::ListEntry* first = filelist::first_shown(list.cursor, list);
  filelist::draw_page(first, 1, 1, list);
}

void draw_cursor(RunState& run, int highlight) {
  filelist::FileList& list = *run.list;
  if (list.window == nullptr || list.cursor == nullptr || !filelist::is_real(*list.cursor)) {
    return;
  }
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = list.window;
  filelist::draw_entry(list.cursor, list.cursor_x, list.cursor_y, list.col_width_draw, list.window->attr,
                       highlight, list);
  winlib::current_window = caller;
}

void draw_run_figures(RunState& run) {
  filelist::draw_figures(*run.list, run.list->cursor, run.figures.get());
  filelist::draw_path_row(run.path_row.get(), *run.list, run.mask.c_str());
}

void redraw_all(RunState& run) {
  for (filelist::FileList* list : {run.first.get(), run.second.get()}) {
    if (list != nullptr && list->window != nullptr) {
      draw_list_page(run, *list);
      filelist::draw_figures(*list, list->cursor, run.figures.get());
    }
  }
}

int file_list_run(int kind) {
  // The hook looks at display_mode when the key is pressed, so the nested run opens in the mode of
  // that moment, not in this run's kind.
  if (nest_option == NEST_ON_ALT_F8) {
    winlib::hook_set_alt_f8([] { (void)file_list_run(display_mode); });
  }
  RunState run;
  run.kind = kind;
  run.first = filelist::create_file_list(static_cast<std::uint16_t>(kind));
  if (!run.first) {
    return 0;
  }
  run.list = run.first.get();
  run.list->flags = filelist::VIEW_BRIEF;
  run.list->col_width = filelist::view_col_width(filelist::VIEW_BRIEF, run.list->kind, false);
  set_path_from_current(*run.list);
  if (kind == filelist::KIND_TWO_LISTS) {
    run.second = filelist::create_file_list(filelist::KIND_TWO_LISTS);
    if (run.second) {
      run.second->flags = filelist::VIEW_BRIEF;
      run.second->col_width = run.first->col_width;
      // Both links are plain pointers; the RunState owns the two lists. Without a second list the
      // run goes on with one.
      run.first->other = run.second.get();
      run.second->back = run.first.get();
      std::memcpy(run.second->path, run.first->path, sizeof run.first->path);
    }
  }
  (void)winlib::menu_bar(&main_menu_bar(), 1, platform::KC_NONE);
  std::string saved_dir;
  (void)platform::current_directory(0, saved_dir);
  command_loop(run);
  // This run's own count has ended by now, so a count above zero means an outer run is waiting and
  // needs its directory back. The outermost run leaves the current directory where the user ended.
  if (active_runs() > 0 && !saved_dir.empty()) {
    (void)platform::select_drive(saved_dir[0]);
    (void)platform::change_directory(saved_dir);
  }
  return 0;
}

// The caller sets GLOBAL_LIST in the list's flags beforehand: command_loop then creates no
// LiveLists, and reread_levels goes to global_list_levels instead of reading a folder. `trash` is
// kept as a plain pointer and must outlive the call.
void run_global_list(filelist::FileListPtr list, TrashView* trash) {
  RunState run;
  run.trash = trash;
  run.kind = filelist::KIND_SINGLE;
  run.first = std::move(list);
  run.list = run.first.get();
  (void)winlib::menu_bar(&main_menu_bar(), 1, platform::KC_NONE);
  command_loop(run);
}

void free_run_texts() {}

}  // namespace app
