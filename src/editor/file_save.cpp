// Saving: the name prompt, the temporary file beside the target, the backup and the rename; and
// writing the marked block to a file of its own.
#include <cstdio>

#include "editor/editor_files.h"
#include "platform/files/drives.h"
#include "platform/files/file_ops.h"
#include "platform/files/os2_path.h"
#include "platform/files/replacement_file.h"
#include "winlib/keyboard.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"

namespace editor {
namespace {

constexpr int kPromptColumn = 20;
constexpr int kPromptRow = 15;
constexpr int kPromptWidth = 45;
constexpr int kNameLength = static_cast<int>(platform::MAX_PATH_CHARS);  // a whole path, never cut
constexpr const char* kBackupExtension = ".BAK";
constexpr const char* kContinueQuestion =
    " FILE EXISTS : %-30s %ld %02d.%02d.%02d %02d:%02d\n Continue execution ?";

class FileSink : public ByteSink {
 public:
  explicit FileSink(platform::File& file) : file_(file) {}
  platform::Result put(const char* bytes, std::size_t size) override {
    std::size_t done = 0;
    return file_.write(bytes, size, done);
  }

 private:
  platform::File& file_;
};

bool ask_name(std::string& name) {
  return winlib::edit_prompt(name, FILENAME_PROMPT, kPromptColumn, kPromptRow, kPromptWidth, kNameLength) ==
         platform::KC_ENTER;
}

// The path a save or block write goes to; false when no regular file may be written there. A read-only
// file is not replaced, as it could not be opened for writing.
bool writable_target(std::string_view name, platform::SaveTarget& target) {
  std::string full;
  return platform::full_path(name, full) == platform::NO_ERROR &&
         platform::resolve_save_target(full, target) == platform::NO_ERROR &&
         (!target.exists || (target.regular && target.writable));
}

// Writes the lines into a new temporary file beside the target and closes it.
SaveOutcome write_temporary(platform::ReplacementFile& output, const std::string& target,
                            const EditFile& file, const EditLine* first, const EditLine* last,
                            bool whole_file) {
  if (output.create(target) != platform::NO_ERROR) {
    return SaveOutcome::not_writable;
  }
  FileSink sink(output.file());
  platform::Result result = write_lines(file, first, last, whole_file, sink);
  if (result == platform::NO_ERROR) {
    result = output.finish();
  }
  if (result != platform::NO_ERROR) {
    output.discard();
    return SaveOutcome::write_error;
  }
  return SaveOutcome::saved;
}

// Puts the temporary file in place of the target, the old contents under `backup` (empty: none kept).
// On failure the temporary file goes and the target and its backup are as they were.
SaveOutcome put_in_place(platform::ReplacementFile& output, std::string_view backup) {
  using Commit = platform::ReplacementFile::Commit;
  Commit commit = output.commit(backup);
  if (commit == Commit::done) {
    return SaveOutcome::saved;
  }
  output.discard();
  return commit == Commit::backup_failed ? SaveOutcome::backup_error : SaveOutcome::write_error;
}

// Shows the message of a failed save or block write.
void report(SaveOutcome outcome, const std::string& target) {
  if (outcome == SaveOutcome::not_writable) {
    (void)winlib::msg_box("%s", OPEN_WRITE_ERROR);
  } else if (outcome == SaveOutcome::write_error) {
    (void)winlib::msg_box("%s", WRITE_ERROR);
  } else if (outcome == SaveOutcome::backup_error) {
    (void)winlib::msg_box(BACKUP_ERROR, target.c_str(), backup_name(target).c_str());
  }
}

// The question before a block overwrites an existing file; true to go on.
bool confirm_overwrite(const std::string& path) {
  platform::FindBuffer found;
  if (platform::path_info(path, found) != platform::NO_ERROR) {
    return true;
  }
  winlib::beep(2000, 3);
  int day = found.write_date & 0x1F;
  int month = (found.write_date >> 5) & 0x0F;
  int year = ((found.write_date >> 9) + 80) % 100;
  int hour = found.write_time >> 11;
  int minute = (found.write_time >> 5) & 0x3F;
  return winlib::ask_yes_no(0, kContinueQuestion, path.c_str(), static_cast<long>(found.size), day, month,
                            year, hour, minute) == 'Y';
}

}  // namespace

std::string backup_name(std::string_view path) {
  std::size_t name_start = path.find_last_of("\\/");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  std::size_t dot = path.rfind('.');
  std::string backup(path);
  if (dot != std::string_view::npos && dot > name_start) {
    backup.resize(dot);
  }
  return backup + kBackupExtension;
}

SaveOutcome save_file_text(const EditFile& file, std::string_view name, std::string& target) {
  platform::SaveTarget save_target;
  if (!writable_target(name, save_target)) {
    target = std::string(name);
    return SaveOutcome::not_writable;
  }
  target = save_target.path;
  platform::ReplacementFile output;
  SaveOutcome outcome = write_temporary(output, target, file, file.head, nullptr, true);
  if (outcome != SaveOutcome::saved) {
    return outcome;
  }
  // A backup name that is the file's own name makes no backup: deleting the "old backup" would
  // delete the file. A file whose old contents cannot be kept is not replaced.
  std::string backup = backup_name(target);
  return put_in_place(output, backup != target ? backup : std::string());
}

int editor_save(EditFile& file, std::string& name) {
  std::string typed = name;
  if (!ask_name(typed)) {
    return 1;
  }
  if (typed != name) {
    name = typed;
  }
  winlib::Window* writing = nullptr;
  (void)winlib::msg_open(&writing, "%s", WRITING_MESSAGE);
  std::string target;
  SaveOutcome outcome = save_file_text(file, name, target);
  winlib::msg_close(writing);
  report(outcome, target);
  return outcome == SaveOutcome::saved ? 0 : 1;
}

int editor_write_block(const EditFile& file, const EditLine* first, const EditLine* last) {
  std::string name;
  if (!ask_name(name)) {
    return 0;
  }
  platform::SaveTarget target;
  if (!writable_target(name, target)) {
    report(SaveOutcome::not_writable, name);
    return 1;
  }
  if (target.exists && !confirm_overwrite(target.path)) {
    return 0;
  }
  winlib::Window* writing = nullptr;
  (void)winlib::msg_open(&writing, "%s", WRITING_MESSAGE);
  platform::ReplacementFile output;
  SaveOutcome outcome = write_temporary(output, target.path, file, first, last, false);
  if (outcome == SaveOutcome::saved) {
    outcome = put_in_place(output, {});
  }
  winlib::msg_close(writing);
  report(outcome, target.path);
  return outcome == SaveOutcome::saved ? 0 : 1;
}

}  // namespace editor
