// The editor's line chain: a doubly linked chain of line records per open file, headed by the TOP OF
// FILE line, the open-file records and the primitive line operations.
//
// A file's text is read in one piece into the text space; an unchanged line points into it and is
// written back exactly as read, its line end included. A changed line owns its text. Line records are
// small (12 bytes) and come from one store in bulk, so that millions of lines take little more memory
// than their text.
#pragma once

#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text_space.h"

namespace editor {

// The line end a line is written with.
enum class LineEnd : std::uint8_t {
  none = 0,          // no line end (the last line of a file that ends without one)
  lf = 1,            // LF
  crlf = 2,          // CR LF
  file_default = 3,  // the line end of the file (a new or copied line)
};

inline constexpr std::uint16_t LINE_MARKED = 2;     // the `mark` of a line of the marked block
inline constexpr int MAX_TYPED_LENGTH = 1000;       // typing makes a line no longer than this
inline constexpr std::int32_t NO_LINE_NUMBER = -1;  // line_number of a null line

namespace detail {
// The text of owned-text number n: its length (4 bytes), its bytes and a NUL.
extern std::vector<char*> owned_texts;
}  // namespace detail

// One line, in 12 bytes. The links are slot numbers in the line store; the top bits of the next link
// hold the mark, the ownership of the text and the line end, those of the previous link the high bits
// of the text's offset and whether a CR stands before its line feed.
//
// An unchanged line's text lies in the text space at its offset and ends at the next line feed (the
// last line of a file ends at the line feed written behind the text); it is the bytes up to there,
// without the CR of a CR LF. A changed line's text is an owned text, by number.
struct EditLine {
  std::uint32_t next_ref;
  std::uint32_t prev_ref;
  std::uint32_t text_ref;  // the low 32 bits of the text's offset, or the owned-text number

  [[nodiscard]] EditLine* next() const;
  [[nodiscard]] EditLine* prev() const;
  // The bytes without the line end.
  [[nodiscard]] std::string_view bytes() const;
  [[nodiscard]] std::uint16_t mark() const { return (next_ref & kMarkBit) != 0 ? LINE_MARKED : 0; }
  void set_mark(std::uint16_t mark) { next_ref = mark != 0 ? next_ref | kMarkBit : next_ref & ~kMarkBit; }
  [[nodiscard]] bool owns_text() const { return (next_ref & kOwnedBit) != 0; }
  [[nodiscard]] LineEnd ending() const { return static_cast<LineEnd>((next_ref & kEndBits) >> kEndShift); }
  void set_ending(LineEnd end) {
    next_ref = (next_ref & ~kEndBits) | (static_cast<std::uint32_t>(end) << kEndShift);
  }
  [[nodiscard]] std::uint32_t next_slot() const { return next_ref & kSlotBits; }
  [[nodiscard]] std::uint32_t prev_slot() const { return prev_ref & kSlotBits; }
  void set_next_slot(std::uint32_t slot) { next_ref = (next_ref & ~kSlotBits) | slot; }
  void set_prev_slot(std::uint32_t slot) { prev_ref = (prev_ref & ~kSlotBits) | slot; }
  // Points the line at text in the text space (the owned bit is left to the caller).
  void set_text_offset(std::uint64_t offset, bool cr_before_line_feed) {
    text_ref = static_cast<std::uint32_t>(offset);
    prev_ref = (prev_ref & kSlotBits) | (static_cast<std::uint32_t>(offset >> 32) << kOffsetShift) |
               (cr_before_line_feed ? kCrBit : 0);
  }
  [[nodiscard]] bool cr_before_line_feed() const { return (prev_ref & kCrBit) != 0; }
  [[nodiscard]] std::uint64_t text_offset() const {
    return (std::uint64_t{(prev_ref & kOffsetBits) >> kOffsetShift} << 32) | text_ref;
  }

  static constexpr std::uint32_t kSlotBits = 0x0FFFFFFFU;
  static constexpr std::uint32_t kEndBits = 0x30000000U;
  static constexpr int kEndShift = 28;
  static constexpr std::uint32_t kOwnedBit = 0x40000000U;
  static constexpr std::uint32_t kMarkBit = 0x80000000U;
  static constexpr std::uint32_t kOffsetBits = 0x70000000U;
  static constexpr int kOffsetShift = 28;
  static constexpr std::uint32_t kCrBit = 0x80000000U;
};
static_assert(sizeof(EditLine) == 12);

struct PendingRead;

// One file open in the editor.
struct EditFile {
  EditFile* next = nullptr;  // the open-file list
  EditFile* prev = nullptr;
  EditLine* head = nullptr;     // the TOP OF FILE line
  EditLine* current = nullptr;  // the cursor line
  std::string name;             // full path, set once the editor switches away, renames, saves or loads it
  std::uint16_t modified = 0;   // 1 after a change, 0 after a save
  std::int32_t saved_column = 0;
  std::int32_t saved_row = 0;
  std::int32_t saved_offset = 0;
  std::int32_t saved_line_number = 0;  // the cursor line's number, kept so a switch need not count
  EditLine* block_start = nullptr;
  EditLine* block_end = nullptr;
  // How the file was read: its text, the line end that new lines get, and whether it ended without one.
  TextBlock text_block;
  LineEnd default_ending = LineEnd::lf;
  bool ends_without_line_end = false;
  // A file shown from its first lines while the rest is still to be read (see finish_reading); null
  // once the whole file is in the chain.
  std::shared_ptr<PendingRead> pending;
};

// The TOP OF FILE line's text (46 characters).
inline constexpr std::string_view TOP_OF_FILE_TEXT = "═════════════════ TOP OF FILE ═══════════════ ";

// The open-file list: its first record, and appending and removing records (a removed record and its
// chain are freed; the list head moves when the first record goes).
extern EditFile* open_files;
[[nodiscard]] EditFile* open_file_append();
void open_file_remove(EditFile* file);
// Removes every record of the list.
void close_all_files();

// An open-file list as a value: a nested editor puts the outer editor's list aside meanwhile.
struct OpenFileList {
  std::list<EditFile> records;
  EditFile* first = nullptr;
};
// Exchanges the open-file list with `other`; the records keep their addresses.
void swap_open_files(OpenFileList& other);

// Creates the TOP OF FILE line into `head`. False when the store is full.
[[nodiscard]] bool chain_new(EditLine*& head);
// Frees every line from the head on and clears `head`.
void chain_free(EditLine*& head);

// The line `n` steps after `line` (n <= 0: the line itself); null when the chain ends first.
[[nodiscard]] EditLine* line_advance(EditLine* line, std::int32_t n);
// The number of steps back to the TOP OF FILE line (which is 0); -1 for a null line.
[[nodiscard]] std::int32_t line_number(const EditLine* line);
// A new line after `line` that owns a copy of `text`; null when the store is full. The new line is
// written with the file's line end.
EditLine* line_insert_after(EditLine* line, std::string_view text);
// Unlinks and frees the line; nothing for the TOP OF FILE line.
void line_delete(EditLine* line);
// Gives the line a text of its own; nothing for the TOP OF FILE line. The line end stays.
void line_set_text(EditLine* line, std::string_view text);
// Blanks at the start of the line.
[[nodiscard]] int line_indent(const EditLine* line);
// Splits the line at a character column of its shown form (Enter in insert mode).
void line_split(EditFile& file, EditLine* line, int column);
// Appends the next line to the line and deletes the next line (Alt-J). False when the joined text
// could not be stored ("Join Error").
[[nodiscard]] bool line_join(EditFile& file, EditLine* line);

// Appends one empty line to a chain that holds only the TOP OF FILE line, so there is a line to type
// on. It is written as nothing when it stays untouched (an empty file stays empty). False when the
// store is full.
[[nodiscard]] bool chain_ensure_line(EditLine* head);

// True for the TOP OF FILE line.
[[nodiscard]] inline bool is_top_line(const EditLine* line) {
  return line != nullptr && line->prev_slot() == 0;
}
// The last line of the chain that `line` belongs to.
[[nodiscard]] EditLine* last_line(EditLine* line);

// Lines in the store, for tests and the memory check.
[[nodiscard]] std::size_t lines_in_use();

namespace detail {
// The first record of the line store; slot n is store_base[n], slot 0 stands for no line.
extern EditLine* store_base;
}  // namespace detail

inline EditLine* EditLine::next() const {
  std::uint32_t slot = next_slot();
  return slot == 0 ? nullptr : detail::store_base + slot;
}

inline EditLine* EditLine::prev() const {
  std::uint32_t slot = prev_slot();
  return slot == 0 ? nullptr : detail::store_base + slot;
}

inline std::string_view EditLine::bytes() const {
  if (owns_text()) {
    const char* owned = detail::owned_texts[text_ref];
    std::uint32_t length = 0;
    std::memcpy(&length, owned, sizeof length);
    return {owned + sizeof length, length};
  }
  std::uint64_t offset = text_offset();
  const char* text = detail::text_space_base + offset;
  const auto* line_feed =
      static_cast<const char*>(std::memchr(text, '\n', detail::text_space_length - offset));
  return {text, static_cast<std::size_t>(line_feed - text) - (cr_before_line_feed() ? 1 : 0)};
}

}  // namespace editor
