// The setup file: the setup block read from and written to disk byte for byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/system/result.h"

namespace setup {

// The byte after the 22 colour slots in the live colour table.
extern std::uint8_t colour_spare;

// Where every load copies the display mode: the start-up's "/MV" number (`nest_option`), which
// start-up sets again afterwards when "/MV" gave a non-zero number. Null: no copy.
void set_nest_option_target(int* target);

// Reads the setup file at `path` (an OS/2 path) into the setup block, applies it (colours, blank time,
// user level for the name check, help file, the full setup path), and writes it back at once.
// Always 0.
int setup_load(std::string_view path);

// Writes the setup block with the live colours to `path`. Always 0; a failed write keeps the old file.
int setup_save(std::string_view path);

// The same write with its result: the block goes into a temporary file beside the setup file that
// replaces it only when complete, so a full disk leaves the old file whole. NO_ERROR, or the
// failure (ERROR_DISK_FULL, ERROR_ACCESS_DENIED ...).
[[nodiscard]] platform::Result setup_write(std::string_view path);

}  // namespace setup
