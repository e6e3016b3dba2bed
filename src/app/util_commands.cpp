// The front-ends of the utilities: text search on the cursor file, split and build.
#include "app/util_commands.h"

#include "platform/dir_search.h"
#include "util/shown_name.h"
#include "util/split_build.h"
#include "util/text_search.h"
#include "winlib/message_box.h"

namespace app {
namespace {

constexpr const char* NOT_FOUND = "String '%s' not found ! ";

// The cursor entry when it is a real file, else null.
const filelist::EntryInfo* cursor_file(const RunState& run) {
  const filelist::ListEntry* cursor = run.list != nullptr ? run.list->cursor : nullptr;
  if (cursor == nullptr || !filelist::is_real(*cursor) || cursor->info == nullptr ||
      cursor->info->name == nullptr || (cursor->info->attr & platform::FILE_DIRECTORY) != 0) {
    return nullptr;
  }
  return cursor->info;
}

}  // namespace

void text_search_command(RunState& run, platform::KeyCode /*key*/) {
  if (util::text_search_define() != platform::KC_ENTER) {
    return;
  }
  run.level = LEVEL_RECOUNT;
  const filelist::EntryInfo* file = cursor_file(run);
  if (file == nullptr) {
    return;
  }
  int result = util::grep_file(file->name, util::search_text, true, util::case_flag != 0);
  if (result == util::GREP_NO_MATCH) {
    (void)winlib::msg_box(NOT_FOUND, util::shown_name(util::search_text, 60).c_str());
  }
}

void split_command(RunState& run, platform::KeyCode /*key*/) {
  const filelist::EntryInfo* file = cursor_file(run);
  if (file == nullptr) {
    return;
  }
  (void)util::split_file(file->name);
  run.level = LEVEL_CHANGED;
  run.other_refresh = 1;
}

void build_command(RunState& run, platform::KeyCode /*key*/) {
  const filelist::EntryInfo* file = cursor_file(run);
  if (file == nullptr) {
    return;
  }
  (void)util::build_file(file->name);
  run.level = LEVEL_CHANGED;
  run.other_refresh = 1;
}

}  // namespace app
