// The dialogs of the Setup menu: program entries, Dark Screen, Function Keys, Save Setup and
// Preferences. They edit the setup block in place; only Save Setup writes it to the file.
#include "setup/setup_dialogs.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "setup/setup_block.h"
#include "setup/setup_file.h"
#include "setup/setup_menu.h"
#include "setup/setup_names.h"
#include "setup/setup_services.h"
#include "winlib/form_dialog.h"
#include "winlib/line_editor.h"
#include "winlib/menu.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace setup {
namespace {

constexpr int PROMPT_OFFSET = 10;  // columns right of and rows below the current window's corner
constexpr int PROGRAM_WIDTH = 40;
// One less than the field size, which leaves the last byte for the closing zero.
constexpr int PROGRAM_LENGTH = COMMAND_FIELD - 1;
constexpr int TIME_WIDTH = 20;
constexpr int TIME_LENGTH = 8;
// Exclusive, so 9999 is the largest time accepted, which fits the block's 16-bit field.
constexpr int TIME_LIMIT = 10000;

// The field points straight into the setup block and must be COMMAND_FIELD bytes long, since
// program_entry passes that size to the editor.
struct ProgramEntry {
  int code;
  const char* prompt;
  char* field;
};

const ProgramEntry PROGRAM_ENTRIES[] = {
    {SETUP_EDITOR, "Editor :", setup_block.editor},
    {SETUP_VIEW, "View   :", setup_block.view},
    {SETUP_WORDPROCESSING, "Wordprocessing :", setup_block.wordprocessing},
    {SETUP_HEXEDIT, "Hex-Editor :", setup_block.hex_editor},
    {SETUP_FILE_DIFFERENCES, "File Differences :", setup_block.file_differences},
};

// The corner of the prompt boxes: 10 columns right of and 10 rows below the current window's.
struct Corner {
  int col;
  int row;
};
// Without a current window the corner is 11, 11; with one at 5, 3 it is 16, 14.
Corner prompt_corner() {
  Corner corner{PROMPT_OFFSET + 1, PROMPT_OFFSET + 1};
  if (winlib::current_window != nullptr) {
    corner.col += winlib::current_window->x;
    corner.row += winlib::current_window->y;
  }
  return corner;
}

struct FailureText {
  platform::Result result;
  const char* text;
};
constexpr FailureText FAILURE_TEXTS[] = {
    {platform::ERROR_DISK_FULL, "Disk full"},
    {platform::ERROR_ACCESS_DENIED, "Access denied"},
    {platform::ERROR_WRITE_PROTECT, "Disk is write protected"},
    {platform::ERROR_PATH_NOT_FOUND, "Path not found"},
    {platform::ERROR_FILENAME_EXCED_RANGE, "Name too long"},
};

// The function-key form's fields: per key a comment, a command and a separator, then the hint.
struct FunctionKeyForm {
  // The list points at this object's own fields, and those use its labels, so a copied form would
  // still refer to the first one.
  FunctionKeyForm() {
    int n = 0;
    for (int i = 0; i < FUNCTION_KEY_COUNT; ++i) {
      FunctionKey& key = setup_block.function_keys[i];
      std::snprintf(labels[i], sizeof labels[i], "F%02d       : ", i + 5);
      // The comment field has nine bytes: eight characters and the zero.
      fields[n++] = {"Comment :", winlib::EditBuffer(key.comment), 8, winlib::FORM_TEXT, 0};
      fields[n++] = {labels[i], winlib::EditBuffer(key.command), COMMAND_FIELD - 1, winlib::FORM_TEXT, 0};
      fields[n++] = {nullptr, {}, 0, winlib::FORM_SEPARATOR, 0};
    }
    fields[n++] = {FUNCTION_KEYS_HINT, {}, 0, winlib::FORM_STATIC, 0};
    for (int i = 0; i < n; ++i) {
      list[i] = &fields[i];
    }
    list[n] = nullptr;
  }
  // Six keys with three fields each and the hint make 19; the list has one more element for the
  // null that ends it.
  static constexpr int FIELD_COUNT = FUNCTION_KEY_COUNT * 3 + 1;
  char labels[FUNCTION_KEY_COUNT][16] = {};
  winlib::FormField fields[FIELD_COUNT];
  const winlib::FormField* list[FIELD_COUNT + 1] = {};
};

}  // namespace

// The prompt edits the block's field directly, so there is no copying back after Enter. An unknown
// code opens no prompt and still returns the close code.
int program_entry(int code) {
  for (const ProgramEntry& entry : PROGRAM_ENTRIES) {
    if (entry.code != code) {
      continue;
    }
    Corner at = prompt_corner();
    platform::KeyCode key = winlib::edit_prompt(winlib::EditBuffer(entry.field, COMMAND_FIELD), entry.prompt,
                                                at.col, at.row, PROGRAM_WIDTH, PROGRAM_LENGTH);
    // An emptied entry names no program to look for.
    if (key == platform::KC_ENTER && entry.field[0] != '\0' && setup_services().check_executable != nullptr) {
      setup_services().check_executable(entry.field);
    }
  }
  return winlib::MENU_DONE;
}

// The minutes are written only on success, so a refused text leaves the caller's value alone. For
// " 12 " the start is 1 and the end 2, which cuts out "12".
bool parse_blank_time(std::string_view text, std::uint16_t& minutes) {
  std::size_t start = text.find_first_not_of(' ');
  std::size_t end = text.find_last_not_of(' ');
  // Empty or blank text must leave here, because substr throws when its start is npos.
  if (start == std::string_view::npos) {
    return false;
  }
  text = text.substr(start, end - start + 1);
  int value = 0;
  auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing has to reach the end of the text: "5x" yields 5 but stops at the x and is refused.
  // "-5" parses whole and fails the range check.
  if (error != std::errc() || rest != text.data() + text.size() || value < 1 || value >= TIME_LIMIT) {
    return false;
  }
  minutes = static_cast<std::uint16_t>(value);
  return true;
}

int dark_screen() {
  // The prompt works on a copy, so the block changes only once the text has passed
  // parse_blank_time.
  std::string text = std::to_string(setup_block.blank_time);
  Corner at = prompt_corner();
  if (winlib::edit_prompt(text, "Time (min) :", at.col, at.row, TIME_WIDTH, TIME_LENGTH) ==
      platform::KC_ENTER) {
    std::uint16_t minutes = 0;
    if (parse_blank_time(text, minutes)) {
      setup_block.blank_time = minutes;
    } else {
      (void)winlib::msg_box("%s", ILLEGAL_TIME);
    }
  }
  // Runs after a cancelled or refused entry too, and then sets the unchanged time again.
  winlib::scr_dark_delay_set(setup_block.blank_time);
  return winlib::MENU_DONE;
}

int function_keys() {
  // Built at the first call and reused, which works because the setup block it refers to never
  // moves.
  static FunctionKeyForm form;
  winlib::FormDescriptor descriptor = {15, 3, 50, 9, FUNCTION_KEYS_TITLE, form.list};
  (void)winlib::form_dialog(&descriptor);
  return winlib::MENU_DONE;
}

// A result without a row in the table gets the general text, so the caller always has a reason to
// show.
const char* failure_text(platform::Result result) {
  for (const FailureText& failure : FAILURE_TEXTS) {
    if (failure.result == result) {
      return failure.text;
    }
  }
  return "Write error";
}

int save_setup() {
  // Calls setup_write rather than setup_save, which drops the result and would hide a failure. The
  // write first copies the live colours into the block, so colour changes are saved as well.
  platform::Result result = setup_write(setup_file_path());
  if (result != platform::NO_ERROR) {
    (void)winlib::msg_box(SAVE_FAILED, setup_file_path().c_str(), failure_text(result));
  }
  return winlib::MENU_DONE;
}

int preferences() {
  // The editor is an optional service; when none is set, the command just closes the menu.
  if (setup_services().edit_file != nullptr) {
    setup_services().edit_file(preferences_file().c_str());
  }
  return winlib::MENU_DONE;
}

}  // namespace setup
