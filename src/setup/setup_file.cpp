// Loading and saving the setup file. A short, damaged or missing file never stops the program: what
// the file holds is taken, the rest keeps its defaults, and values no reader could use are reset.
#include "setup/setup_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/files/file_ops.h"
#include "platform/files/safe_write.h"
#include "setup/setup_block.h"
#include "setup/setup_names.h"
#include "winlib/general_services.h"
#include "winlib/help.h"
#include "winlib/screen.h"
#include "winlib/shared_file.h"

namespace setup {

std::uint8_t colour_spare = 0;

namespace {

int* nest_option_target = nullptr;

constexpr int kColourRuleBytes = 15;  // colours are taken only when one of these is set
constexpr std::uint16_t kBlankTimeDefault = 5;
constexpr std::uint16_t kBlankTimeMin = 2;
constexpr std::uint16_t kBlankTimeLimit = 10000;
constexpr std::size_t kPathField = COMMAND_FIELD - 1;

// Every text field ends with a zero byte, whatever the file held.
void terminate_texts(SetupBlock& block) {
  for (char* field : {block.editor, block.view, block.setup_path, block.wordprocessing, block.hex_editor,
                      block.spare, block.file_differences}) {
    field[COMMAND_FIELD - 1] = '\0';
  }
  for (FunctionKey& key : block.function_keys) {
    key.comment[sizeof key.comment - 1] = '\0';
    key.command[sizeof key.command - 1] = '\0';
  }
}

// Values that no part of the program knows go back to their defaults.
void reset_unknown_values(SetupBlock& block) {
  constexpr std::array<std::uint16_t, 6> kSortModes = {SORT_ALPHABETIC, SORT_SIZE, SORT_DATE,
                                                       SORT_EXTENSION,  SORT_MODE, SORT_UNSORTED};
  if (std::find(kSortModes.begin(), kSortModes.end(), block.sort_mode) == kSortModes.end()) {
    block.sort_mode = SORT_ALPHABETIC;
  }
  if (block.display_mode > DISPLAY_TWO_LISTS) {
    block.display_mode = DISPLAY_TWO_LISTS;
  }
  block.live_lists_off = block.live_lists_off != 0 ? 1 : 0;
  block.trash = block.trash != 0 ? 1 : 0;
}

void take_colours(const SetupBlock& block) {
  if (std::all_of(block.colours, block.colours + kColourRuleBytes, [](std::uint8_t b) { return b == 0; })) {
    return;
  }
  std::copy(block.colours, block.colours + winlib::kColourSlotCount, winlib::colour_slots.begin());
  colour_spare = block.colours[winlib::kColourSlotCount];
}

// How reading the setup file went.
enum class SetupRead {
  read,        // what the file holds is in the block (a short file fills its start)
  missing,     // there is no file yet
  unreadable,  // the file is there but could not be opened or read: the block keeps the defaults
};

SetupRead read_file(std::string_view path) {
  platform::Stream file = winlib::shared_fopen(path, "rb");
  if (!file.is_open()) {
    return platform::path_exists(path) ? SetupRead::unreadable : SetupRead::missing;
  }
  std::array<unsigned char, SETUP_FILE_SIZE> bytes{};
  std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file.get());
  bool failed = std::ferror(file.get()) != 0;
  if (!failed) {
    std::memcpy(&setup_block, bytes.data(), count);
  }
  (void)winlib::shared_fclose(file);
  return failed ? SetupRead::unreadable : SetupRead::read;
}

}  // namespace

void set_nest_option_target(int* target) {
  nest_option_target = target;
}

int setup_load(std::string_view path) {
  SetupRead outcome = read_file(path);
  SetupBlock& block = setup_block;
  terminate_texts(block);
  reset_unknown_values(block);
  block.loaded = 1;
  take_colours(block);
  // A path that does not fit is not stored cut short: names derived from it would be wrong. The
  // full path is kept beside the block for them.
  set_setup_file_path(path);
  std::memset(block.setup_path, 0, sizeof block.setup_path);
  if (path.size() <= kPathField) {
    std::memcpy(block.setup_path, path.data(), path.size());
  }
  if (block.blank_time < kBlankTimeMin || block.blank_time >= kBlankTimeLimit) {
    block.blank_time = kBlankTimeDefault;
  }
  winlib::scr_dark_delay_set(block.blank_time);
  if (nest_option_target != nullptr) {
    *nest_option_target = block.display_mode;
  }
  winlib::set_user_level_source(&block.user_level);
  winlib::help_set_file(winlib::help_file_for(path));
  // A file that is there but could not be read keeps the user's settings: the defaults in use now
  // are not written over it.
  return outcome == SetupRead::unreadable ? 0 : setup_save(path);
}

int setup_save(std::string_view path) {
  (void)setup_write(path);
  return 0;
}

platform::Result setup_write(std::string_view path) {
  std::copy(winlib::colour_slots.begin(), winlib::colour_slots.end(), setup_block.colours);
  setup_block.colours[winlib::kColourSlotCount] = colour_spare;
  return platform::replace_file(path, &setup_block, sizeof setup_block);
}

}  // namespace setup
