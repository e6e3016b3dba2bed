// The operations on selected files that run programs (view, edit and a typed command), added to the
// batch engine.
#pragma once

namespace app {

// Adds the view (5), edit (6) and command (7) operations to the batch engine; later calls do nothing.
void register_program_operations();

}  // namespace app
