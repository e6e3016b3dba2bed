// The system's figures: free memory, the platform kind and version, and the platform text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Platform kinds: the three of the original system and this one.
inline constexpr int PLATFORM_DOS = 0;
inline constexpr int PLATFORM_DBOX = 2;   // the DOS box of OS/2
inline constexpr int PLATFORM_OS2 = 3;    // OS/2 protected mode
inline constexpr int PLATFORM_LINUX = 4;  // this program on Linux

// Bytes of memory available to new work (MemAvailable of /proc/meminfo); 0 when unknown.
[[nodiscard]] std::uint64_t free_memory();

// The number of files the program may hold open at once (the soft limit; a large figure when there is
// none).
[[nodiscard]] std::uint64_t open_file_limit();

// PLATFORM_LINUX, with the kernel's major and minor version.
[[nodiscard]] int platform_kind(int& major, int& minor);

// "Linux V6.1" for kernel 6.1.
[[nodiscard]] std::string platform_text();

// The contents of the installed data file NAME (PREFIX/share/mv2/NAME beside the PREFIX/bin holding
// the running program); false when the program is not installed or the file cannot be read.
[[nodiscard]] bool read_installed_data(std::string_view name, std::string& contents);

// Bytes of the "MemAvailable:" line of a /proc/meminfo text; 0 when it is missing.
[[nodiscard]] std::uint64_t parse_mem_available(std::string_view meminfo);
// Major and minor version from a kernel release text such as "6.1.0-18-amd64" (0 when unreadable).
void parse_kernel_release(std::string_view release, int& major, int& minor);

}  // namespace platform
