// The operations on selected files that the program adds to the batch engine: view, edit with the
// configured editor, command, search, compare files, file differences and the built-in editor.
#pragma once

namespace app {

// Registers them with the batch engine (once, at start-up).
void install_batch_operations();

}  // namespace app
