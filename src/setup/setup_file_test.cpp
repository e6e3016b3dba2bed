#include "setup/setup_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/test_folder.h"
#include "platform/files/test_small_disk.h"
#include "setup/setup_block.h"
#include "winlib/general_services.h"
#include "winlib/help.h"
#include "winlib/message_calls.h"
#include "winlib/screen.h"

namespace setup {
namespace {

using platform::testing::TestFolder;

class SetupFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_block = SetupBlock{};
    setup_block.display_mode = DISPLAY_TWO_LISTS;
    winlib::colour_slots = winlib::kDefaultColourSlots;
    colour_spare = 0;
    nest_option = 1000;
    set_nest_option_target(&nest_option);
  }
  void TearDown() override {
    winlib::set_user_level_source(nullptr);
    winlib::help_set_file("");
    set_nest_option_target(nullptr);
  }

  std::vector<unsigned char> file_bytes() const {
    std::ifstream in(folder_.host("mv2.SET"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write_file(const std::vector<unsigned char>& bytes) const {
    std::ofstream out(folder_.host("mv2.SET"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A full-size file image with a 16-bit value at `offset`.
  static std::vector<unsigned char> image_with_word(std::size_t offset, std::uint16_t value) {
    std::vector<unsigned char> bytes(SETUP_FILE_SIZE, 0);
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
    return bytes;
  }

  TestFolder folder_;
  int nest_option = 0;
};

TEST_F(SetupFileTest, FirstStartCreatesTheFileWithDefaults) {
  EXPECT_EQ(setup_load("C:\\mv2.SET"), 0);
  std::vector<unsigned char> bytes = file_bytes();
  ASSERT_EQ(bytes.size(), 1158u);
  SetupBlock expected{};
  std::copy(winlib::kDefaultColourSlots.begin(), winlib::kDefaultColourSlots.end(), expected.colours);
  expected.loaded = 1;
  std::strcpy(expected.setup_path, "C:\\mv2.SET");
  expected.blank_time = 5;
  expected.display_mode = DISPLAY_TWO_LISTS;
  EXPECT_EQ(std::memcmp(bytes.data(), &expected, sizeof expected), 0);
  EXPECT_EQ(nest_option, DISPLAY_TWO_LISTS);
  EXPECT_EQ(winlib::help_file(), "C:\\mv2.hlp");
}

TEST_F(SetupFileTest, ColoursAreTakenOnlyWhenOneOfTheFirst15BytesIsSet) {
  std::vector<unsigned char> bytes(SETUP_FILE_SIZE, 0);
  std::fill(bytes.begin() + 15, bytes.begin() + 23, 0x11);
  write_file(bytes);
  setup_load("C:\\mv2.SET");
  EXPECT_EQ(winlib::colour_slots, winlib::kDefaultColourSlots);
  EXPECT_EQ(file_bytes()[15], winlib::kDefaultColourSlots[15]);  // the save wrote the live table

  std::fill(bytes.begin(), bytes.begin() + 23, 0x21);
  bytes[22] = 0x05;
  write_file(bytes);
  setup_load("C:\\mv2.SET");
  for (std::uint8_t slot : winlib::colour_slots) {
    EXPECT_EQ(slot, 0x21);
  }
  EXPECT_EQ(colour_spare, 0x05);
}

TEST_F(SetupFileTest, BlankTimeOutOfRangeBecomesFive) {
  const struct {
    std::uint16_t stored;
    std::uint16_t loaded;
  } cases[] = {{0, 5}, {1, 5}, {2, 2}, {9999, 9999}, {10000, 5}, {65535, 5}};
  for (const auto& c : cases) {
    write_file(image_with_word(598, c.stored));
    setup_load("C:\\mv2.SET");
    EXPECT_EQ(setup_block.blank_time, c.loaded) << c.stored;
    EXPECT_EQ(winlib::dark_delay.load(), c.loaded * 60) << c.stored;
  }
}

TEST_F(SetupFileTest, ShortFileChangesOnlyTheFieldsItCovers) {
  std::strcpy(setup_block.view, "less %");
  setup_block.sort_mode = SORT_DATE;
  std::vector<unsigned char> bytes(40, 0);
  bytes[0] = 0x31;                            // a colour
  bytes[25] = 7;                              // a reserved word, kept as read
  std::memcpy(bytes.data() + 29, "vi %", 4);  // the editor, cut by the file's end
  write_file(bytes);
  setup_load("C:\\mv2.SET");
  EXPECT_STREQ(setup_block.editor, "vi %");
  std::uint16_t reserved = setup_block.reserved_25;  // a word at an odd offset: read by value
  EXPECT_EQ(reserved, 7);
  EXPECT_STREQ(setup_block.view, "less %");
  EXPECT_EQ(setup_block.sort_mode, SORT_DATE);
  EXPECT_EQ(setup_block.display_mode, DISPLAY_TWO_LISTS);
  EXPECT_EQ(winlib::colour_slots[0], 0x31);
  EXPECT_EQ(file_bytes().size(), 1158u);
}

TEST_F(SetupFileTest, SaveAfterAColourChangeRewritesTheWholeFile) {
  setup_load("C:\\mv2.SET");
  winlib::colour_slots[2] = 0x71;
  EXPECT_EQ(setup_save("C:\\mv2.SET"), 0);
  std::vector<unsigned char> bytes = file_bytes();
  ASSERT_EQ(bytes.size(), 1158u);
  EXPECT_EQ(bytes[2], 0x71);
  EXPECT_EQ(std::memcmp(bytes.data(), &setup_block, sizeof setup_block), 0);
  EXPECT_EQ(setup_save("C:\\missing\\mv2.SET"), 0);  // not written, not reported
}

TEST_F(SetupFileTest, DamagedValuesFallBackAndTextsEnd) {
  std::vector<unsigned char> bytes = image_with_word(1152, 9);  // display mode 9
  bytes[596] = 5;                                               // no such sort mode
  std::fill(bytes.begin() + 29, bytes.begin() + 110, 'x');      // editor without its zero
  std::fill(bytes.begin() + 602, bytes.begin() + 692, 'y');     // F5 comment and command without zeros
  write_file(bytes);
  setup_load("C:\\mv2.SET");
  EXPECT_EQ(setup_block.display_mode, DISPLAY_TWO_LISTS);
  EXPECT_EQ(setup_block.sort_mode, SORT_ALPHABETIC);
  EXPECT_EQ(std::strlen(setup_block.editor), 80u);
  EXPECT_EQ(std::strlen(setup_block.function_keys[0].comment), 8u);
  EXPECT_EQ(std::strlen(setup_block.function_keys[0].command), 80u);
}

TEST_F(SetupFileTest, LoadAppliesUserLevelAndDisplayMode) {
  std::vector<unsigned char> bytes = image_with_word(1152, DISPLAY_TREE);
  write_file(bytes);
  setup_load("C:\\mv2.SET");
  EXPECT_EQ(nest_option, DISPLAY_TREE);
  winlib::MessageCalls before =
      winlib::set_message_calls({nullptr, nullptr, [](const std::string&) { return platform::KC_ESC; }});
  EXPECT_EQ(winlib::name_check("a:b:c"), 4);  // level 0 from the file
  winlib::set_message_calls(before);
  setup_block.user_level = LEVEL_ADVANCED;
  EXPECT_EQ(winlib::name_check("a:b:c"), 0);
}

TEST_F(SetupFileTest, LongSetupPathIsNotStoredCut) {
  folder_.folder(std::string(90, 'd'));
  std::string path = "C:\\" + std::string(90, 'd') + "\\mv2.SET";
  setup_load(path);
  EXPECT_STREQ(setup_block.setup_path, "");
  EXPECT_EQ(winlib::help_file(), "C:\\" + std::string(90, 'd') + "\\mv2.hlp");
}

TEST_F(SetupFileTest, AFullDiskKeepsTheOldFileWholeAndTheNextLoadHasItsSettings) {
  folder_.folder("small");
  platform::testing::SmallDisk disk(folder_.host("small"), 16);
  if (!disk.mounted()) {
    GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
  }
  const char* path = "C:\\small\\mv2.SET";
  setup_load(path);
  setup_block.sort_mode = SORT_DATE;
  EXPECT_EQ(setup_write(path), platform::NO_ERROR);
  disk.fill();
  setup_block.sort_mode = SORT_SIZE;
  EXPECT_EQ(setup_write(path), platform::ERROR_DISK_FULL);
  std::ifstream in(folder_.host("small/mv2.SET"), std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.size(), 1158u);
  EXPECT_EQ(bytes[596], SORT_DATE);
  setup_block = SetupBlock{};
  setup_load(path);  // its own write-back fails quietly
  EXPECT_EQ(setup_block.sort_mode, SORT_DATE);
}

}  // namespace
}  // namespace setup
