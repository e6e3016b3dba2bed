// The state of one file-list run: its lists, windows, mask, refresh levels and remembered names.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/tree_panel.h"
#include "filelist/file_list.h"
#include "platform/keys/key_codes.h"
#include "winlib/line_editor.h"

namespace winlib {
struct Window;
}

namespace app {

class LiveLists;
struct TrashView;

// Refresh levels: what the next pass redoes.
inline constexpr int LEVEL_NONE = 0;     // only the cursor cell and the figures
inline constexpr int LEVEL_RETURN = 1;   // back from a nested run: re-establish drive and directory
inline constexpr int LEVEL_REREAD = 2;   // re-read when the directory changed
inline constexpr int LEVEL_CHANGED = 3;  // the directory or layout changed: re-read
inline constexpr int LEVEL_RECOUNT = 4;  // recount the selection
inline constexpr int LEVEL_RESORT = 5;   // re-sort
inline constexpr int LEVEL_REDRAW = 6;   // redraw the page

inline constexpr int MAX_RUNS = 20;  // active runs, plain and global together

// A window that closes itself.
class WindowSlot {
 public:
  WindowSlot() = default;
  ~WindowSlot() { close(); }
  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;
  void close();
  [[nodiscard]] winlib::Window* get() const { return window_; }
  [[nodiscard]] winlib::Window** handle() { return &window_; }

 private:
  winlib::Window* window_ = nullptr;
};

struct RunState {
  int kind = 0;
  filelist::FileListPtr first;         // the first (or only) list
  filelist::FileListPtr second;        // the second list of a two-list screen
  filelist::FileList* list = nullptr;  // the list that has the keyboard
  std::string mask = "*.*";
  std::string pattern = "*.*";  // the selection pattern
  std::string goto_text;        // the last text typed at "Goto :"
  int level = LEVEL_REREAD;
  int other_refresh = 0;  // 1 re-read the other list, 2 only when it shows this list's directory
  bool return_flag = false;
  std::string return_name;
  std::string previous_path;               // the directory the list showed on the previous pass
  std::array<std::string, 26> remembered;  // the cursor's name per drive
  bool quit = false;
  bool tree_focus = false;    // kinds 1 and 2: the tree beside the list has the keyboard
  std::uint32_t colours = 0;  // the colour changes (setup::colour_changes) the windows are drawn with
  // Windows in the order of opening; they close in reverse.
  WindowSlot path_row;
  WindowSlot key_help;
  WindowSlot figures;
  WindowSlot list_window;
  WindowSlot second_window;
  WindowSlot function_bar;
  TreePanel tree_panel;             // kinds 1 and 2: the tree beside the list (closed first)
  std::unique_ptr<LiveLists> live;  // the watches of the shown folders (none for a global list)
  std::string notice;               // a message shown once the next pass has drawn the screen
  TrashView* trash = nullptr;       // the trash list's entries when this run shows the trash

  RunState();
  ~RunState();
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;
};

[[nodiscard]] inline filelist::ListEntry* head(const filelist::FileList& list) {
  return *list.head_ref;
}

// The place of a list command's prompt box: 5 columns into the list window, in the screen's middle row.
[[nodiscard]] winlib::PromptPlace list_prompt_place(const filelist::FileList& list, int width);

// The run's parts, one file each.
void open_layout(RunState& run);
void close_layout(RunState& run);
void read_list(RunState& run, filelist::FileList& list);
void disk_figures(filelist::FileList& list);
void draw_list_page(RunState& run, filelist::FileList& list);
void draw_cursor(RunState& run, int highlight);
void draw_run_figures(RunState& run);
void redraw_all(RunState& run);
void change_layout(RunState& run, int kind);
// Closes the run's windows and opens them again, with the start-up windows below them when this is
// the outermost run: after a change of colours every window shows the new ones.
void rebuild_layout(RunState& run);

void move_cursor(RunState& run, platform::KeyCode key);
[[nodiscard]] bool navigate(RunState& run, platform::KeyCode key);
void switch_list(RunState& run);
void refresh_other(RunState& run);
void dispatch(RunState& run, platform::KeyCode key);
void toggle_function_bar(RunState& run);                  // Ins: shows the function-key bar, or hides it
void edit_command(RunState& run, platform::KeyCode key);  // F, f: the built-in editor

// A global list (file find's hits): its levels only take the disk figures, its bottom rows show the
// cursor entry's full path, and the cursor entry's directory is made current before each command.
void global_list_levels(RunState& run);
void draw_global_path(RunState& run);
void enter_cursor_directory(RunState& run);

// The number of active runs.
[[nodiscard]] int active_runs();

}  // namespace app
