// The program's own files on the fault-injecting drive F: (the MORVANE folder is there) with every
// call failed in turn: Save Setup and the tree file either write the whole new file or keep the old
// one and say so; a setup file that cannot be read at start is never overwritten with the defaults;
// the user menu's definition file keeps its old text when a save fails, and a menu is shown whole or
// not at all.
#include <filesystem>

#include "fault_case.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr KeyCode kF2 = KC_F1 + 1;
constexpr KeyCode kF3 = KC_F1 + 2;
constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
constexpr KeyCode kAltF7 = KC_ALT_F1 + 6;
constexpr std::size_t kBlankTimeOffset = 598;

class SettingsFaults : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    if (!IsSkipped()) {
      h.place_morvane(mount->mount_point() + "/cfg");
    }
  }
  // The MORVANE folder on F:, made again for each case.
  void settings_folder() const { fs::create_directories(mount->backing() + "/cfg"); }
  [[nodiscard]] std::optional<std::string> setup_bytes() const { return bytes("F:\\cfg\\mv2.SET"); }
  [[nodiscard]] std::optional<std::string> tree_bytes() const {
    return bytes("F:\\cfg\\MORVANE.TRE\\MV_C.TRE");
  }
  // The setup file as a start of the program leaves it, with the blank time set to `minutes`.
  std::string settled_setup(int minutes) {
    settings_folder();
    (void)run_case({}, std::nullopt);
    std::string block = setup_bytes().value_or("");
    EXPECT_EQ(block.size(), 1158U);
    block.resize(1158);
    block[kBlankTimeOffset] = static_cast<char>(minutes);
    return block;
  }
};

TEST_F(SettingsFaults, SaveSetupWritesTheWholeFileOrKeepsTheOldOne) {
  const std::string old_block = settled_setup(7);
  prelude = scenario::keys({{KC_ALT_T, 'r', KC_DEL}, scenario::text_keys("12"), {KC_ENTER}});
  int injected = each_fault(
      [&] {
        settings_folder();
        put("F:\\cfg\\mv2.SET", old_block);
      },
      {KC_ALT_T, 's'}, {},
      [&](const CaseRun& run, const std::optional<Fault>& fault) {
        std::optional<std::string> now = setup_bytes();
        ASSERT_TRUE(now) << "the setup file is never missing";
        std::string expected = old_block;
        expected[kBlankTimeOffset] = 12;
        bool saved = now == expected;
        if (!saved) {
          EXPECT_TRUE(now == old_block) << "the old file as it was: " << bytes_text(now);
          EXPECT_TRUE(run.error_names({"mv2.SET"})) << run.all_screens();
        }
        if (!fault || !run.hit()) {
          EXPECT_TRUE(saved) << run.all_screens();
        }
        EXPECT_EQ(leftovers(mount->backing()), std::vector<std::string>{});
      });
  EXPECT_GT(injected, 0);
}

TEST_F(SettingsFaults, ASetupFileThatCannotBeReadAtStartIsKept) {
  const std::string old_block = settled_setup(7);
  fault_from_start = true;
  int injected = each_fault(
      [&] {
        settings_folder();
        put("F:\\cfg\\mv2.SET", old_block);
      },
      {}, {},
      [&](const CaseRun&, const std::optional<Fault>&) {
        std::optional<std::string> now = setup_bytes();
        EXPECT_TRUE(now == old_block) << "the user's settings are kept: " << bytes_text(now);
        EXPECT_EQ(leftovers(mount->backing()), std::vector<std::string>{});
      });
  EXPECT_GT(injected, 0);
}

TEST_F(SettingsFaults, TheTreeFileIsWrittenWholeOrKept) {
  const std::string old_tree("\x02\0\0\0\\\0\x04\0\x01\0OLD\0", 14);
  h.folder("C:\\A");
  h.folder("C:\\B\\C");
  // The new tree as a scan writes it, from a run where nothing fails.
  settings_folder();
  prelude = {kShiftF3, 't'};
  (void)run_case({kF3}, std::nullopt);
  const std::optional<std::string> new_tree = tree_bytes();
  ASSERT_TRUE(new_tree && new_tree->find("C") != std::string::npos) << bytes_text(new_tree);
  int injected = each_fault(
      [&] {
        h.folder("C:\\A");
        h.folder("C:\\B\\C");
        settings_folder();
        put("F:\\cfg\\MORVANE.TRE\\MV_C.TRE", old_tree);
      },
      {kF3}, {},
      [&](const CaseRun& run, const std::optional<Fault>& fault) {
        std::optional<std::string> now = tree_bytes();
        bool written = now == new_tree;
        if (!written) {
          EXPECT_TRUE(now == old_tree) << "the old tree file as it was: " << bytes_text(now);
          EXPECT_TRUE(run.error_names({"MV_C.TRE"})) << run.all_screens();
        }
        if (!fault || !run.hit()) {
          EXPECT_TRUE(written) << run.all_screens();
        }
        EXPECT_EQ(leftovers(mount->backing()), std::vector<std::string>{});
      });
  EXPECT_GT(injected, 0);
}

const std::string kMenu = "P> Tools\nE> ^First\necho one\nE> ^Second\necho two\nE> T^hird\necho three\n";

TEST_F(SettingsFaults, AFailedSaveOfTheUserMenuKeepsTheOldMenu) {
  // The definition file is edited in the editor: the title becomes "Xools"; Alt-F7 then shows the
  // menu of what the file holds.
  prelude = scenario::keys({{'F'}, scenario::text_keys("E:\\mv2.DAT"), {KC_ENTER}});
  int injected = each_fault(
      [&] {
        settings_folder();
        put("F:\\cfg\\mv2.DAT", kMenu);
      },
      {KC_RIGHT, KC_RIGHT, KC_RIGHT, 'X', kF2}, {{" Filename : ", {KC_ENTER}}, {"Xools", {kAltF7}}},
      [&](const CaseRun& run, const std::optional<Fault>& fault) {
        std::optional<std::string> now = bytes("F:\\cfg\\mv2.DAT");
        std::string edited = kMenu;
        edited[3] = 'X';
        bool saved = now == edited;
        if (!saved) {
          EXPECT_TRUE(now == kMenu) << "the old file as it was: " << bytes_text(now);
          EXPECT_TRUE(run.error_shown()) << run.all_screens();
        }
        if (!fault || !run.hit()) {
          EXPECT_TRUE(saved) << run.all_screens();
        }
        ASSERT_FALSE(run.screens.empty());
        const std::string& last = run.screens.back();
        if (last.find("Third") != std::string::npos) {
          EXPECT_EQ(last.find("Tools") != std::string::npos, !saved) << "the menu of the file\n"
                                                                     << run.all_screens();
        } else {
          EXPECT_TRUE(run.error_names({"mv2.DAT"})) << "a menu that could not be read\n" << run.all_screens();
        }
      });
  EXPECT_GT(injected, 0);
}

TEST_F(SettingsFaults, TheUserMenuIsShownWholeOrNotAtAll) {
  int injected = each_fault(
      [&] {
        settings_folder();
        put("F:\\cfg\\mv2.DAT", kMenu);
      },
      {kAltF7}, {},
      [&](const CaseRun& run, const std::optional<Fault>& fault) {
        ASSERT_FALSE(run.screens.empty());
        const std::string& last = run.screens.back();
        bool shown = last.find("First") != std::string::npos;
        if (shown) {
          EXPECT_NE(last.find("Third"), std::string::npos) << "every entry\n" << run.all_screens();
          EXPECT_FALSE(run.error_shown()) << run.all_screens();
        } else {
          EXPECT_TRUE(run.error_names({"mv2.DAT"})) << run.all_screens();
        }
        if (!fault || !run.hit() || fault->error == "SHORT") {
          EXPECT_TRUE(shown) << run.all_screens();
        }
      });
  EXPECT_GT(injected, 0);
}

}  // namespace
}  // namespace faults
