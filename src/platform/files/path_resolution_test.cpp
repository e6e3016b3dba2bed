#include "platform/files/path_resolution.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/test_folder.h"

namespace platform {
namespace {

using testing::TestFolder;

// C:\WORK\SRC\main.c, C:\Dup beside C:\DUP, C:\ÜBER, C:\ΣΟΦΊΑΣ and C:\lnk, a link to C:\WORK;
// D: is a folder that does not exist.
class PathResolution : public ::testing::Test {
 protected:
  PathResolution() : folder_("D=/nonexistent/mv2/drive") {
    folder_.folder("WORK/SRC");
    folder_.file("WORK/SRC/main.c");
    folder_.folder("Dup");
    folder_.folder("DUP");
    folder_.folder("ÜBER");
    folder_.folder("ΣΟΦΊΑΣ");
    std::filesystem::create_directory_symlink(folder_.host("WORK"), folder_.host("lnk"));
  }

  TestFolder folder_;
};

TEST_F(PathResolution, MatchesEachLevelExactlyFirstThenByCase) {
  struct Case {
    const char* typed;
    PathMatch match;
    const char* path;
    const char* at;
  };
  const Case cases[] = {
      {"C:\\WORK\\SRC", PathMatch::whole, "C:\\WORK\\SRC", ""},
      {"c:\\work\\src\\MAIN.C", PathMatch::whole, "C:\\WORK\\SRC\\main.c", ""},  // one match by case
      {"C:\\Dup", PathMatch::whole, "C:\\Dup", ""},                              // the exact name wins
      {"C:\\DUP\\", PathMatch::whole, "C:\\DUP", ""},
      {"c:\\über", PathMatch::whole, "C:\\ÜBER", ""},          // Latin-1 letters fold
      {"c:\\σοφίας", PathMatch::whole, "C:\\ΣΟΦΊΑΣ", ""},      // Greek, final sigma too
      {"c:\\LNK\\src", PathMatch::whole, "C:\\lnk\\SRC", ""},  // through a link to a folder
      {"c:\\work\\nope\\deeper", PathMatch::partial, "C:\\WORK\\nope\\deeper", "C:\\WORK\\nope"},
      {"c:\\work\\New", PathMatch::partial, "C:\\WORK\\New", "C:\\WORK\\New"},  // typed case kept
      {"c:\\work\\src\\main.c\\x", PathMatch::partial, "C:\\WORK\\SRC\\main.c\\x",
       "C:\\WORK\\SRC\\main.c\\x"},
      {"d:\\x", PathMatch::partial, "D:\\x", "D:\\"},  // a drive whose folder is missing
      {"c:\\dup\\x", PathMatch::ambiguous, "C:\\dup\\x", "C:\\dup"},
  };
  for (const Case& c : cases) {
    ResolvedPath resolved = resolve_typed_path(c.typed);
    EXPECT_EQ(resolved.result, NO_ERROR) << c.typed;
    EXPECT_EQ(resolved.match, c.match) << c.typed;
    EXPECT_EQ(resolved.path, c.path) << c.typed;
    EXPECT_EQ(resolved.at, c.at) << c.typed;
  }
}

TEST_F(PathResolution, NamesTheChoicesAndWhatIsMissing) {
  ResolvedPath ambiguous = resolve_typed_path("C:\\dup");
  EXPECT_FALSE(ambiguous.ok());
  EXPECT_EQ(ambiguous.choices, (std::vector<std::string>{"DUP", "Dup"}));

  EXPECT_TRUE(resolve_typed_path("c:\\work\\nope\\deeper").folder_missing());
  EXPECT_FALSE(resolve_typed_path("c:\\work\\new.txt").folder_missing());  // only the last level is new
}

TEST_F(PathResolution, TakesHostPathsAndRelativeNames) {
  EXPECT_EQ(resolve_typed_path(folder_.root() + "/work/src").path, "C:\\WORK\\SRC");
  ASSERT_EQ(select_drive('C'), NO_ERROR);
  ASSERT_EQ(change_directory("C:\\WORK"), NO_ERROR);
  EXPECT_EQ(resolve_typed_path("src\\Main.c").path, "C:\\WORK\\SRC\\main.c");
  EXPECT_EQ(resolve_typed_path("Q:\\x").result, ERROR_INVALID_DRIVE);
  EXPECT_EQ(resolve_typed_path("").result, ERROR_INVALID_NAME);
  EXPECT_TRUE(is_host_typed("~/x"));
  EXPECT_FALSE(is_host_typed("~x"));
}

}  // namespace
}  // namespace platform
