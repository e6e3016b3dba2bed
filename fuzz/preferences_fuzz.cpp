// Fuzzes the preferences reader: for any file and any of a few names the lookup ends with -1, 0 or 1,
// and a command it finds is one whole line's rest, never a piece of a longer line or one cut at a
// zero byte.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/files/drives.h"
#include "platform/terminal/utf8.h"
#include "setup/preferences.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// A folder of its own as drive C:, made once.
const std::string& folder() {
  static const std::string root = [] {
    char pattern[] = "/tmp/mv2_preferences_fuzz_XXXXXX";
    std::string made = ::mkdtemp(pattern);
    platform::drives_configure("C=" + made);
    return made;
  }();
  return root;
}

// True when `command` ends a line of `text`: trailing blanks, a CR or the end may follow it.
bool ends_a_line(std::string_view text, const std::string& command) {
  for (std::size_t at = text.find(command); at != std::string_view::npos; at = text.find(command, at + 1)) {
    std::size_t end = text.find_first_not_of(" \t", at + command.size());
    if (end == std::string_view::npos || text[end] == '\n' || text[end] == '\r') {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::ofstream(folder() + "/mv2.pre", std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(size));
  for (const char* name : {"a.txt", "b.c", "x.tar.gz", "noext", ".bashrc", "C:\\DIR\\Y.PY"}) {
    std::string command;
    int result = setup::find_preference_in("C:\\mv2.pre", name, command);
    check(result >= -1 && result <= 1);
    if (result != 1) {
      continue;
    }
    check(!command.empty());
    check(command.find('\n') == std::string::npos && command.find('\0') == std::string::npos);
    check(platform::utf8_length(command) <= setup::PREFERENCE_LINE_LIMIT);
    check(command == " " || ends_a_line(text, command));
  }
  return 0;
}
