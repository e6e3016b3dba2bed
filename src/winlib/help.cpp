// The help window, F1, the topic bookkeeping and the installation of the built-in help file.
#include "winlib/help.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file_ops.h"
#include "platform/files/safe_write.h"
#include "platform/system/system_info.h"
#include "winlib/help_file.h"
#include "winlib/keyboard.h"
#include "winlib/memory.h"
#include "winlib/message_calls.h"
#include "winlib/shared_file.h"
#include "winlib/window.h"

namespace winlib {

bool help_showing = false;

namespace {

std::string help_path;
int saved_topic = 0;

// Writes the topic into the window page by page; false when the user stopped with Esc. The lines of
// the page shown are kept, so that the page is drawn again when the screen changes its size.
bool show_topic(Window* win, std::FILE* file, int topic, char* buffer) {
  auto page = std::make_shared<std::vector<std::string>>();
  win->redraw = [win, page] {
    int row = 1;
    for (const std::string& line : *page) {
      if (win->height - row <= 2) {
        break;
      }
      win_field(line, 1, row++, win->width - 3, FIELD_PAD);
    }
  };
  bool stopped = false;
  help_read_topic(file, topic, buffer, [&](std::string_view line) {
    int row = static_cast<int>(page->size()) + 1;
    if (win->height - row <= 2) {
      if (notify_bottom(1, "Press any key !") == platform::KC_ESC) {
        stopped = true;
        return false;
      }
      win_clear();
      page->clear();
      row = 1;
    }
    win_field(line, 1, row, win->width - 3, FIELD_PAD);
    page->emplace_back(line);
    return true;
  });
  return !stopped;
}

}  // namespace

std::string help_file_for(std::string_view setup_path) {
  std::size_t name_start = setup_path.rfind('\\');
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  std::size_t dot = setup_path.rfind('.');
  if (dot == std::string_view::npos || dot < name_start) {
    return std::string(setup_path) + ".hlp";
  }
  return std::string(setup_path.substr(0, dot + 1)) + "hlp";
}

void help_set_file(std::string_view path) {
  help_path = path;
}

const std::string& help_file() {
  return help_path;
}

void help_show(int topic) {
  if (help_showing) {
    return;
  }
  auto* buffer = static_cast<char*>(mem_alloc(kHelpLineBuffer, "W_HELP", __LINE__));
  if (buffer == nullptr) {
    return;
  }
  help_showing = true;
  Window* win = nullptr;
  win_list_open(&win, "HELP " + std::to_string(topic));
  bool ask_key = true;
  if (win != nullptr) {
    platform::Stream file = help_path.empty() ? platform::Stream{} : shared_fopen(help_path, "r");
    if (file.is_open()) {
      ask_key = show_topic(win, file.get(), topic, buffer);
      (void)shared_fclose(file);
    }
    if (ask_key) {
      (void)notify_bottom(1, "Press any key !");
    }
    win_list_close(&win);
  }
  help_showing = false;
  mem_free(buffer);
}

void help_key() {
  if (help_showing) {
    beep(3000, 1);
    return;
  }
  help_show(current_window != nullptr ? current_window->help_topic : 0);
}

void help_topic_set(int topic) {
  if (current_window != nullptr) {
    saved_topic = current_window->help_topic;
    current_window->help_topic = topic;
  }
}

void help_topic_restore() {
  if (current_window != nullptr) {
    current_window->help_topic = saved_topic;
  }
}

int help_install(std::string_view setup_path) {
  std::string path = help_file_for(setup_path);
  if (platform::path_exists(path)) {
    return 0;
  }
  // An installed program brings its help file along; the copy built into the program stands in for it.
  // The file is written whole or not at all: a cut one would stay, since it is never written again.
  std::string installed;
  bool have_installed = platform::read_installed_data("mv2.hlp", installed) && !installed.empty();
  platform::Result result = have_installed
                                ? platform::replace_file(path, installed.data(), installed.size())
                                : platform::replace_file(path, help_file_text, help_file_text_size);
  return result == platform::NO_ERROR ? 0 : 1;
}

}  // namespace winlib
