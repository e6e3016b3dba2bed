// Build: the "BUILD" dialog, the header check, the parts joined into a temporary file that becomes
// the output only when the size agrees, and the parts deleted after that.
#include <string>
#include <vector>

#include "platform/files/drives.h"
#include "platform/files/file_ops.h"
#include "platform/files/new_file.h"
#include "platform/files/os2_path.h"
#include "util/part_files.h"
#include "util/shown_name.h"
#include "util/split_build.h"
#include "util/split_parts.h"
#include "winlib/cancel_check.h"
#include "winlib/form_dialog.h"
#include "winlib/keyboard.h"
#include "winlib/message_box.h"
#include "winlib/shared_file.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace util {
namespace {

constexpr const char* SOURCE_ERROR = " Source file error '%s' ! ";
constexpr const char* INSERT_PART = " Enter disk with file '%s' in drive '%c'";
constexpr const char* SIZE_ERROR = "Error ,\n%lld Bytes written, expected size : %lld Bytes,File %s";
constexpr const char* RESTORING = "Restoring %s\nFinal size %lld Bytes";

std::string build_destination;  // kept from one build to the next

platform::KeyCode ask_build(std::string_view path) {
  std::string shown = plain_shown_name(path, 60);
  const winlib::FormField file{shown.c_str(), {}, 0, winlib::FORM_STATIC, 0};
  const winlib::FormField folder{"Destination : ", winlib::EditBuffer(build_destination), 255,
                                 winlib::FORM_TEXT, 0};
  const winlib::FormField line{nullptr, {}, 0, winlib::FORM_SEPARATOR, 0};
  const winlib::FormField hint{"RETURN, TAB, SHIFT TAB, ESC ", {}, 0, winlib::FORM_STATIC, 0};
  const winlib::FormField* const fields[] = {&file, &folder, &line, &hint, nullptr};
  winlib::FormDescriptor form{15, 10, 40, 15, "BUILD", fields};
  return winlib::form_dialog(&form);
}

// Waits for a missing part on a diskette drive; false when Esc stops the build.
bool wait_for_part(const std::string& path) {
  while (!platform::path_exists(path)) {
    if (winlib::msg_box(INSERT_PART, winlib::shown_name(path_name(path), 40).c_str(),
                        platform::path_drive(path)) == platform::KC_ESC) {
      return false;
    }
  }
  return true;
}

// One build run: the parts of `base` into `output`.
class Builder {
 public:
  Builder(std::string base, std::string output, const PartHeader& header)
      : base_(std::move(base)), output_(std::move(output)), header_(header) {}

  int run(platform::File& first_part);

 private:
  std::string part_path(std::uint32_t number) const { return base_ + "." + part_extension(number); }
  bool append(platform::File& part, std::uint64_t offset, int& failure);
  bool join_parts(platform::File& first_part, int& failure);
  void delete_parts();

  std::string base_;
  std::string output_;
  PartHeader header_;
  platform::NewFile out_;
  std::uint64_t count_ = 0;
  std::uint32_t last_read_ = 0;
  winlib::CancelCheck cancel_;
};

// Appends one part from `offset` to its end, but never more than one byte beyond the header's size
// (which is enough to tell that the parts do not fit it); false when it failed (the message has been
// shown).
bool Builder::append(platform::File& part, std::uint64_t offset, int& failure) {
  std::uint64_t got = 0;
  bool stopped = false;
  std::uint64_t limit = count_ <= header_.size ? header_.size - count_ + 1 : 1;
  platform::Result result = out_.append_from(
      part, offset, limit, got, [this](std::uint64_t) { return !cancel_.requested(); }, stopped);
  count_ += got;
  if (result != platform::NO_ERROR) {
    out_.read_failed() ? report_name(READ_ERROR, part_path(last_read_)) : report_write_error(result, output_);
    failure = 1;
    return false;
  }
  if (stopped) {
    failure = 1;
    return false;
  }
  return true;
}

// Copies the parts until the count reaches the header's size or no next part comes; false after a
// failure that has been reported.
bool Builder::join_parts(platform::File& first_part, int& failure) {
  bool appended = append(first_part, PART_HEADER_BYTES, failure);
  (void)first_part.close();  // no part stays open while the user changes diskettes
  if (!appended) {
    return false;
  }
  for (std::uint32_t number = 1; count_ < header_.size; ++number) {
    if (cancel_.requested()) {
      failure = 1;
      return false;
    }
    std::string path = part_path(number);
    if (on_diskette(path) && !wait_for_part(path)) {
      return true;  // the size check reports what is missing
    }
    platform::File part = winlib::shared_open(path, winlib::OPEN_READ | winlib::OPEN_BINARY);
    if (!part.is_open()) {
      return true;
    }
    last_read_ = number;
    if (!append(part, 0, failure)) {
      return false;
    }
  }
  return true;
}

// Deletes the parts read, from the last one down to part 000, and the empty part that a split
// leaves after data ending exactly at a part border.
void Builder::delete_parts() {
  std::string next = part_path(last_read_ + 1);
  std::uint64_t size = 1;
  if (!on_diskette(next) && platform::file_size(next, size) == platform::NO_ERROR && size == 0) {
    (void)platform::delete_file(next);
  }
  for (std::uint32_t number = last_read_ + 1; number-- > 0;) {
    (void)platform::delete_file(part_path(number));
  }
}

int Builder::run(platform::File& first_part) {
  if (out_.create(output_) != platform::NO_ERROR) {
    report_name(FILE_OPEN_ERROR, output_);
    return 1;
  }
  platform::FileIdentity stamp;
  (void)platform::file_identity(first_part, stamp);
  winlib::Window* info = nullptr;
  (void)winlib::msg_open(&info, "%-50s\n\n", " ");
  winlib::win_printf(1, 1, RESTORING, plain_shown_name(output_, 48).c_str(),
                     static_cast<long long>(header_.size));
  int failure = 0;
  bool joined = join_parts(first_part, failure);
  winlib::msg_close(info);
  if (!joined) {
    return failure;
  }
  if (count_ != header_.size) {
    (void)winlib::msg_box(SIZE_ERROR, static_cast<long long>(count_), static_cast<long long>(header_.size),
                          winlib::shown_name(output_, 50).c_str());
    return 1;  // the temporary output goes with `out_`; the parts stay
  }
  out_.set_time(stamp.mtime_seconds, stamp.mtime_nanoseconds);
  platform::Result result = out_.commit(platform::Replace::refuse);
  if (result != platform::NO_ERROR) {
    result == platform::ERROR_FILE_EXISTS ? report_name(FILE_OPEN_ERROR, output_)
                                          : report_write_error(result, output_);
    return 1;
  }
  delete_parts();
  return 0;
}

// The output's full path: the destination folder and the header's name.
bool output_path(const PartHeader& header, std::string_view destination, std::string& output) {
  std::string folder;
  if (!typed_folder(destination, folder)) {  // the message has been shown
    return false;
  }
  output = join_folder(folder, header.name);
  if (platform::path_exists(output)) {
    report_name(FILE_OPEN_ERROR, output);
    return false;
  }
  return true;
}

}  // namespace

int build_file(std::string_view path) {
  if (ask_build(path) != platform::KC_ENTER) {
    return 1;
  }
  return build_parts(path, build_destination);
}

int build_parts(std::string_view path, std::string_view destination) {
  std::string full;
  if (platform::full_path(path, full) != platform::NO_ERROR) {
    report_name(FILE_OPEN_ERROR, path);
    return 1;
  }
  std::string_view name = path_name(full);
  std::string base = full.substr(0, full.size() - name.size()) + name_base(name);
  if (folds_case(full)) {
    base = upper_ascii(base);
  }
  std::string first_path = base + "." + part_extension(0);
  platform::File first = winlib::shared_open(first_path, winlib::OPEN_READ | winlib::OPEN_BINARY);
  if (!first.is_open()) {
    report_name(FILE_OPEN_ERROR, first_path);
    return 1;
  }
  PartHeaderBytes bytes{};
  std::size_t got = 0;
  PartHeader header;
  if (platform::read_at(first, 0, bytes.data(), bytes.size(), got) != platform::NO_ERROR ||
      decode_part_header(bytes.data(), got, header) != HeaderCheck::good) {
    report_name(SOURCE_ERROR, first_path);
    return 1;
  }
  std::string output;
  if (!output_path(header, destination, output)) {
    return 1;
  }
  Builder builder(base, output, header);
  return builder.run(first);
}

}  // namespace util
