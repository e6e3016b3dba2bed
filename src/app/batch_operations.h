// The operations on selected files that the program adds to the batch engine: view, edit with the
// configured editor and command (program_batch.h), search, compare files, file differences and the
// built-in editor.
#pragma once

namespace app {

// Registers all of them with the batch engine; later calls do nothing.
void register_batch_operations();

}  // namespace app
