// The editor's link to the file system: loading a file into a chain, saving a chain with a backup,
// writing the marked block, and the pieces of these that work without a screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/line_chain.h"
#include "platform/system/result.h"

namespace editor {

// Load results (key codes, as the command loop dispatches them).
inline constexpr int LOAD_READ = 13;       // the file was read
inline constexpr int LOAD_NEW = 1;         // the file does not exist: an empty buffer under its name
inline constexpr int LOAD_CANCELLED = 27;  // the selection was cancelled, or the file could not be read

// Texts of the boxes.
inline constexpr const char* READING_MESSAGE = " Reading File.........   ";
inline constexpr const char* WRITING_MESSAGE = " Writing File.........   ";
inline constexpr const char* FILENAME_PROMPT = " Filename : ";
inline constexpr const char* OPEN_WRITE_ERROR = "File Open Error, Access denied";
inline constexpr const char* WRITE_ERROR = " Write error ! ";
inline constexpr const char* BACKUP_ERROR = "Backupfile Error %s -> %s";
inline constexpr const char* OPEN_READ_ERROR = "File open error %s \n";
inline constexpr const char* READ_ERROR = "File read error %s \n";
inline constexpr const char* TOO_LARGE = "File too large for the free memory :\n%s";

// Free memory as the load check sees it; tests put in their own figure.
using FreeMemoryProbe = std::uint64_t (*)();
void set_free_memory_probe(FreeMemoryProbe probe);  // null: the system's figure

// How reading a file into a record ended.
enum class ReadOutcome {
  read,        // the text and its chain are in the record
  missing,     // no such file: nothing read
  unreadable,  // the file exists but cannot be opened for reading (or is no regular file)
  too_large,   // it does not fit into the free memory
  read_error,  // reading failed part way
};
// Reads the whole file into the record's text block and builds its chain; `show_reading` shows
// READING_MESSAGE meanwhile. Nothing is left in the record unless the outcome is `read`.
// `start_only` reads no more than the first few hundred lines (more than a screen shows) and leaves
// the rest pending in the record, so that the first page can be drawn at once; finish_reading must
// follow before anything else uses the chain.
[[nodiscard]] ReadOutcome read_file_into(EditFile& file, std::string_view name, bool show_reading = false,
                                         bool start_only = false);
// Reads and indexes what read_file_into left pending (nothing when nothing is). On any outcome but
// `read` the record's chain and text are freed.
[[nodiscard]] ReadOutcome finish_reading(EditFile& file);
// finish_reading, and the message box for a failure (false then).
[[nodiscard]] bool finish_loading(EditFile& file, const std::string& name);

// How a save ended.
enum class SaveOutcome {
  saved,
  not_writable,  // no regular file may be written there, or the temporary file cannot be made
  write_error,   // writing, closing or putting the new file in place failed
  backup_error,  // the old contents could not be kept under the backup name
};
// Saves the whole file under `name` with a backup, without any box: the text goes into a temporary
// file beside the target (a link's target), the old file is kept under its backup name, and the new
// file takes its place. `target` receives the path written. On any failure the old file and its
// backup are as they were.
[[nodiscard]] SaveOutcome save_file_text(const EditFile& file, std::string_view name, std::string& target);

// Loads `name` (empty: chosen in the file selection dialog; the chosen name is written back) into a
// new record at the end of the open-file list, stored in `out`. LOAD_CANCELLED leaves no record.
// `start_only`: only the file's start is read (see read_file_into).
[[nodiscard]] int editor_load(std::string& name, EditFile*& out, bool start_only = false);
// Loads a further file, always chosen in the selection dialog; null when cancelled or unreadable.
[[nodiscard]] EditFile* editor_load_further(std::string& name);

// Asks for the name (prefilled) and saves the file under it with a backup. 0 saved, 1 not saved.
[[nodiscard]] int editor_save(EditFile& file, std::string& name);
// Asks for a name and writes the block from `first` to `last` there. 0 written or nothing done, else 1.
[[nodiscard]] int editor_write_block(const EditFile& file, const EditLine* first, const EditLine* last);
// The backup name of a path: the name's extension replaced by ".BAK", or ".BAK" appended when the name
// has none (a leading dot does not start an extension).
[[nodiscard]] std::string backup_name(std::string_view path);

// The chain of a file's text: `text` copied into the file's text block, the TOP OF FILE line and one
// line per line of it, each pointing into the copy. Sets the file's line-end facts. False (no chain)
// when the line store or the text space is full.
[[nodiscard]] bool build_chain(EditFile& file, const char* text, std::size_t size);

// Where written bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  [[nodiscard]] virtual platform::Result put(const char* bytes, std::size_t size) = 0;
};
// Writes the lines from `first` to `last` (null: to the end of the chain) with their line ends: an
// unchanged line exactly as it was read. `whole_file` writes the file's end as it was (a last line
// without a line end stays so).
[[nodiscard]] platform::Result write_lines(const EditFile& file, const EditLine* first, const EditLine* last,
                                           bool whole_file, ByteSink& sink);

}  // namespace editor
