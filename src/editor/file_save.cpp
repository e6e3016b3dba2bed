// Saving: the name prompt, the temporary file beside the target, the backup and the rename; and
// writing the marked block to a file of its own.
#include <cstdio>

#include "editor/editor_files.h"
#include "platform/drives.h"
#include "platform/file_ops.h"
#include "platform/replacement_file.h"
#include "winlib/keyboard.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"

namespace editor {
namespace {

constexpr int kPromptColumn = 20;
constexpr int kPromptRow = 15;
constexpr int kPromptWidth = 45;
constexpr int kNameLength = 255;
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

// The path a save or block write goes to, with its target checked. Shows the message and returns
// false when it may not be written.
bool writable_target(const std::string& name, platform::SaveTarget& target) {
  std::string full;
  if (platform::full_path(name, full) != platform::NO_ERROR ||
      platform::resolve_save_target(full, target) != platform::NO_ERROR ||
      (target.exists && !target.regular)) {
    (void)winlib::msg_box("%s", OPEN_WRITE_ERROR);
    return false;
  }
  return true;
}

// Writes the lines into a new temporary file beside the target. Shows the message of a failure.
bool write_temporary(platform::ReplacementFile& output, const std::string& target, const EditFile& file,
                     const EditLine* first, const EditLine* last, bool whole_file) {
  if (output.create(target) != platform::NO_ERROR) {
    (void)winlib::msg_box("%s", OPEN_WRITE_ERROR);
    return false;
  }
  winlib::Window* writing = nullptr;
  (void)winlib::msg_open(&writing, "%s", WRITING_MESSAGE);
  FileSink sink(output.file());
  platform::Result result = write_lines(file, first, last, whole_file, sink);
  if (result == platform::NO_ERROR) {
    result = output.finish();
  }
  winlib::msg_close(writing);
  if (result != platform::NO_ERROR) {
    output.discard();
    (void)winlib::msg_box("%s", WRITE_ERROR);
    return false;
  }
  return true;
}

// Keeps the old contents under the backup name. A backup name that is the file's own name makes no
// backup (deleting the "old backup" would delete the file). A failure removes the new text and shows
// the message: a file whose old contents cannot be kept is not replaced.
bool make_backup(const std::string& path, platform::ReplacementFile& output, bool& renamed) {
  renamed = false;
  std::string backup = backup_name(path);
  if (backup == path) {
    return true;
  }
  if (platform::keep_backup(path, backup, renamed) != platform::NO_ERROR) {
    output.discard();
    (void)winlib::msg_box(BACKUP_ERROR, path.c_str(), backup.c_str());
    return false;
  }
  return true;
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

int editor_save(EditFile& file, std::string& name) {
  std::string typed = name;
  if (!ask_name(typed)) {
    return 1;
  }
  if (typed != name) {
    name = typed;
  }
  platform::SaveTarget target;
  if (!writable_target(name, target)) {
    return 1;
  }
  platform::ReplacementFile output;
  if (!write_temporary(output, target.path, file, file.head, nullptr, true)) {
    return 1;
  }
  bool renamed = false;
  if (!make_backup(target.path, output, renamed)) {
    return 1;
  }
  if (output.commit() != platform::NO_ERROR) {
    output.discard();
    if (renamed) {
      platform::restore_backup(target.path, backup_name(target.path));
    }
    (void)winlib::msg_box("%s", WRITE_ERROR);
    return 1;
  }
  return 0;
}

int editor_write_block(const EditFile& file, const EditLine* first, const EditLine* last) {
  std::string name;
  if (!ask_name(name)) {
    return 0;
  }
  platform::SaveTarget target;
  if (!writable_target(name, target)) {
    return 1;
  }
  if (target.exists && !confirm_overwrite(target.path)) {
    return 0;
  }
  platform::ReplacementFile output;
  if (!write_temporary(output, target.path, file, first, last, false)) {
    return 1;
  }
  if (output.commit() != platform::NO_ERROR) {
    output.discard();
    (void)winlib::msg_box("%s", WRITE_ERROR);
    return 1;
  }
  return 0;
}

}  // namespace editor
