// Test fixture of the file operations: the window library on the headless display with scripted
// keys, and a temporary folder as drive C: (more drives on request).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/test_folder.h"
#include "platform/files/test_small_disk.h"
#include "setup/setup_block.h"
#include "winlib/general_services.h"
#include "winlib/keyboard_test_fixture.h"

namespace fileops {

class FileOpsTest : public winlib::KeyboardTest {
 protected:
  void SetUp() override {
    winlib::KeyboardTest::SetUp();
    setup::setup_block = {};
    setup::setup_block.user_level = setup::LEVEL_ADVANCED;
    winlib::set_user_level_source(&setup::setup_block.user_level);
  }
  void TearDown() override {
    winlib::set_user_level_source(nullptr);
    setup::setup_block = {};
    winlib::KeyboardTest::TearDown();
  }

  // A file (with its folders) below the C: folder, given as a host path relative to it.
  void file(const std::string& relative, const std::string& text = "") const {
    std::filesystem::create_directories(std::filesystem::path(host(relative)).parent_path());
    std::ofstream(host(relative), std::ios::binary) << text;
  }
  void folder(const std::string& relative) const { std::filesystem::create_directories(host(relative)); }
  [[nodiscard]] std::string host(const std::string& relative) const { return drives.host(relative); }
  [[nodiscard]] bool exists(const std::string& relative) const {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(host(relative), error));
  }
  [[nodiscard]] std::string read(const std::string& relative) const {
    std::ifstream in(host(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // True when some kept screen shows `text`.
  [[nodiscard]] bool shown(const std::string& text) const {
    for (const Screen& screen : screens_) {
      if (shows(screen, text)) {
        return true;
      }
    }
    return false;
  }

  platform::testing::TestFolder drives;
};

using platform::testing::SmallDisk;

}  // namespace fileops
