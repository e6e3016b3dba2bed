// Names of the colour slots, in the order of the live colour table and the setup file.
#pragma once

namespace winlib {

enum ColourSlot : int {
  COL_MESSAGE_WINDOW = 0,
  COL_EXECUTABLE_FILES = 1,
  COL_MAIN_WINDOW = 2,
  COL_MAIN_WINDOW_FRAME = 3,
  COL_QUESTION_WINDOW = 4,
  COL_ERROR_WINDOW = 6,
  COL_PULLDOWN_FRAME = 7,
  COL_PULLDOWN = 8,
  COL_ACT_FILECURSOR = 9,
  COL_SELECT_FILES = 10,
  COL_SELECT_DIRECT = 11,
  COL_NORMALCOLOR = 12,
  COL_INFO_WINDOW = 13,
  COL_HOTKEY = 15,
  COL_PULLDOWN_LINE = 16,
  COL_DIRECTORIES = 17,
  COL_TREE_WINDOW = 18,
  COL_TREE_FRAME = 19,
  COL_LINEEDITOR = 20,
  COL_BACKGROUND = 21,
};

}  // namespace winlib
