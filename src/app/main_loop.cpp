// The file-list run.
#include "app/main_loop.h"

#include "winlib/keyboard.h"

namespace app {

int file_list_run(int /*kind*/) {
  while (winlib::getkey() != platform::KC_ESC) {
  }
  return 0;
}

void free_run_texts() {}

}  // namespace app
