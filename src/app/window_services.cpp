// The window library's boxes and prompts for directory reading and the macro replay prompt.
#include "app/window_services.h"

#include "filelist/read_directory.h"
#include "winlib/cancel_check.h"
#include "winlib/keyboard.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/window.h"

namespace app {
namespace {

// The boxes that reading a directory shows.
class ReadingBoxes final : public filelist::ReadDirectoryUi {
 public:
  void show_reading() override { (void)winlib::msg_open(&window_, "%s", filelist::READING_MESSAGE); }
  void hide_reading() override {
    winlib::msg_close(window_);
    window_ = nullptr;
  }
  void show_access_error() override { (void)winlib::msg_box("%s", filelist::ACCESS_ERROR_MESSAGE); }
  // One waiting key is taken: Esc asks, any other is dropped.
  bool cancel_requested() override { return winlib::key_peek() == platform::KC_ESC && winlib::ask_cancel(); }

 private:
  winlib::Window* window_ = nullptr;
};

ReadingBoxes boxes;

constexpr const char* REPLAY_PROMPT = "Replay: ";
constexpr int REPLAY_OFFSET = 10;  // columns right and rows below the current window's corner
constexpr int REPLAY_WIDTH = 20;
constexpr int REPLAY_LENGTH = 15;

// Asks for the number of replays: digits only, in the user's insert mode. The accepted range the
// prompt found is put back afterwards, so the fields that follow take what they took before.
platform::KeyCode replay_prompt(char* buffer, int size) {
  winlib::PromptPlace place = winlib::place_below_corner(winlib::current_window, REPLAY_OFFSET, REPLAY_WIDTH);
  int was_inserting = winlib::insert_get();
  int kind = winlib::accept_kind;
  winlib::accept_digits();
  platform::KeyCode key = winlib::edit_prompt(winlib::EditBuffer(buffer, static_cast<std::size_t>(size)),
                                              REPLAY_PROMPT, place, REPLAY_LENGTH);
  if (kind == winlib::ACCEPT_ANY) {
    winlib::accept_any();
  } else if (kind == winlib::ACCEPT_DIGITS) {
    winlib::accept_digits();
  } else {
    winlib::accept_printable();
  }
  if (was_inserting != 0) {
    winlib::insert_on();
  }
  return key;
}

}  // namespace

void install_window_services() {
  filelist::set_read_directory_ui(&boxes);
  winlib::set_replay_prompt(replay_prompt);
}

filelist::ReadDirectoryUi& reading_boxes() {
  return boxes;
}

void remove_window_services() {
  filelist::set_read_directory_ui(nullptr);
  winlib::set_replay_prompt(nullptr);
}

}  // namespace app
