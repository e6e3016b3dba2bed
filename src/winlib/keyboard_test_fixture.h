// A started window library on the headless display with scripted keys, for the tests of the boxes,
// menus and the keyboard layer.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/keys/key_source.h"
#include "platform/system/signals.h"
#include "platform/terminal/utf8.h"
#include "winlib/keyboard.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {

class KeyboardTest : public ScreenTest {
 protected:
  using Keys = std::vector<KeyCode>;
  using Screen = std::vector<std::string>;

  void SetUp() override {
    ScreenTest::SetUp();
    keyboard_reset();
    platform::break_flag.store(platform::BREAK_NONE);
    (void)set_sleep_routine([](int) {});
    script({});
    keys_.set_dry_callback([this](platform::HeadlessKeySource& source) { return next_step(source); });
    platform::set_key_source(&keys_);
  }

  void TearDown() override {
    platform::set_key_source(nullptr);
    (void)set_sleep_routine(nullptr);
    keyboard_reset();
    platform::break_flag.store(platform::BREAK_NONE);
  }

  // The keys of the first step are read first; each time the queue runs dry the screen is kept in
  // screens_ and the next step's keys follow. Reading past the last step ends the run
  // (platform::HeadlessRunEnded), so a test that waits for a key it never gets fails instead of hanging.
  // A new script forgets the screens kept so far.
  void script(std::initializer_list<Keys> steps) {
    steps_.assign(steps.begin(), steps.end());
    next_step_ = 0;
    screens_.clear();
    cell_screens_.clear();
  }

  // `text` written `count` times.
  static std::string repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      out += text;
    }
    return out;
  }

  static Screen screen_rows_text() {
    Screen rows;
    for (int row = 0; row < screen_rows; ++row) {
      rows.push_back(platform::headless_row_text(row));
    }
    return rows;
  }

  // True when some row of `screen` holds `text`.
  static bool shows(const Screen& screen, const std::string& text) {
    for (const std::string& row : screen) {
      if (row.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  platform::HeadlessKeySource keys_;
  std::vector<Screen> screens_;                  // the rows at each dry moment after the first
  std::vector<std::vector<Cell>> cell_screens_;  // the same screens cell by cell

  // The text of `width` cells from 0-based (column, row) of a kept screen.
  std::string text_at(std::size_t screen, int column, int row, int width) const {
    std::string text;
    for (int i = 0; i < width; ++i) {
      platform::utf8_append(
          text, cell_screens_.at(screen).at(static_cast<std::size_t>(row * screen_cols + column + i)).ch);
    }
    return text;
  }

  // The attribute at 0-based (column, row) of a kept screen.
  std::uint8_t attr_at(std::size_t screen, int column, int row) const {
    return cell_screens_.at(screen).at(static_cast<std::size_t>(row * screen_cols + column)).attr;
  }

 private:
  platform::HeadlessKeySource::Dry next_step(platform::HeadlessKeySource& source) {
    if (next_step_ > 0) {
      screens_.push_back(screen_rows_text());
      cell_screens_.push_back(screen_cells());
    }
    if (next_step_ >= steps_.size()) {
      return platform::HeadlessKeySource::Dry::EndRun;
    }
    for (KeyCode key : steps_[next_step_++]) {
      source.push(key);
    }
    return platform::HeadlessKeySource::Dry::Continue;
  }

  std::vector<Keys> steps_;
  std::size_t next_step_ = 0;
};

}  // namespace winlib
