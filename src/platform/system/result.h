// Result codes of the platform services, numbered as the OS/2 kernel numbers them.
#pragma once

namespace platform {

using Result = int;

inline constexpr Result NO_ERROR = 0;
inline constexpr Result ERROR_FILE_NOT_FOUND = 2;
inline constexpr Result ERROR_PATH_NOT_FOUND = 3;
inline constexpr Result ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr Result ERROR_ACCESS_DENIED = 5;
inline constexpr Result ERROR_INVALID_HANDLE = 6;
inline constexpr Result ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr Result ERROR_INVALID_DRIVE = 15;
inline constexpr Result ERROR_CURRENT_DIRECTORY = 16;  // removing the current directory
inline constexpr Result ERROR_NOT_SAME_DEVICE = 17;    // rename across drives
inline constexpr Result ERROR_NO_MORE_FILES = 18;
inline constexpr Result ERROR_WRITE_PROTECT = 19;
inline constexpr Result ERROR_NOT_READY = 21;
inline constexpr Result ERROR_GEN_FAILURE = 31;
inline constexpr Result ERROR_SHARING_VIOLATION = 32;
inline constexpr Result ERROR_LOCK_VIOLATION = 33;
inline constexpr Result ERROR_NOT_SUPPORTED = 50;  // a terminal type without cursor addressing
inline constexpr Result ERROR_FILE_EXISTS = 80;
inline constexpr Result ERROR_CANNOT_MAKE = 82;
inline constexpr Result ERROR_INVALID_PARAMETER = 87;
inline constexpr Result ERROR_DISK_FULL = 112;
inline constexpr Result ERROR_INVALID_NAME = 123;
inline constexpr Result ERROR_NEGATIVE_SEEK = 131;
inline constexpr Result ERROR_DIR_NOT_EMPTY = 145;
inline constexpr Result ERROR_ALREADY_EXISTS = 183;
inline constexpr Result ERROR_FILENAME_EXCED_RANGE = 206;

}  // namespace platform
