/*
 * These tests run setup_load, setup_save, setup_write and the damage checks on real files, and
 * compare the bytes on disk with the global setup block. Typically a test writes an image through
 * the host path of folder_, loads it as C:\mv2.SET and looks at the block, the colour table, the
 * refusal text and the file. A load also writes the file back, so the bytes read afterwards are
 * the saved ones, not the input. Settings live in globals, so the fixture resets them around each
 * test.
 */
#include "setup/setup_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/test_folder.h"
#include "platform/files/test_small_disk.h"
#include "setup/setup_block.h"
#include "winlib/colour_names.h"
#include "winlib/general_services.h"
#include "winlib/help.h"
#include "winlib/message_calls.h"
#include "winlib/screen.h"

namespace setup {
namespace {

using platform::testing::TestFolder;

// nest_option is a member, so the pointer handed out in SetUp must be withdrawn in TearDown,
// before the fixture object is destroyed.
class SetupFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_block = SetupBlock{};
    setup_block.display_mode = DISPLAY_TWO_LISTS;
    winlib::colour_slots = winlib::kDefaultColourSlots;
    colour_spare = 0;
    // 1000 lies above DISPLAY_TWO_LISTS, so a display mode found here later was stored by the
    // load.
    nest_option = 1000;
    set_nest_option_target(&nest_option);
  }
  void TearDown() override {
    // A load changes the user level source and the help file name. SetUp does not reset them, so
    // without these calls they would carry over into the next test.
    winlib::set_user_level_source(nullptr);
    winlib::help_set_file("");
    set_nest_option_target(nullptr);
  }

  // A file that does not open gives an empty vector, so it shows up as size 0 and not as an error.
  std::vector<unsigned char> file_bytes() const {
    std::ifstream in(folder_.host("mv2.SET"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Opening truncates the old file, so the image also decides the length. The stream closes on
  // return, which puts the bytes on disk before the load that follows.
  void write_file(const std::vector<unsigned char>& bytes) const {
    std::ofstream out(folder_.host("mv2.SET"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A full-size file image with a 16-bit value at `offset`.
  static std::vector<unsigned char> image_with_word(std::size_t offset, std::uint16_t value) {
    std::vector<unsigned char> bytes(SETUP_FILE_SIZE, 0);
    // Low byte first: 9999 is 0x270F, so 0x0F goes to `offset` and 0x27 to the byte after it.
    // `offset` + 1 must stay below SETUP_FILE_SIZE.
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
  // Compares the raw image of the whole struct, so a field that the load sets and the lines above
  // do not name makes this fail.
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
  // Byte 22 gets a value of its own to show that it goes to colour_spare: the slots must all still
  // read 0x21.
  bytes[22] = 0x05;
  write_file(bytes);
  setup_load("C:\\mv2.SET");
  for (std::uint8_t slot : winlib::colour_slots) {
    EXPECT_EQ(slot, 0x21);
  }
  EXPECT_EQ(colour_spare, 0x05);
}

TEST_F(SetupFileTest, BlankTimeOutOfRangeBecomesFive) {
  // The pairs sit on both sides of each limit: 1 and 2 at the bottom, 9999 and 10000 at the top.
  const struct {
    std::uint16_t stored;
    std::uint16_t loaded;
  } cases[] = {{0, 5}, {1, 5}, {2, 2}, {9999, 9999}, {10000, 5}, {65535, 5}};
  for (const auto& c : cases) {
    write_file(image_with_word(598, c.stored));
    setup_load("C:\\mv2.SET");
    EXPECT_EQ(setup_block.blank_time, c.loaded) << c.stored;
    // The delay is the loaded value times 60, not the stored one: a stored 0 gives 5 * 60 = 300.
    // 9999 gives 599940, which needs more than 16 bits.
    EXPECT_EQ(winlib::dark_delay.load(), c.loaded * 60) << c.stored;
  }
}

// A damaged file is not taken: the block keeps its defaults, the file is kept aside under a new name
// with every byte, and the defaults are written in its place; one message says why.
TEST_F(SetupFileTest, ADamagedFileIsRefusedKeptAsideAndReplacedByTheDefaults) {
  // The base image for the last three cases, each of which spoils one entry. The copied "vi %" has
  // no zero of its own; the zero bytes around it end the text.
  auto sound = [] {
    std::vector<unsigned char> bytes(SETUP_FILE_SIZE, 0);
    std::copy(winlib::kDefaultColourSlots.begin(), winlib::kDefaultColourSlots.end(), bytes.begin());
    std::memcpy(bytes.data() + 29, "vi %", 4);
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"short", std::vector<unsigned char>(10, 0), "its size is 10 bytes, not 1158"},
      {"long", std::vector<unsigned char>(SETUP_FILE_SIZE + 5, 0), "its size is 1163 bytes, not 1158"},
      {"black on black", sound(), "the colour of Main Window has the same foreground and background"},
      {"control byte", sound(), "the Editor entry holds control characters"},
      {"no end", sound(), "the F5 entry holds control characters"},
  };
  cases[2].bytes[winlib::COL_MAIN_WINDOW] = 0x00;
  cases[3].bytes[31] = '\x1b';
  // Nine bytes, 602 to 610, leave no room for the ending zero. The reason given is the same as for
  // a control character.
  std::fill(cases[4].bytes.begin() + 602, cases[4].bytes.begin() + 611,
            'y');  // F5's comment without its zero
  for (const Case& c : cases) {
    // Each case expects the same name for the kept file, so the one from the case before has to go
    // first. Removing a file that is not there is no error.
    std::filesystem::remove(folder_.host("mv2.SET.damaged"));
    setup_block = SetupBlock{};
    setup_block.display_mode = DISPLAY_TWO_LISTS;
    // Set before the load: if it survives, nothing of the refused file reached the block. The
    // empty editor below shows the same for the "vi %" in the image.
    std::strcpy(setup_block.view, "less %");  // a first start's program
    write_file(c.bytes);
    EXPECT_EQ(setup_damage(c.bytes.data(), c.bytes.size()), c.reason) << c.name;
    EXPECT_EQ(setup_load("C:\\mv2.SET"), 0);
    EXPECT_STREQ(setup_block.view, "less %") << c.name;
    EXPECT_STREQ(setup_block.editor, "") << c.name;
    EXPECT_EQ(winlib::colour_slots, winlib::kDefaultColourSlots) << c.name;
    EXPECT_NE(setup_refusal().find(c.reason), std::string::npos) << setup_refusal();
    EXPECT_NE(setup_refusal().find("C:\\mv2.SET.damaged"), std::string::npos) << setup_refusal();
    std::ifstream kept(folder_.host("mv2.SET.damaged"), std::ios::binary);
    EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(kept), {}), c.bytes) << c.name;
    EXPECT_EQ(file_bytes().size(), 1158u) << c.name;
    EXPECT_EQ(setup_file_damage("C:\\mv2.SET"), "") << "the defaults written are sound: " << c.name;
  }
  // The file now on disk is the one the last case's load wrote. Loading it must also clear the
  // refusal text left by that case.
  setup_load("C:\\mv2.SET");
  EXPECT_EQ(setup_refusal(), "") << "a sound file is taken without a word";
}

// A damaged file that cannot be renamed stays as it is: nothing is written over it.
TEST_F(SetupFileTest, ADamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
  platform::testing::SmallDisk disk(folder_.host("ro"), 64);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  std::vector<unsigned char> bytes(10, 0x42);
  std::ofstream(folder_.host("ro/mv2.SET"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This has to come after the damaged file is written. From here on the disk takes neither a
  // rename nor a new file, yet the load still returns 0.
  ASSERT_TRUE(disk.make_read_only());
  EXPECT_EQ(setup_load("C:\\ro\\mv2.SET"), 0);
  EXPECT_NE(setup_refusal().find("left as it is"), std::string::npos) << setup_refusal();
  std::ifstream in(folder_.host("ro/mv2.SET"), std::ios::binary);
  EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}), bytes);
  EXPECT_EQ(winlib::colour_slots, winlib::kDefaultColourSlots);
}

TEST_F(SetupFileTest, SaveAfterAColourChangeRewritesTheWholeFile) {
  setup_load("C:\\mv2.SET");
  // Only the live table changes here, not setup_block. The save has to bring the colour into the
  // block as well, or the comparison of block and file below would fail.
  winlib::colour_slots[2] = 0x71;
  EXPECT_EQ(setup_save("C:\\mv2.SET"), 0);
  std::vector<unsigned char> bytes = file_bytes();
  ASSERT_EQ(bytes.size(), 1158u);
  EXPECT_EQ(bytes[2], 0x71);
  EXPECT_EQ(std::memcmp(bytes.data(), &setup_block, sizeof setup_block), 0);
  EXPECT_EQ(setup_save("C:\\missing\\mv2.SET"), 0);  // not written, not reported
}

// A value out of its range is replaced on its own and does not make the file damaged, so the
// refusal text stays empty.
TEST_F(SetupFileTest, UnknownValuesFallBack) {
  std::vector<unsigned char> bytes = image_with_word(1152, 9);  // display mode 9
  bytes[596] = 5;                                               // no such sort mode
  write_file(bytes);
  setup_load("C:\\mv2.SET");
  EXPECT_EQ(setup_block.display_mode, DISPLAY_TWO_LISTS);
  EXPECT_EQ(setup_block.sort_mode, SORT_ALPHABETIC);
  EXPECT_EQ(setup_refusal(), "");
}

TEST_F(SetupFileTest, LiveListsAndTrashLiveInTheLastSpareBytes) {
  write_file(std::vector<unsigned char>(SETUP_FILE_SIZE, 0));  // as older versions write it
  setup_load("C:\\mv2.SET");
  EXPECT_EQ(setup_block.live_lists_off, 0);  // lists follow the disk
  EXPECT_EQ(setup_block.trash, 0);           // Delete deletes
  std::vector<unsigned char> bytes(SETUP_FILE_SIZE, 0);
  // Any value but 0 counts as set: 7 and 0xFF are both loaded as 1, and the write-back stores 1.
  bytes[1154] = 7;
  bytes[1155] = 0xFF;
  bytes[1156] = 3;  // the two spare bytes after them are kept as read
  write_file(bytes);
  setup_load("C:\\mv2.SET");
  EXPECT_EQ(setup_block.live_lists_off, 1);
  EXPECT_EQ(setup_block.trash, 1);
  std::vector<unsigned char> saved = file_bytes();
  ASSERT_EQ(saved.size(), static_cast<std::size_t>(SETUP_FILE_SIZE));
  EXPECT_EQ(saved[1154], 1);
  EXPECT_EQ(saved[1155], 1);
  EXPECT_EQ(saved[1156], 3);
  EXPECT_EQ(setup_refusal(), "");
}

TEST_F(SetupFileTest, LoadAppliesUserLevelAndDisplayMode) {
  std::vector<unsigned char> bytes = image_with_word(1152, DISPLAY_TREE);
  write_file(bytes);
  setup_load("C:\\mv2.SET");
  EXPECT_EQ(nest_option, DISPLAY_TREE);
  // The replacement answers with Esc, so the message for the bad name does not wait for a key. The
  // calls are global and are put back afterwards.
  winlib::MessageCalls before =
      winlib::set_message_calls({nullptr, nullptr, [](const std::string&) { return platform::KC_ESC; }});
  EXPECT_EQ(winlib::name_check("a:b:c"), 4);  // level 0 from the file
  winlib::set_message_calls(before);
  // No load follows: the name check must see the new level at once, so it reads the block and not
  // a copy made at load time.
  setup_block.user_level = LEVEL_ADVANCED;
  EXPECT_EQ(winlib::name_check("a:b:c"), 0);
}

TEST_F(SetupFileTest, LongSetupPathIsNotStoredCut) {
  folder_.folder(std::string(90, 'd'));
  // The path has 3 + 90 + 8 = 101 characters, too many for the block's 80-character field. That
  // field stays empty, while the help file name still comes from the full path.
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
  // Unlike setup_save, setup_write hands back the error. SORT_SIZE is now in memory only, and the
  // file must still hold SORT_DATE at byte 596.
  EXPECT_EQ(setup_write(path), platform::ERROR_DISK_FULL);
  std::ifstream in(folder_.host("small/mv2.SET"), std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bytes.size(), 1158u);
  EXPECT_EQ(bytes[596], SORT_DATE);
  // Clears the SORT_SIZE left in memory, so the SORT_DATE found below can only come from the file.
  setup_block = SetupBlock{};
  setup_load(path);  // its own write-back fails quietly
  EXPECT_EQ(setup_block.sort_mode, SORT_DATE);
}

}  // namespace
}  // namespace setup
