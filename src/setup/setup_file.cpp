// Loading and saving the setup file. A missing file gives the defaults; a damaged one (a wrong size,
// a colour that hides its text, a text with control characters) is refused with one message, kept
// aside under another name and replaced by the defaults; values no reader could use are reset.
#include "setup/setup_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file_ops.h"
#include "platform/files/safe_write.h"
#include "setup/setup_block.h"
#include "setup/setup_names.h"
#include "winlib/colour_names.h"
#include "winlib/general_services.h"
#include "winlib/help.h"
#include "winlib/screen.h"
#include "winlib/shared_file.h"
#include "winlib/shown_name.h"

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

std::string refusal;  // the message of the last load that refused its file

// How reading the setup file went.
enum class SetupRead {
  read,        // the file's bytes are read
  missing,     // there is no file yet
  unreadable,  // the file is there but could not be opened or read: the block keeps the defaults
};

// The file's first bytes, as many as a setup file has, and the file's size.
SetupRead read_file(std::string_view path, std::vector<unsigned char>& bytes, std::size_t& size) {
  platform::Stream file = winlib::shared_fopen(path, "rb");
  if (!file.is_open()) {
    return platform::path_exists(path) ? SetupRead::unreadable : SetupRead::missing;
  }
  bytes.assign(SETUP_FILE_SIZE, 0);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  bool failed = std::ferror(file.get()) != 0;
  size = bytes.size();
  if (!failed && size == SETUP_FILE_SIZE && std::fseek(file.get(), 0, SEEK_END) == 0) {
    long end = std::ftell(file.get());
    size = end > 0 ? static_cast<std::size_t>(end) : size;
  }
  (void)winlib::shared_fclose(file);
  return failed ? SetupRead::unreadable : SetupRead::read;
}

struct TextField {
  std::size_t offset;
  std::size_t size;
  const char* name;
};

// Every text field of the block with the name a message gives it.
std::vector<TextField> text_fields() {
  std::vector<TextField> fields = {
      {offsetof(SetupBlock, editor), COMMAND_FIELD, "Editor"},
      {offsetof(SetupBlock, view), COMMAND_FIELD, "View"},
      {offsetof(SetupBlock, setup_path), COMMAND_FIELD, "setup path"},
      {offsetof(SetupBlock, wordprocessing), COMMAND_FIELD, "Wordprocessing"},
      {offsetof(SetupBlock, hex_editor), COMMAND_FIELD, "Hex-Editor"},
      {offsetof(SetupBlock, spare), COMMAND_FIELD, "spare"},
      {offsetof(SetupBlock, file_differences), COMMAND_FIELD, "File Differences"},
  };
  static const char* const kKeys[FUNCTION_KEY_COUNT] = {"F5", "F6", "F7", "F8", "F9", "F10"};
  for (std::size_t i = 0; i < FUNCTION_KEY_COUNT; ++i) {
    std::size_t record = offsetof(SetupBlock, function_keys) + i * sizeof(FunctionKey);
    fields.push_back({record + offsetof(FunctionKey, comment), sizeof FunctionKey::comment, kKeys[i]});
    fields.push_back({record + offsetof(FunctionKey, command), sizeof FunctionKey::command, kKeys[i]});
  }
  return fields;
}

// A text ends with a zero byte within its field and holds no control character before it.
bool sound_text(const unsigned char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == 0) {
      return true;
    }
    if (text[i] < 0x20 || text[i] == 0x7F) {
      return false;
    }
  }
  return false;
}

// A slot whose foreground equals its background shows nothing; only the background may be one plain
// colour, and the spare slots are not used.
const char* invisible_colour(const unsigned char* colours) {
  struct Slot {
    int index;
    const char* name;
  };
  static constexpr Slot kSlots[] = {
      {winlib::COL_MESSAGE_WINDOW, "Message Window"},   {winlib::COL_EXECUTABLE_FILES, "Executable Files"},
      {winlib::COL_MAIN_WINDOW, "Main Window"},         {winlib::COL_MAIN_WINDOW_FRAME, "Main Window Frame"},
      {winlib::COL_QUESTION_WINDOW, "Question Window"}, {winlib::COL_ERROR_WINDOW, "Error Window"},
      {winlib::COL_PULLDOWN_FRAME, "Pulldown Frame"},   {winlib::COL_PULLDOWN, "Pulldown"},
      {winlib::COL_ACT_FILECURSOR, "Act. Filecursor"},  {winlib::COL_SELECT_FILES, "Select Files"},
      {winlib::COL_SELECT_DIRECT, "Select Direct."},    {winlib::COL_NORMALCOLOR, "Normalcolor"},
      {winlib::COL_INFO_WINDOW, "Info Window"},         {winlib::COL_HOTKEY, "Hotkey"},
      {winlib::COL_PULLDOWN_LINE, "Pulldown Line"},     {winlib::COL_DIRECTORIES, "Directories"},
      {winlib::COL_TREE_WINDOW, "Tree Window"},         {winlib::COL_TREE_FRAME, "Tree Frame"},
      {winlib::COL_LINEEDITOR, "Lineeditor"},
  };
  for (const Slot& slot : kSlots) {
    unsigned char colour = colours[slot.index];
    if ((colour >> 4) == (colour & 0x0F)) {
      return slot.name;
    }
  }
  return nullptr;
}

// Renames a damaged setup file to a free name beside it; the new name, or "" when that failed.
std::string keep_aside(std::string_view path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string kept = std::string(path) + ".damaged" + (attempt == 0 ? "" : "." + std::to_string(attempt));
    if (!platform::path_exists(kept) && platform::move_path(path, kept) == platform::NO_ERROR) {
      return kept;
    }
  }
  return {};
}

void refuse(std::string_view path, const std::string& damage, const std::string& kept) {
  refusal = "The setup file " + winlib::shown_name(path, 60) + " is damaged:\n" + winlib::shown_name(damage) +
            ".\nThe defaults are used; ";
  refusal += kept.empty() ? "the file is left as it is and not written."
                          : "the damaged file is kept as\n" + winlib::shown_name(kept, 60) + ".";
}

}  // namespace

std::string setup_damage(const unsigned char* bytes, std::size_t size) {
  if (size != SETUP_FILE_SIZE) {
    return "its size is " + std::to_string(size) + " bytes, not " + std::to_string(SETUP_FILE_SIZE);
  }
  bool colours_taken = std::any_of(bytes, bytes + kColourRuleBytes, [](unsigned char b) { return b != 0; });
  if (const char* slot = colours_taken ? invisible_colour(bytes) : nullptr) {
    return std::string("the colour of ") + slot + " has the same foreground and background";
  }
  for (const TextField& field : text_fields()) {
    if (!sound_text(bytes + field.offset, field.size)) {
      return std::string("the ") + field.name + " entry holds control characters";
    }
  }
  return {};
}

std::string setup_file_damage(std::string_view path) {
  std::vector<unsigned char> bytes;
  std::size_t size = 0;
  return read_file(path, bytes, size) == SetupRead::read ? setup_damage(bytes.data(), size) : std::string();
}

const std::string& setup_refusal() {
  return refusal;
}

void set_nest_option_target(int* target) {
  nest_option_target = target;
}

int setup_load(std::string_view path) {
  refusal.clear();
  std::vector<unsigned char> bytes;
  std::size_t size = 0;
  SetupRead outcome = read_file(path, bytes, size);
  // A file that is there but could not be read keeps the user's settings: the defaults in use now
  // are not written over it; nor over a damaged file that could not be kept aside.
  bool write_back = outcome != SetupRead::unreadable;
  if (outcome == SetupRead::read) {
    std::string damage = setup_damage(bytes.data(), size);
    if (damage.empty()) {
      std::memcpy(&setup_block, bytes.data(), sizeof setup_block);
    } else {
      std::string kept = keep_aside(path);
      refuse(path, damage, kept);
      write_back = !kept.empty();
    }
  }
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
  return write_back ? setup_save(path) : 0;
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
