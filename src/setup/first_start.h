// The program entries a first start writes into the setup block, before any setup file exists.
#pragma once

#include <functional>

namespace setup {

// The environment as the start-up reads it.
using Environment = std::function<const char*(const char* name)>;

// Fills the program entries from the environment: Editor is $VISUAL, else $EDITOR, else "vi"; View is
// $PAGER, else "less"; File Differences is "diff". A value is taken only when it fits its field (80
// characters); an empty or too long one passes to the next choice.
void first_start_programs(const Environment& env);

}  // namespace setup
