// First-start program entries from the environment.
#include "setup/first_start.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "setup/setup_block.h"

namespace setup {
namespace {

// The first of `names` whose value is set and fits the field, else `fallback`, into `field`.
void fill(char (&field)[COMMAND_FIELD], const Environment& env, std::initializer_list<const char*> names,
          std::string_view fallback) {
  std::string_view value = fallback;
  for (const char* name : names) {
    const char* found = env ? env(name) : nullptr;
    if (found != nullptr && *found != '\0' && std::strlen(found) < COMMAND_FIELD) {
      value = found;
      break;
    }
  }
  std::memset(field, 0, COMMAND_FIELD);
  std::memcpy(field, value.data(), value.size());
}

}  // namespace

void first_start_programs(const Environment& env) {
  fill(setup_block.editor, env, {"VISUAL", "EDITOR"}, "vi");
  fill(setup_block.view, env, {"PAGER"}, "less");
  fill(setup_block.file_differences, env, {}, "diff");
}

}  // namespace setup
