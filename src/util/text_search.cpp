// The text search settings, the " Define Textsearch " dialog and the per-file test of the recursive
// search.
#include "util/text_search.h"

#include "winlib/form_dialog.h"

namespace util {

std::string search_text;
std::uint16_t case_flag = 0;
std::uint16_t show_flag = 1;

KeyCode text_search_define() {
  static const winlib::FormField search{"Search :", winlib::EditBuffer(search_text), SEARCH_TEXT_CHARS,
                                        winlib::FORM_TEXT, 0};
  // The fields are static and built on the first call; this one holds the address of case_flag,
  // not a copy of its value.
  static const winlib::FormField case_field{" Case sensitive ? ", &case_flag, 0, winlib::FORM_YES_NO, 0};
  static const winlib::FormField line{nullptr, {}, 0, winlib::FORM_SEPARATOR, 0};
  static const winlib::FormField hint{"RETURN, TAB, SHIFT TAB, ESC ", {}, 0, winlib::FORM_STATIC, 0};
  // The form is given no field count, so the closing nullptr marks the end of the list.
  static const winlib::FormField* const fields[] = {&search, &case_field, &line, &hint, nullptr};
  winlib::FormDescriptor form{15, 10, 50, 22, " Define Textsearch ", fields};
  return winlib::form_dialog(&form);
}

int grep_hit(std::string_view path) {
  int result = grep_file(path, search_text, show_flag != 0, case_flag != 0);
  switch (result) {
    // GREP_ESCAPE is 2, so it is turned into the key code that tells the caller to stop.
    case GREP_ESCAPE:
      return platform::KC_ESC;
    case GREP_QUIET:
      // The cleared flag outlasts this call: later calls pass show as false to grep_file.
      show_flag = 0;
      return 1;
    case GREP_NO_MATCH:
      return 0;
    // GREP_MATCH and GREP_EDIT both end here as plain hits.
    default:
      return 1;
  }
}

}  // namespace util
