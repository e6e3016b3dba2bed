// The setup file: the setup block read from and written to disk byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
// A damaged file (setup_damage) is not taken: the block keeps what it held (the defaults), the file is
// renamed aside and the defaults are written in its place; when the rename fails nothing is written.
// Always 0.
int setup_load(std::string_view path);

// Why the bytes of a setup file cannot be a setup block, or "" when they can: a size other than
// 1158 bytes, a colour whose text would stand in its own background colour, a text field with control
// characters or without its end. `size` is the file's; the bytes are looked at only when it is 1158.
[[nodiscard]] std::string setup_damage(const unsigned char* bytes, std::size_t size);
// The same for the file at `path`; "" also when there is no such file.
[[nodiscard]] std::string setup_file_damage(std::string_view path);

// The message for the damaged setup file the last load refused, "" when it took the file.
[[nodiscard]] const std::string& setup_refusal();

// Writes the setup block with the live colours to `path`. Always 0; a failed write keeps the old file.
int setup_save(std::string_view path);

// The same write with its result: the block goes into a temporary file beside the setup file that
// replaces it only when complete, so a full disk leaves the old file whole. NO_ERROR, or the
// failure (ERROR_DISK_FULL, ERROR_ACCESS_DENIED ...).
[[nodiscard]] platform::Result setup_write(std::string_view path);

}  // namespace setup
