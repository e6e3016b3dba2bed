// The operations on selected files that run programs (view, edit and a typed command), for the batch
// engine.
#pragma once

#include <span>

#include "fileops/batch.h"

namespace app {

// The view (5), edit (6) and command (7) operations; register_batch_operations adds them.
[[nodiscard]] std::span<const fileops::BatchOperation> program_operations();

}  // namespace app
