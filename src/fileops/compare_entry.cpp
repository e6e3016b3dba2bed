// Compare Files for one entry: the lookup on the other side, the mark and the selection.
#include "fileops/compare_entry.h"

#include "fileops/path_text.h"
#include "platform/files/file_ops.h"
#include "setup/setup_block.h"

namespace fileops {

// Works out how one list entry differs from its namesake in another folder and stores the answer
// in the entry's mark word. compare_entry does the lookup and passes the result, or null, to
// compare_mark, which changes nothing itself. The new bit replaces earlier compare bits, and a
// zero result takes a selected entry out of the list's totals.
std::uint16_t compare_mark(const filelist::EntryInfo& mine, const platform::FindBuffer* other) {
  if (other == nullptr) {
    return filelist::MARK_MISSING;
  }
  if (mine.date != other->write_date) {
    return mine.date > other->write_date ? filelist::MARK_NEWER : filelist::MARK_OLDER;
  }
  if (mine.time != other->write_time) {
    return mine.time > other->write_time ? filelist::MARK_NEWER : filelist::MARK_OLDER;
  }
  // A negative size counts as 0; cast directly, -1 would become a huge unsigned number and give
  // MARK_LARGER.
  auto size = static_cast<std::uint64_t>(mine.size < 0 ? 0 : mine.size);
  if (size == other->size) {
    return 0;
  }
  return size > other->size ? filelist::MARK_LARGER : filelist::MARK_SMALLER;
}

void compare_entry(filelist::ListEntry& entry, filelist::FileList& list, std::string_view other_folder) {
  platform::FindBuffer found;
  const platform::FindBuffer* other = nullptr;
  if (entry.info->name != nullptr &&
      platform::path_info(join_path(other_folder, entry.info->name), found) == platform::NO_ERROR) {
    bool hidden_shown = setup::setup_block.user_level > setup::LEVEL_BEGINNER;
    if (hidden_shown || (found.attr & platform::FILE_HIDDEN) == 0) {
      other = &found;
    }
  }
  std::uint16_t mark = compare_mark(*entry.info, other);
  entry.mark = static_cast<std::uint16_t>((entry.mark & ~COMPARE_MARKS) | mark);
  // An entry not selected was never in the totals, so a repeated compare subtracts nothing.
  if (mark == 0 && (entry.mark & filelist::MARK_SELECTED) != 0) {
    entry.mark = static_cast<std::uint16_t>(entry.mark & ~filelist::MARK_SELECTED);
    bool directory = (entry.info->attr & platform::FILE_DIRECTORY) != 0;
    --list.sel_count;
    list.sel_bytes -= directory ? 0 : entry.info->size;
  }
}

}  // namespace fileops
