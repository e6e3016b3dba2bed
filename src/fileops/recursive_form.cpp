// The form " Recursive Commands ": the mask and the command of command recursive.
#include "fileops/path_text.h"
#include "fileops/walker.h"
#include "platform/keys/key_codes.h"
#include "winlib/form_dialog.h"

namespace fileops {

int recursive_commands_form() {
  winlib::FormField mask{"Mask :", winlib::EditBuffer(special_texts.mask), 100, winlib::FORM_TEXT, 0};
  winlib::FormField command{"Command :", winlib::EditBuffer(special_texts.command), 100, winlib::FORM_TEXT,
                            0};
  winlib::FormField separator{nullptr, {}, 0, winlib::FORM_SEPARATOR, 0};
  winlib::FormField hint{"RETURN, TAB, SHIFT TAB, ESC ", {}, 0, winlib::FORM_STATIC, 0};
  // The null pointer ends the list; the descriptor is given no count, so a new field must go
  // before it.
  const winlib::FormField* fields[] = {&mask, &command, &separator, &hint, nullptr};
  winlib::FormDescriptor form{15, 10, 40, 15, " Recursive Commands ", fields};
  platform::KeyCode key = winlib::form_dialog(&form);
  if (key == platform::KC_ENTER) {
    // On a case-folding drive the walker lowers each file name before matching, so a mask left as
    // "*.TXT" would match nothing there. The folded text is stored back, so the other commands
    // sharing special_texts see it too.
    special_texts.mask = fold_for_drive(special_texts.mask);
    (void)recursive_command(special_texts.mask, special_texts.command);
  }
  return static_cast<int>(key);
}

}  // namespace fileops
