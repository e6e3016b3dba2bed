// Loading files into the editor: the whole text read in one piece into a block of the text space, and
// the chain of lines that point into it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "editor/editor_files.h"
#include "editor/line_store.h"
#include "filelist/select_file.h"
#include "platform/files/drives.h"
#include "platform/files/file_io.h"
#include "platform/system/system_info.h"
#include "winlib/message_box.h"

namespace editor {
namespace {

constexpr int kSelectColumnWidth = 15;
constexpr std::size_t kGrowStep = std::size_t{1} << 20;
// Text is counted once and its line records at most half again, at 12 bytes for a line of a few bytes.
constexpr std::uint64_t kMemoryFactorNumerator = 3;
constexpr std::uint64_t kMemoryFactorDenominator = 2;
constexpr std::uint64_t kLargestFile = std::uint64_t{0xFFFFFFFF};  // line lengths are 32-bit
constexpr std::uint32_t kRecordsPerRun = 65536;
// A file shown before it is read to its end: its start is read in pieces of this size until it holds
// this many lines (more than any screen shows) or ends.
constexpr std::size_t kFirstPiece = std::size_t{256} << 10;
constexpr long kFirstLines = 512;

FreeMemoryProbe free_memory_probe = nullptr;

std::uint64_t free_memory_now() {
  return free_memory_probe != nullptr ? free_memory_probe() : platform::free_memory();
}

// Checks the open file's size against the free memory and maps the text block for it, backed at once
// unless `back_now` is false (only its start is read now).
ReadOutcome prepare_block(platform::File& file, TextBlock& block, bool back_now) {
  std::uint64_t size = 0;
  if (file.size(size) != platform::NO_ERROR) {
    return ReadOutcome::read_error;
  }
  std::uint64_t available = free_memory_now();
  if (size > kLargestFile ||
      (available != 0 && size * kMemoryFactorNumerator / kMemoryFactorDenominator > available)) {
    return ReadOutcome::too_large;
  }
  if (!block.allocate(static_cast<std::size_t>(size) + 1, back_now)) {
    return ReadOutcome::too_large;
  }
  return ReadOutcome::read;
}

// Reads into `block` after its first `length` bytes until it holds `until` bytes or the file ends
// (`ended`). A short read is not the end: reading goes on until the file says so, also when it grew
// meanwhile (the block may then move).
ReadOutcome read_until(platform::File& file, TextBlock& block, std::size_t& length, std::size_t until,
                       bool& ended) {
  ended = false;
  while (length < until) {
    if (length == block.size()) {
      if (length >= kLargestFile || !block.grow(length + kGrowStep)) {
        return ReadOutcome::too_large;
      }
    }
    std::size_t got = 0;
    std::size_t room = std::min(block.size(), until) - length;
    if (file.read(block.data() + length, room, got) != platform::NO_ERROR) {
      return ReadOutcome::read_error;
    }
    if (got == 0) {
      ended = true;
      return ReadOutcome::read;
    }
    length += got;
  }
  return ReadOutcome::read;
}

// Appends after `tail` a line for every line of the block's text[from, size) that ends with a line
// feed, and the rest as a last line without a line end when `final` (a line feed is written behind the
// text for it to end at). `from` moves to the first byte not in a line; `lines` counts the lines
// appended. False when the line store is full.
bool index_lines(EditLine*& tail, const TextBlock& block, std::size_t& from, std::size_t size, bool final,
                 long& lines) {
  char* text = block.data();
  if (final) {
    text[size] = '\n';  // the block holds a byte more than the text
  }
  const char* at = text + from;
  const char* end = text + size;
  const std::uint64_t base = block.offset();
  bool whole_lines_done = false;
  while (at < end && !whole_lines_done) {
    // Records come in runs of consecutive slots and are filled in place: a file of millions of lines
    // costs a few calls to the store, not one a line.
    std::uint32_t got = 0;
    EditLine* run = new_line_records(kRecordsPerRun, got);
    if (run == nullptr) {
      return false;
    }
    std::uint32_t slot = slot_of(run);
    std::uint32_t used = 0;
    for (; used < got && at < end; ++used) {
      auto left = static_cast<std::size_t>(end - at);
      const char* line_feed = static_cast<const char*>(std::memchr(at, '\n', left));
      if (line_feed == nullptr && !final) {
        whole_lines_done = true;  // a line still without its end stays for the next piece
        break;
      }
      const char* stop = line_feed != nullptr ? line_feed : end;
      LineEnd ending = line_feed != nullptr ? LineEnd::lf : LineEnd::none;
      if (line_feed != nullptr && stop > at && stop[-1] == '\r') {
        --stop;
        ending = LineEnd::crlf;
      }
      EditLine& line = run[used];
      line.set_text_offset(base + static_cast<std::uint64_t>(at - text), ending == LineEnd::crlf);
      line.set_ending(ending);
      line.set_prev_slot(slot_of(tail));
      tail->set_next_slot(slot + used);
      tail = &line;
      at = line_feed != nullptr ? line_feed + 1 : end;
    }
    return_unused_records(got - used);
    lines += used;
  }
  from = static_cast<std::size_t>(at - text);
  return true;
}

// The line-end facts of a file whose chain is complete.
void set_line_end_facts(EditFile& file, const char* text, std::size_t size) {
  EditLine* first = file.head->next();
  file.default_ending = first != nullptr && first->ending() == LineEnd::crlf ? LineEnd::crlf : LineEnd::lf;
  file.ends_without_line_end = size > 0 && text[size - 1] != '\n';
}

// Points the unchanged lines of the chain, which all lie in the file's text, at the text's new place.
void rebase_lines(EditFile& file, std::uint64_t old_base) {
  const std::uint64_t base = file.text_block.offset();
  for (EditLine* line = file.head->next(); line != nullptr; line = line->next()) {
    if (!line->owns_text()) {
      line->set_text_offset(base + (line->text_offset() - old_base), line->cr_before_line_feed());
    }
  }
}

}  // namespace

// What a file shown from its first lines still needs: the open file, the text read so far, and how
// much of it the chain holds.
struct PendingRead {
  platform::File input;
  std::size_t length = 0;    // bytes of the text read
  std::size_t indexed = 0;   // bytes of the text in lines of the chain
  EditLine* tail = nullptr;  // the chain's last line
};

ReadOutcome read_file_into(EditFile& file, std::string_view name, bool show_reading, bool start_only) {
  std::string full;
  if (platform::full_path(name, full) != platform::NO_ERROR) {
    full = std::string(name);
  }
  auto pending = std::make_shared<PendingRead>();
  platform::Result opened = pending->input.open(full, platform::Access::read, platform::OpenFlags::none,
                                                platform::Share::deny_write);
  if (opened == platform::ERROR_FILE_NOT_FOUND || opened == platform::ERROR_PATH_NOT_FOUND) {
    return ReadOutcome::missing;
  }
  if (opened != platform::NO_ERROR) {
    return ReadOutcome::unreadable;
  }
  winlib::Window* reading = nullptr;
  if (show_reading) {
    (void)winlib::msg_open(&reading, "%s", READING_MESSAGE);
  }
  bool ended = false;
  ReadOutcome outcome = prepare_block(pending->input, file.text_block, !start_only);
  if (outcome == ReadOutcome::read) {
    outcome = read_until(pending->input, file.text_block, pending->length,
                         start_only ? kFirstPiece : SIZE_MAX, ended);
  }
  if (outcome == ReadOutcome::read && !chain_new(file.head)) {
    outcome = ReadOutcome::too_large;
  }
  pending->tail = file.head;
  long lines = 0;
  while (outcome == ReadOutcome::read) {
    if (!index_lines(pending->tail, file.text_block, pending->indexed, pending->length, ended, lines)) {
      outcome = ReadOutcome::too_large;
    } else if (ended) {
      set_line_end_facts(file, file.text_block.data(), pending->length);
      break;
    } else if (lines >= kFirstLines) {
      file.pending = pending;
      break;
    } else {
      std::uint64_t old_base = file.text_block.offset();
      outcome =
          read_until(pending->input, file.text_block, pending->length, pending->length + kFirstPiece, ended);
      if (file.text_block.offset() != old_base) {
        rebase_lines(file, old_base);
      }
    }
  }
  if (outcome != ReadOutcome::read) {
    chain_free(file.head);
    file.text_block.release();
  }
  file.current = file.head;
  winlib::msg_close(reading);
  return outcome;
}

ReadOutcome finish_reading(EditFile& file) {
  if (file.pending == nullptr) {
    return ReadOutcome::read;
  }
  std::shared_ptr<PendingRead> pending = std::move(file.pending);
  file.pending = nullptr;
  std::uint64_t old_base = file.text_block.offset();
  bool ended = false;
  ReadOutcome outcome = file.text_block.back(pending->length) ? ReadOutcome::read : ReadOutcome::too_large;
  if (outcome == ReadOutcome::read) {
    outcome = read_until(pending->input, file.text_block, pending->length, SIZE_MAX, ended);
  }
  if (outcome == ReadOutcome::read && file.text_block.offset() != old_base) {
    rebase_lines(file, old_base);
  }
  long lines = 0;
  if (outcome == ReadOutcome::read &&
      !index_lines(pending->tail, file.text_block, pending->indexed, pending->length, true, lines)) {
    outcome = ReadOutcome::too_large;
  }
  if (outcome != ReadOutcome::read) {
    chain_free(file.head);
    file.text_block.release();
    file.current = nullptr;
    return outcome;
  }
  set_line_end_facts(file, file.text_block.data(), pending->length);
  return outcome;
}

namespace {

// The message for a file that could not be loaded.
void report(ReadOutcome outcome, const std::string& name) {
  if (outcome == ReadOutcome::unreadable) {
    (void)winlib::msg_box(OPEN_READ_ERROR, name.c_str());
  } else if (outcome == ReadOutcome::read_error) {
    (void)winlib::msg_box(READ_ERROR, name.c_str());
  } else {
    (void)winlib::msg_box(TOO_LARGE, name.c_str());
  }
}

}  // namespace

bool finish_loading(EditFile& file, const std::string& name) {
  ReadOutcome outcome = finish_reading(file);
  if (outcome != ReadOutcome::read) {
    report(outcome, name);
    return false;
  }
  return true;
}

void set_free_memory_probe(FreeMemoryProbe probe) {
  free_memory_probe = probe;
}

bool build_chain(EditFile& file, const char* text, std::size_t size) {
  if (!file.text_block.allocate(size + 1)) {
    return false;
  }
  if (size > 0) {
    std::memcpy(file.text_block.data(), text, size);
  }
  if (!chain_new(file.head)) {
    file.text_block.release();
    return false;
  }
  EditLine* tail = file.head;
  std::size_t from = 0;
  long lines = 0;
  if (!index_lines(tail, file.text_block, from, size, true, lines)) {
    chain_free(file.head);
    file.text_block.release();
    return false;
  }
  set_line_end_facts(file, file.text_block.data(), size);
  file.current = file.head;
  return true;
}

int editor_load(std::string& name, EditFile*& out, bool start_only) {
  out = nullptr;
  if (name.empty()) {
    std::string mask = "*.*";
    const char* chosen = filelist::select_file(kSelectColumnWidth, mask);
    if (chosen == nullptr) {
      return LOAD_CANCELLED;
    }
    name = chosen;
  }
  EditFile* file = open_file_append();
  ReadOutcome outcome = read_file_into(*file, name, true, start_only);
  if (outcome == ReadOutcome::missing) {
    file->text_block.release();
    if (!chain_new(file->head)) {
      open_file_remove(file);
      report(ReadOutcome::too_large, name);
      return LOAD_CANCELLED;
    }
    file->current = file->head;
    out = file;
    return LOAD_NEW;
  }
  if (outcome != ReadOutcome::read) {
    open_file_remove(file);
    report(outcome, name);
    return LOAD_CANCELLED;
  }
  out = file;
  return LOAD_READ;
}

EditFile* editor_load_further(std::string& name) {
  std::string chosen;
  EditFile* file = nullptr;
  if (editor_load(chosen, file) == LOAD_CANCELLED) {
    return nullptr;
  }
  name = chosen;
  return file;
}

}  // namespace editor
