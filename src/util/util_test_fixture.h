// Test fixture of the utilities: the window library on the headless display, drive C: in a temporary
// folder, and a keyboard that answers every question from a list (Enter once the list is empty) while
// it keeps the screen each question showed.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/test_folder.h"
#include "platform/keys/key_source.h"
#include "platform/system/signals.h"
#include "platform/terminal/headless_video.h"
#include "winlib/keyboard.h"
#include "winlib/screen_test_fixture.h"

namespace util {

class UtilTest : public winlib::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    (void)winlib::set_sleep_routine([](int) {});
    platform::break_flag.store(platform::BREAK_NONE);
    keys.set_dry_callback([this](platform::HeadlessKeySource& source) {
      screens.push_back(screen_text());
      platform::KeyCode key = platform::KC_ENTER;
      if (!answers.empty()) {
        key = answers.front();
        answers.pop_front();
      }
      source.push(key);
      return ++asked > 200 ? platform::HeadlessKeySource::Dry::EndRun
                           : platform::HeadlessKeySource::Dry::Continue;
    });
    platform::set_key_source(&keys);
  }
  void TearDown() override {
    platform::set_key_source(nullptr);
    (void)winlib::set_sleep_routine(nullptr);
  }

  static std::string screen_text() {
    std::string text;
    for (int row = 0; row < winlib::screen_rows; ++row) {
      text += platform::headless_row_text(row) + "\n";
    }
    return text;
  }

  // True when some screen that asked for a key showed `text`.
  [[nodiscard]] bool shown(const std::string& text) const {
    for (const std::string& screen : screens) {
      if (screen.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  [[nodiscard]] std::string read(const std::string& relative) const {
    std::ifstream in(folder.host(relative), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  void write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(folder.host(relative), std::ios::binary) << bytes;
  }

  platform::testing::TestFolder folder;
  platform::HeadlessKeySource keys;
  std::deque<platform::KeyCode> answers;
  std::vector<std::string> screens;
  int asked = 0;
};

}  // namespace util
