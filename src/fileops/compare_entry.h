// Compare Files: an entry against the file of the same name in the other directory, leaving the
// entry selected with one compare mark when they differ and unselecting it when they agree.
#pragma once

#include <cstdint>
#include <string_view>

#include "filelist/file_list.h"
#include "platform/files/dir_search.h"

namespace fileops {

// Every compare bit of an entry's mark word.
inline constexpr std::uint16_t COMPARE_MARKS = filelist::MARK_OLDER | filelist::MARK_NEWER |
                                               filelist::MARK_MISSING | filelist::MARK_SMALLER |
                                               filelist::MARK_LARGER;

// The compare bit of `mine` against `other` (null when there is no such file): MARK_MISSING; 0 when
// size, date and time agree; else exactly one of newer, older (by date, then time) or, at equal date
// and time, larger or smaller.
[[nodiscard]] std::uint16_t compare_mark(const filelist::EntryInfo& mine, const platform::FindBuffer* other);

// Looks the entry's name up in `other_folder` (hidden files only above the Beginner level), sets its
// compare mark, and unselects it when the two agree; the list's selection totals follow.
void compare_entry(filelist::ListEntry& entry, filelist::FileList& list, std::string_view other_folder);

}  // namespace fileops
