// The setup block: every user setting in one record that is, byte for byte, the setup file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace setup {

inline constexpr int SETUP_FILE_SIZE = 1158;  // bytes in the setup file
inline constexpr int COLOUR_BYTES = 23;       // 22 colour slots and one spare byte
inline constexpr int COMMAND_FIELD = 81;      // an 80-character command line and its zero
inline constexpr int FUNCTION_KEY_COUNT = 6;  // F5 .. F10

// Sort modes of the file lists.
inline constexpr std::uint16_t SORT_ALPHABETIC = 0;
inline constexpr std::uint16_t SORT_SIZE = 1;
inline constexpr std::uint16_t SORT_DATE = 2;
inline constexpr std::uint16_t SORT_EXTENSION = 3;
inline constexpr std::uint16_t SORT_MODE = 4;  // by attributes
inline constexpr std::uint16_t SORT_UNSORTED = 8;

// User levels.
inline constexpr std::uint16_t LEVEL_BEGINNER = 0;
inline constexpr std::uint16_t LEVEL_ADVANCED = 1;

// Display modes of the main window.
inline constexpr std::uint16_t DISPLAY_SINGLE = 0;     // one file list
inline constexpr std::uint16_t DISPLAY_TREE = 1;       // a file list beside the directory tree
inline constexpr std::uint16_t DISPLAY_TWO_LISTS = 3;  // two file lists

// One function-key record: a comment shown in the key bar and the command the key runs.
struct FunctionKey {
  char comment[9];
  char command[COMMAND_FIELD];
};

#pragma pack(push, 1)
// Words are 16-bit little-endian in the file; this record is used on little-endian hosts only. The
// record is word-aligned so that the words at even offsets are aligned; the three at odd offsets
// (loaded and two reserved words) are only ever read and written by value.
struct alignas(2) SetupBlock {
  std::uint8_t colours[COLOUR_BYTES];
  std::uint16_t loaded;  // 1 after every load
  std::uint16_t reserved_25;
  std::uint16_t reserved_27;
  char editor[COMMAND_FIELD];
  char view[COMMAND_FIELD];
  char setup_path[COMMAND_FIELD];
  char wordprocessing[COMMAND_FIELD];
  char hex_editor[COMMAND_FIELD];
  char spare[COMMAND_FIELD];
  char file_differences[COMMAND_FIELD];
  std::uint16_t sort_mode;
  std::uint16_t blank_time;  // minutes without a key before the screen darkens
  std::uint16_t user_level;
  FunctionKey function_keys[FUNCTION_KEY_COUNT];
  std::uint16_t reserved_1142;
  std::uint8_t reserved_1144[8];
  std::uint16_t display_mode;
  // Two settings in what was the last reserved field, so that older files (zero there) keep their
  // meaning: live lists on, delete for ever.
  std::uint8_t live_lists_off;  // 1: the lists do not follow outside changes
  std::uint8_t trash;           // 1: Delete moves into the trash
  std::uint8_t reserved_1156[2];
};
#pragma pack(pop)

static_assert(sizeof(SetupBlock) == SETUP_FILE_SIZE);
static_assert(offsetof(SetupBlock, editor) == 29);
static_assert(offsetof(SetupBlock, setup_path) == 191);
static_assert(offsetof(SetupBlock, file_differences) == 515);
static_assert(offsetof(SetupBlock, sort_mode) == 596);
static_assert(offsetof(SetupBlock, function_keys) == 602);
static_assert(offsetof(SetupBlock, display_mode) == 1152);
static_assert(offsetof(SetupBlock, live_lists_off) == 1154);
static_assert(offsetof(SetupBlock, trash) == 1155);

// The process-wide setup block. Before a setup file is read it is all zero but for the display mode.
extern SetupBlock setup_block;

}  // namespace setup
