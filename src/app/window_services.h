// The window library's boxes and prompts, installed where the parts below the application ask for them:
// the directory reading's messages and cancel question, and the macro replay prompt.
#pragma once

namespace filelist {
class ReadDirectoryUi;
}

namespace app {

// Installs the boxes of directory reading and the "Replay: " prompt of Alt-2.
void install_window_services();
// Puts the silent defaults back.
void remove_window_services();

// The boxes that install_window_services gives directory reading.
[[nodiscard]] filelist::ReadDirectoryUi& reading_boxes();

}  // namespace app
