// Remembering the current drive and directory and going back to it.
#pragma once

namespace fileops {

inline constexpr int SAVED_CWD_BYTES = 264;

// Stores the current directory (with its drive) in `saved`, allocating the 264-byte text first when
// `saved` is null. When the allocation fails nothing is saved.
void save_cwd(char*& saved);

// When a directory is saved and differs from the current one, selects its drive (when the letter
// differs) and changes to it; in every case frees the text and sets `saved` to null.
void restore_cwd(char*& saved);

}  // namespace fileops
