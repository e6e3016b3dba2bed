/*
 * Runs lies_below over a table of path and folder pairs, naming the pair on a mismatch. C:\AB
 * begins with the text C:\A yet is not inside it, so a bare prefix comparison would fail.
 */
#include "fileops/path_text.h"

#include <gtest/gtest.h>

namespace fileops {
namespace {

TEST(PathText, LiesBelowTakesWholeNamesOnly) {
  struct Case {
    const char* path;
    const char* folder;
    bool below;
  };
  const Case cases[] = {
      {"C:\\A\\B", "C:\\A", true},  {"C:\\A\\B\\C", "C:\\A", true}, {"C:\\A", "C:\\A", false},
      {"C:\\AB", "C:\\A", false},   {"C:\\A", "C:\\A\\B", false},   {"D:\\A\\B", "C:\\A", false},
      {"C:\\a\\B", "C:\\A", false},  // as spelled: no case folding
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lies_below(c.path, c.folder), c.below) << c.path << " in " << c.folder;
  }
}

}  // namespace
}  // namespace fileops
