// Loading files into the editor: the whole text read in one piece into fresh anonymous memory, and the
// chain of lines that point into it.
#include <cstring>

#include "editor/editor_files.h"
#include "editor/line_store.h"
#include "filelist/select_file.h"
#include "platform/files/drives.h"
#include "platform/files/file_io.h"
#include "platform/system/anonymous_memory.h"
#include "platform/system/system_info.h"
#include "winlib/message_box.h"

namespace editor {
namespace {

constexpr int kSelectColumnWidth = 15;
constexpr std::size_t kGrowStep = std::size_t{1} << 20;
// Text is counted once and its line records at most once more, at 20 bytes for a line of a few bytes.
constexpr std::uint64_t kMemoryFactorNumerator = 3;
constexpr std::uint64_t kMemoryFactorDenominator = 2;
constexpr std::uint64_t kLargestFile = std::uint64_t{0xFFFFFFFF};  // line lengths are 32-bit
constexpr std::uint32_t kRecordsPerRun = 65536;

FreeMemoryProbe free_memory_probe = nullptr;

std::uint64_t free_memory_now() {
  return free_memory_probe != nullptr ? free_memory_probe() : platform::free_memory();
}

// Reads the whole open file into `block`; `length` receives the bytes read. A short read is not the
// end: reading goes on until the file says so, also when it grew meanwhile.
ReadOutcome read_all(platform::File& file, platform::AnonymousMemory& block, std::size_t& length) {
  std::uint64_t size = 0;
  if (file.size(size) != platform::NO_ERROR) {
    return ReadOutcome::read_error;
  }
  std::uint64_t available = free_memory_now();
  if (size > kLargestFile ||
      (available != 0 && size * kMemoryFactorNumerator / kMemoryFactorDenominator > available)) {
    return ReadOutcome::too_large;
  }
  if (!block.allocate(static_cast<std::size_t>(size) + 1)) {
    return ReadOutcome::too_large;
  }
  length = 0;
  for (;;) {
    if (length == block.size()) {
      if (length >= kLargestFile || !block.grow(length + kGrowStep)) {
        return ReadOutcome::too_large;
      }
    }
    std::size_t got = 0;
    if (file.read(block.data() + length, block.size() - length, got) != platform::NO_ERROR) {
      return ReadOutcome::read_error;
    }
    if (got == 0) {
      return ReadOutcome::read;
    }
    length += got;
  }
}

}  // namespace

ReadOutcome read_file_into(EditFile& file, std::string_view name, bool show_reading) {
  std::string full;
  if (platform::full_path(name, full) != platform::NO_ERROR) {
    full = std::string(name);
  }
  platform::File input;
  platform::Result opened =
      input.open(full, platform::Access::read, platform::OpenFlags::none, platform::Share::deny_write);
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
  std::size_t length = 0;
  ReadOutcome outcome = read_all(input, file.text_block, length);
  if (outcome == ReadOutcome::read && !build_chain(file, file.text_block.data(), length)) {
    outcome = ReadOutcome::too_large;
  }
  if (outcome != ReadOutcome::read) {
    file.text_block.release();
  }
  winlib::msg_close(reading);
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

void set_free_memory_probe(FreeMemoryProbe probe) {
  free_memory_probe = probe;
}

bool build_chain(EditFile& file, const char* text, std::size_t size) {
  if (!chain_new(file.head)) {
    return false;
  }
  EditLine* tail = file.head;
  const char* at = text;
  const char* end = text + size;
  while (at < end) {
    // Records come in runs of consecutive slots and are filled in place: a file of millions of lines
    // costs a few calls to the store, not one a line.
    std::uint32_t got = 0;
    EditLine* run = new_line_records(kRecordsPerRun, got);
    if (run == nullptr) {
      chain_free(file.head);
      return false;
    }
    std::uint32_t slot = slot_of(run);
    std::uint32_t used = 0;
    for (; used < got && at < end; ++used) {
      auto left = static_cast<std::size_t>(end - at);
      const char* line_feed = static_cast<const char*>(std::memchr(at, '\n', left));
      const char* stop = line_feed != nullptr ? line_feed : end;
      LineEnd ending = line_feed != nullptr ? LineEnd::lf : LineEnd::none;
      if (line_feed != nullptr && stop > at && stop[-1] == '\r') {
        --stop;
        ending = LineEnd::crlf;
      }
      EditLine& line = run[used];
      line.text = at;
      line.length = static_cast<std::uint32_t>(stop - at);
      line.set_ending(ending);
      line.prev_ref = slot_of(tail);
      tail->next_ref = (tail->next_ref & ~EditLine::kSlotBits) | (slot + used);
      tail = &line;
      at = line_feed != nullptr ? line_feed + 1 : end;
    }
    return_unused_records(got - used);
  }
  EditLine* first = file.head->next();
  file.default_ending = first != nullptr && first->ending() == LineEnd::crlf ? LineEnd::crlf : LineEnd::lf;
  file.ends_without_line_end = size > 0 && text[size - 1] != '\n';
  file.current = file.head;
  return true;
}

int editor_load(std::string& name, EditFile*& out) {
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
  ReadOutcome outcome = read_file_into(*file, name, true);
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
