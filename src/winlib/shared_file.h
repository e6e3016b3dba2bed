// Opening the program's own files with sharing modes and a bounded retry: every failed attempt is
// flashed, near the end the open falls back to read-only access, and at last a time-out is reported.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files/file_io.h"

namespace winlib {

extern int share_retries;             // open attempts; 10
extern std::uint32_t share_delay;     // pause after a failed attempt, in milliseconds; 1
extern std::uint32_t share_ro_pause;  // pause after announcing the read-only fallback; 1000 ms

// Open flags of shared_open, with the run-time's values.
inline constexpr unsigned OPEN_READ = 0x0000;        // read only
inline constexpr unsigned OPEN_WRITE = 0x0001;       // write only
inline constexpr unsigned OPEN_READ_WRITE = 0x0002;  // read and write
inline constexpr unsigned OPEN_APPEND = 0x0008;      // every write goes to the end
inline constexpr unsigned OPEN_CREATE = 0x0100;      // create a missing file
inline constexpr unsigned OPEN_TRUNCATE = 0x0200;    // empty an existing file
inline constexpr unsigned OPEN_EXCLUSIVE = 0x0400;   // with create: fail when the file exists
inline constexpr unsigned OPEN_BINARY = 0x8000;      // untranslated (every open is, here)

// 0 when `path` names a folder part (before its last "\", one more trailing "\" removed) that does not
// exist; 1 when it exists, when there is no "\", or when the last "\" is a drive's root.
[[nodiscard]] int dir_exists_for(std::string_view path);

// Opens a stream ("r", "rb", "w", "a", "r+" ... in either case). The result is not open on failure.
// A caller that asked for writing may get a stream open for reading only, after the read-only
// fallback has been announced.
[[nodiscard]] platform::Stream shared_fopen(std::string_view name, std::string_view mode);

// Opens a file with OPEN_* flags; `pmode` is the permission of a created file. Not open on failure.
[[nodiscard]] platform::File shared_open(std::string_view name, unsigned oflag, unsigned pmode = 0666);

// Close; the result tells whether buffered data reached the file.
platform::Result shared_fclose(platform::Stream& stream);
platform::Result shared_close(platform::File& file);

}  // namespace winlib
