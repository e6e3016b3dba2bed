// The operations the batch engine brings along: copy, move, delete and attribute (internal to the
// file operations).
#pragma once

#include <span>

#include "fileops/batch.h"

namespace fileops {

[[nodiscard]] std::span<const BatchOperation> built_in_operations();

}  // namespace fileops
