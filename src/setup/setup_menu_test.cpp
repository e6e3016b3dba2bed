// Tests of the Setup menu's choice handlers: the value they store and the request they leave.
#include "setup/setup_menu.h"

#include <gtest/gtest.h>

#include "setup/setup_block.h"
#include "winlib/menu.h"

namespace setup {
namespace {

TEST(SetupChoices, HandlersStoreTheValueAndLeaveTheirRequest) {
  struct Case {
    int (*handler)(void*);
    int value;
    const std::uint16_t* field;
    // Kept apart from `value` because a handler may store something else: display mode 7 goes in
    // and DISPLAY_SINGLE is stored.
    std::uint16_t stored;
    std::uint16_t request;
    std::uint16_t pending_key;
  };
  const Case cases[] = {
      {set_sort_mode, SORT_DATE, &setup_block.sort_mode, SORT_DATE, REFRESH_RESORT, 0},
      {set_sort_mode, SORT_UNSORTED, &setup_block.sort_mode, SORT_UNSORTED, REFRESH_RESORT, 0},
      {set_user_level, LEVEL_ADVANCED, &setup_block.user_level, LEVEL_ADVANCED, REFRESH_REREAD, 0},
      {set_display_mode, DISPLAY_TREE, &setup_block.display_mode, DISPLAY_TREE, REFRESH_REREAD,
       DISPLAY_MODE_COMMAND},
      {set_display_mode, 7, &setup_block.display_mode, DISPLAY_SINGLE, REFRESH_REREAD, DISPLAY_MODE_COMMAND},
  };
  for (const Case& c : cases) {
    // Fresh zeros for each case, so a request left by the case before cannot pass for this one's.
    std::uint16_t request = 0;
    std::uint16_t pending_key = 0;
    refresh_target = {&request, &pending_key};
    int value = c.value;
    EXPECT_EQ(c.handler(&value), winlib::MENU_DONE);
    EXPECT_EQ(*c.field, c.stored) << c.value;
    EXPECT_EQ(request, c.request) << c.value;
    EXPECT_EQ(pending_key, c.pending_key) << c.value;
  }
  // The words it pointed at were locals of the loop and are gone. Without this reset the next call
  // would write through dangling pointers; with it, the call also covers the case of null
  // pointers.
  refresh_target = {};
  int value = SORT_SIZE;
  EXPECT_EQ(set_sort_mode(&value), winlib::MENU_DONE);  // no list published: only the setting changes
  EXPECT_EQ(setup_block.sort_mode, SORT_SIZE);
}

}  // namespace
}  // namespace setup
