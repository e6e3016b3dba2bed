// The path prompts of the file commands: ask_path with its " Create path '%s' ? " question, the
// destination prompt with the tree chooser.
#include "app/file_commands.h"
#include "fileops/batch.h"
#include "fileops/make_dir.h"
#include "fileops/path_text.h"
#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "winlib/general_services.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/path_prompt.h"
#include "winlib/screen.h"
#include "winlib/shown_name.h"

namespace app {
namespace {

constexpr int kPathChars = 75;
DirectoryChooser directory_chooser = nullptr;

std::string trimmed(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    return {};
  }
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The batch engine's destination prompt: the other list's directory when it gives one, else the
// kept destination text.
int batch_destination(std::string& text, filelist::FileList& list) {
  std::string destination = text.empty() ? destination_text() : text;
  int accepted = ask_destination(destination, list);
  if (accepted == 1) {
    text = destination;
    destination_text() = destination;
  }
  return accepted;
}

}  // namespace

std::string& destination_text() {
  static std::string text;
  return text;
}

int ask_path(std::string& text, const char* prompt) {
  std::string typed = text;
  if (winlib::edit_line(typed, prompt, 1, winlib::screen_rows, winlib::screen_cols, kPathChars, false) !=
      platform::KC_ENTER) {
    return 27;
  }
  typed = trimmed(typed);
  std::string path;
  if (typed.empty() || !winlib::resolve_prompt_path(typed, winlib::MissingLevels::any, path) ||
      winlib::name_check(path) != 0) {
    return 0;
  }
  int status = fileops::check_dir(path);
  if (status == fileops::DIR_MISSING) {
    std::string shown = winlib::shown_name(fileops::fold_for_drive(path), 45);
    if (winlib::ask_yes_no(1, " Create path '%s' ? ", shown.c_str()) != 'Y') {
      return 0;
    }
    // A path that cannot be made is reported with its name, never passed over in silence.
    status = fileops::make_directory(path) == 0 ? fileops::DIR_EXISTS : fileops::DIR_CRITICAL;
  }
  if (status != fileops::DIR_EXISTS) {
    return 0;
  }
  text = path;
  return 1;
}

int ask_destination(std::string& text, filelist::FileList& list) {
  int answer = ask_path(text, "Destination :");
  if (answer == 1) {
    return 1;
  }
  if (answer == 0 && directory_chooser != nullptr) {
    return directory_chooser(text, list) == 1 ? 1 : 0;
  }
  return 0;
}

void set_directory_chooser(DirectoryChooser chooser) {
  directory_chooser = chooser;
}

void install_file_commands() {
  fileops::set_destination_prompt(batch_destination);
}

}  // namespace app
