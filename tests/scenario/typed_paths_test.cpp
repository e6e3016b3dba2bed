// Paths typed into prompts on a disk that keeps case: each level is found as typed or, failing that,
// as the one name that differs only in case; a folder that is not there, a name that matches several,
// and a drive whose folder is missing are said so, and the list stays where it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness.h"
#include "recorded_files.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// The key codes count up from Shift-F1, so adding 2 gives Shift-F3 and adding 4 gives Shift-F5.
constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
constexpr KeyCode kShiftF5 = KC_SHIFT_F1 + 4;

// Each test first lays out folders and files on the harness's drives, then gives run() a list of
// steps, each a set of keys and a check on the result. A step starts from the screen the previous
// one left, so their order matters.
class TypedPaths : public ::testing::Test {
 protected:
  // The setup block is global and outlives a test, so it is reset here to keep one test's settings
  // out of the next.
  void SetUp() override { setup::setup_block = {}; }

  bool shows(const std::string& text) const { return h.screen().find(text) != std::string::npos; }

  std::string read(const std::string& os2_path) const { return read_host_file(h.host(os2_path)); }

  // The names in a host folder of a drive, sorted.
  std::vector<std::string> names(const std::string& os2_folder) const {
    std::vector<std::string> found;
    // A missing folder throws here, which fails the test instead of giving an empty list.
    for (const auto& entry : fs::directory_iterator(h.host(os2_folder))) {
      found.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so without the sort a comparison with a fixed list could
    // fail by chance.
    std::sort(found.begin(), found.end());
    return found;
  }

  // Opens the prompt, types and confirms in one step, so the check that follows sees the outcome.
  static std::vector<KeyCode> go_to(const std::string& text) {
    return keys({{'g'}, text_keys(text), {KC_ENTER}});
  }

  Harness h;
};

TEST_F(TypedPaths, GoToFindsTheFolderInItsOwnCaseAndOtherwiseSaysWhatIsWrong) {
  h.folder("D:\\WORK\\SRC");
  // Two folders that differ only in case need a host file system that keeps them apart.
  h.folder("D:\\Dup");
  h.folder("D:\\DUP");
  // The second path shows the walk by level: work is reported as WORK, as on disk, while nope
  // keeps its typed case and ends the search before deeper. Enter must close each message before
  // the next path is typed.
  h.run({{go_to("d:\\work\\src"), [&] { EXPECT_EQ(trim(h.row(23)), "D:\\WORK\\SRC\\*.*") << h.screen(); }},
         {go_to("d:\\work\\nope\\deeper"),
          [&] { EXPECT_TRUE(shows("Directory D:\\WORK\\nope not found")) << h.screen(); }},
         {{KC_ENTER},
          [&] { EXPECT_EQ(trim(h.row(23)), "D:\\WORK\\SRC\\*.*") << "the list stays\n"
                                                                 << h.screen(); }},
         {go_to("d:\\dup"),
          [&] {
            EXPECT_TRUE(shows("D:\\dup matches more than one name :")) << h.screen();
            EXPECT_TRUE(shows("  DUP ")) << h.screen();
            EXPECT_TRUE(shows("  Dup ")) << h.screen();
          }},
         {{KC_ENTER}, [&] { EXPECT_EQ(trim(h.row(23)), "D:\\WORK\\SRC\\*.*") << h.screen(); }},
         {go_to("d:\\Dup"), [&] {
            // Dup also matches DUP when case is ignored, so this passes only if the exact name is
            // tried first.
            EXPECT_EQ(trim(h.row(23)), "D:\\Dup\\*.*") << "the exact name wins\n" << h.screen();
          }}});
}

TEST_F(TypedPaths, ADriveWhoseFolderIsMissingIsNotReady) {
  h.extra_drives("F=" + h.root() + "/absent");
  // KC_CTRL_A + 5 is Ctrl-F, which picks drive F: without a prompt and must give the same refusal.
  h.run({{go_to("f:\\"), [&] { EXPECT_TRUE(shows("Drive not ready : F:")) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\*.*") << h.screen(); }},
         {{KC_CTRL_A + 5}, [&] { EXPECT_TRUE(shows("Drive not ready")) << h.screen(); }},
         {{KC_ENTER},
          [&] {
            EXPECT_EQ(trim(h.row(23)), "C:\\*.*") << h.screen();
            // Created between two presses of Ctrl-F, so the second succeeds only if the folder is
            // looked up afresh.
            fs::create_directory(h.root() + "/absent");  // the disk arrives
          }},
         {{KC_CTRL_A + 5}, [&] { EXPECT_EQ(trim(h.row(23)), "F:\\*.*") << h.screen(); }}});
}

TEST_F(TypedPaths, CopyToALowerCaseDestinationWritesIntoTheFolderOnDisk) {
  h.file("C:\\A.TXT", "alpha");
  h.folder("D:\\WORK\\SRC");
  h.run({{{'c'}, [&] { EXPECT_TRUE(shows("Destination :")) << h.screen(); }},
         {keys({text_keys("d:\\work\\src"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows("New name : A.TXT")) << h.screen(); }},
         {{KC_ENTER}, [&] {
            EXPECT_EQ(read("D:\\WORK\\SRC\\A.TXT"), "alpha") << h.screen();
            // The content check alone would miss a stray work folder beside WORK.
            EXPECT_EQ(names("D:\\"), std::vector<std::string>{"WORK"}) << "no second folder in another case";
          }}});
}

TEST_F(TypedPaths, CreatePathKeepsTheTypedCaseOfNewLevelsOnly) {
  h.folder("D:\\WORK");
  // The question already shows the resolved path: work has become WORK, and the two new levels
  // stay as typed.
  h.run({{keys({{kShiftF5}, text_keys("d:\\work\\New\\Deeper"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows(" Create path 'D:\\WORK\\New\\Deeper' ? ")) << h.screen(); }},
         {{'y'}, [&] {
            EXPECT_TRUE(fs::is_directory(h.host("D:\\WORK\\New\\Deeper")));
            EXPECT_EQ(names("D:\\"), std::vector<std::string>{"WORK"});
          }}});
}

TEST_F(TypedPaths, FileFindAndEditFileTakeTheFolderInAnyCase) {
  h.file("D:\\Docs\\Notes.TXT", "first line");
  h.run({{keys({{kShiftF3, KC_ALT_F, 'f'}, text_keys("d:\\docs\\*.TXT"), {KC_ENTER}}),
          [&] { EXPECT_EQ(trim(h.text(2, 21, 63)), "D:\\Docs\\Notes.TXT") << h.screen(); }},
         {{KC_ESC, KC_ALT_F, 'f'}, nullptr},
         {keys({text_keys("d:\\none\\*.c"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows("Directory D:\\none not found")) << h.screen(); }},
         {{KC_ENTER, 'f'}, nullptr},
         {keys({text_keys("d:\\docs\\notes.txt"), {KC_ENTER}}), [&] {
            // Here the last level is a file, and it too is found and shown in its disk case.
            EXPECT_TRUE(shows("D:\\Docs\\Notes.TXT")) << h.screen();
            EXPECT_TRUE(shows("first line")) << h.screen();
          }}});
}

}  // namespace
}  // namespace scenario
