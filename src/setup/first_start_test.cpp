// Tests of the program entries of a first start.
#include "setup/first_start.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "setup/setup_block.h"

namespace setup {
namespace {

TEST(FirstStart, ProgramEntriesFromTheEnvironmentWhenTheyFit) {
  struct Case {
    const char* visual;
    const char* editor;
    const char* pager;
    const char* editor_entry;
    const char* view_entry;
  };
  // One character over the 80 a field takes, so $VISUAL must be passed over for $EDITOR. The
  // string must outlive `cases`, which keeps its pointer.
  const std::string too_long(81, 'e');
  const Case cases[] = {
      {"nvim", "nano", "most", "nvim", "most"},
      {nullptr, "nano", nullptr, "nano", "less"},
      {"", nullptr, "", "vi", "less"},
      {too_long.c_str(), "ed", nullptr, "ed", "less"},
  };
  for (const Case& c : cases) {
    // Clears the block so that an entry left by the previous case cannot satisfy this one.
    setup_block = {};
    first_start_programs([&](const char* name) -> const char* {
      std::string_view n = name;
      // A null pointer stands for a variable that is not set.
      return n == "VISUAL" ? c.visual : n == "EDITOR" ? c.editor : n == "PAGER" ? c.pager : nullptr;
    });
    EXPECT_STREQ(setup_block.editor, c.editor_entry);
    EXPECT_STREQ(setup_block.view, c.view_entry);
    EXPECT_STREQ(setup_block.file_differences, "diff");
  }
  // The block is global, so it is left empty for other tests.
  setup_block = {};
}

}  // namespace
}  // namespace setup
