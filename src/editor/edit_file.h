// The built-in editor's entry point: opens a file (or lets the user choose one) and runs the editor
// until its last open file is closed.
#pragma once

#include <string_view>

#include "platform/keys/key_codes.h"

namespace editor {

// Results of edit_file.
inline constexpr int EDIT_READ = 13;       // the file was read and edited
inline constexpr int EDIT_NEW = 1;         // the file did not exist: it was edited as an empty buffer
inline constexpr int EDIT_CANCELLED = 27;  // the selection was cancelled, or the file could not be read
                                           // (its message was shown); the editor did not run

// Edits `name` (empty: chosen in the file selection dialog). A nonzero `start_key` is the first key
// the editor carries out (the text search passes Ctrl-F so the editor opens on the first match of
// `search_text`, which also starts the editor's own search text). Returns EDIT_READ, EDIT_NEW or
// EDIT_CANCELLED; the screen is as it was before when it returns.
int edit_file(std::string_view name, platform::KeyCode start_key = 0, std::string_view search_text = {});

}  // namespace editor
