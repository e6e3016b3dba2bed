// The reason of a failure as the host words it, for messages that say why something did not work.
#pragma once

#include <string>

#include "platform/system/result.h"

namespace platform {

// The host's text for `result`: the text of the host error that last gave this result on this thread
// since the last key ("Permission denied", "Invalid cross-device link"), else the host's text for the
// error the result stands for. Results of the program's own checks have texts of their own ("Drive not
// ready").
[[nodiscard]] std::string result_text(Result result);

// Forgets the host error remembered on this thread, so that a later result_text cannot take it for a
// failure of its own. The keyboard layer calls it for every key: a reason belongs to the command that
// met it.
void forget_host_error();

}  // namespace platform
