// Fuzzes the setup file's check: any bytes of any length give a reason or none, and bytes taken as a
// setup block always have 1158 bytes, text fields that end within their fields and hold no control
// characters, and colours that each show their text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "setup/setup_block.h"
#include "setup/setup_file.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void check_text(const char* field, std::size_t size) {
  std::size_t length = strnlen(field, size);
  check(length < size);
  for (std::size_t i = 0; i < length; ++i) {
    auto byte = static_cast<unsigned char>(field[i]);
    check(byte >= 0x20 && byte != 0x7F);
  }
}

// The checks for one file image.
void check_image(const std::uint8_t* data, std::size_t size) {
  if (!setup::setup_damage(data, size).empty()) {
    return;
  }
  check(size == setup::SETUP_FILE_SIZE);
  setup::SetupBlock block{};
  std::memcpy(&block, data, sizeof block);
  for (const char* field : {block.editor, block.view, block.setup_path, block.wordprocessing,
                            block.hex_editor, block.spare, block.file_differences}) {
    check_text(field, setup::COMMAND_FIELD);
  }
  for (const setup::FunctionKey& key : block.function_keys) {
    check_text(key.comment, sizeof key.comment);
    check_text(key.command, sizeof key.command);
  }
  bool colours_taken = false;
  for (int i = 0; i < 15; ++i) {
    colours_taken = colours_taken || block.colours[i] != 0;
  }
  for (int slot = 0; colours_taken && slot < 21; ++slot) {
    bool spare = slot == 5 || slot == 14;
    check(spare || (block.colours[slot] >> 4) != (block.colours[slot] & 0x0F));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_image(data, size);
  // The same bytes as a file of the right size, so the fields' checks are reached.
  std::vector<std::uint8_t> image(setup::SETUP_FILE_SIZE, 0);
  std::memcpy(image.data(), data, std::min(size, image.size()));
  check_image(image.data(), image.size());
  return 0;
}
