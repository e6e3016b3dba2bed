// A question with more answers than No and Yes: the text, then a row of buttons that each carry a hot
// letter ("^Replace"). Left and Right move between the buttons, a hot letter chooses at once, Enter
// takes the highlighted button and Esc gives no answer.
#pragma once

#include <span>

namespace winlib {

// The answer for Esc.
inline constexpr int CHOICE_NONE = -1;

// Shows the formatted text with the buttons on the box's last row, `preselected` highlighted, in the
// question box's colours. Returns the index of the chosen button, or CHOICE_NONE for Esc (and when the
// text buffer cannot be allocated).
int ask_choice(std::span<const char* const> buttons, int preselected, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace winlib
