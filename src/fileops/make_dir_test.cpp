/*
 * Tests how directory names are classified and how missing levels are made, on a temporary folder
 * as drive C:. Results are checked both by status code and by what then exists on the host;
 * DIR_MISSING from a maker means that the directory was made.
 */
#include "fileops/make_dir.h"

#include "fileops/fileops_test_fixture.h"
#include "platform/files/drives.h"

namespace fileops {
namespace {

class MakeDir : public FileOpsTest {};

TEST_F(MakeDir, ChecksAndClassifiesNames) {
  file("A/file.txt");
  const struct {
    const char* path;
    int status;
    const char* absolute;
  } cases[] = {
      {"", DIR_BAD_NAME, ""},
      {"C:", DIR_BAD_NAME, "C:"},
      {"C:\\", DIR_EXISTS, "C:\\"},
      {"C:\\A", DIR_EXISTS, "C:\\A"},
      {"C:\\A\\file.txt", DIR_CRITICAL, "C:\\A\\file.txt"},
      {"C:\\A\\new", DIR_MISSING, "C:\\A\\new"},
      {"NEW", DIR_MISSING, "C:\\A\\NEW"},  // relative to the current directory, written back
  };
  // The relative case NEW resolves against this drive and directory, so both are set before the
  // table runs.
  ASSERT_EQ(platform::select_drive('C'), platform::NO_ERROR);
  ASSERT_EQ(platform::change_directory("C:\\A"), platform::NO_ERROR);
  for (const auto& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(check_dir(path), c.status) << c.path;
    EXPECT_EQ(path, c.absolute) << c.path;
  }
}

TEST_F(MakeDir, MakesEveryMissingLevelOrNothingBelowAFile) {
  std::string path = "C:\\X\\Y\\Z";
  EXPECT_EQ(make_path(path), DIR_MISSING);
  EXPECT_TRUE(std::filesystem::is_directory(host("X/Y/Z")));
  // A file in the place of a parent stops the descent, so G is never tried.
  file("F");
  path = "C:\\F\\G";
  EXPECT_EQ(make_path(path), DIR_CRITICAL);
  EXPECT_FALSE(exists("F/G"));
  path = "C:\\X\\Y\\Z\\";
  script({{}, {platform::KC_ENTER}});
  // An existing directory is a success for make_directory, but it shows a box that needs the
  // Enter.
  EXPECT_EQ(make_directory(path), 0);
  EXPECT_TRUE(shown("Directory C:\\X\\Y\\Z exists"));
}

TEST_F(MakeDir, BeginnerNameCheckRefusesReservedCharacters) {
  setup::setup_block.user_level = setup::LEVEL_BEGINNER;
  std::string path = "C:\\a|b";
  script({{}, {platform::KC_ENTER}});
  EXPECT_EQ(make_path(path), DIR_BAD_NAME);
  EXPECT_FALSE(exists("a|b"));
  // The same name passes once the level is raised, so the refusal came from the name check and not
  // from the host.
  setup::setup_block.user_level = setup::LEVEL_ADVANCED;
  path = "C:\\a|b";
  EXPECT_EQ(make_path(path), DIR_MISSING);  // above Beginner every name passes
  EXPECT_TRUE(exists("a|b"));
}

}  // namespace
}  // namespace fileops
