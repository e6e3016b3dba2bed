// Attributes, size and stamp of one host directory entry as a directory search reports them
// (internal to platform: the search and the file services share it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/dir_search.h"

namespace platform {

// Name of the extended attribute that holds the hidden, system and archive bits ("0x%x", as Samba).
inline constexpr const char* DOS_ATTRIBUTE_NAME = "user.DOSATTRIB";
// The bits kept in DOS_ATTRIBUTE_NAME.
inline constexpr std::uint8_t STORED_BITS = FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVE;

// Reads the stored bits of `host_path` (links followed); -1 when none are stored. Sets `supported` to
// false when the file system keeps no extended attributes.
[[nodiscard]] int read_stored_bits(const char* host_path, bool& supported);

// The same for the entry `name` of the open folder `dir_fd`, read relative to it where the host can
// (getxattrat), else through `host_path` (the entry's full host path).
[[nodiscard]] int read_stored_bits_at(int dir_fd, const char* name, const char* host_path, bool& supported);

// Fills `out` (all but its name) for the entry `name` of the open folder `dir_fd`. `host_path` is the
// entry's full host path (for the extended attribute and the dot-name rule); `xattrs` is cleared when the
// file system has none, so that later entries skip the read. Returns NO_ERROR or the stat failure.
[[nodiscard]] Result describe_entry(int dir_fd, const char* name, const char* host_path, bool& xattrs,
                                    FindBuffer& out);
// The same with the extended attribute read relative to `dir_fd` (see read_stored_bits_at).
[[nodiscard]] Result describe_entry_at(int dir_fd, const char* name, const char* host_path, bool& xattrs,
                                       FindBuffer& out);

// The entry's bits apart from the stored ones: directory, read-only, system for special files, link,
// hidden for a dot name; archive for non-directories when `stored` is -1.
[[nodiscard]] std::uint8_t attributes_from_mode(unsigned mode, bool link, std::string_view name, int stored);

}  // namespace platform
