// Split: the " Define File Split " dialog and the parts, each written through a temporary file and
// put in place only when complete, carrying the source's time stamp so that Build restores it.
#include <string>

#include "platform/files/drives.h"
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
#include "winlib/window.h"

namespace util {
namespace {

constexpr const char* SIZE_REFUSED = " The part size must be larger than %d Bytes ! ";
constexpr const char* TOO_LARGE = " %s is too large to split (4 GB or more) ! ";
constexpr const char* NAME_TOO_LONG = " The name %s is too long for the part header ! ";
constexpr const char* IDENTICAL = "Source and Destination are identical !\n%s";
constexpr const char* INSERT_DISK = "Enter disk in drive %c !";

// The dialog's texts, kept from one split to the next.
std::string size_text = "360000";
std::string destination_text = ".\\";
// Edited in place by the form's yes/no field; split_file takes a nonzero value as yes.
std::uint16_t fit_to_disk = 0;

// The fields work directly on size_text, destination_text and fit_to_disk, so the return value is
// only the key that closed the dialog, and split_file picks up the answers from those variables.
platform::KeyCode ask_split(std::string_view path) {
  // The field holds only the c_str() pointer, so this string must stay alive until form_dialog
  // returns.
  std::string shown = plain_shown_name(path, 60);
  const winlib::FormField file{shown.c_str(), {}, 0, winlib::FORM_STATIC, 0};
  const winlib::FormField size{"Size        : ", winlib::EditBuffer(size_text), 20, winlib::FORM_NUMBER, 0};
  const winlib::FormField folder{"Destination : ", winlib::EditBuffer(destination_text), 255,
                                 winlib::FORM_TEXT, 0};
  const winlib::FormField fit{"Fit to Disk ? : ", &fit_to_disk, 0, winlib::FORM_YES_NO, 0};
  const winlib::FormField line{nullptr, {}, 0, winlib::FORM_SEPARATOR, 0};
  const winlib::FormField hint{"RETURN, TAB, SHIFT TAB, ESC ", {}, 0, winlib::FORM_STATIC, 0};
  const winlib::FormField* const fields[] = {&file, &size, &folder, &fit, &line, &hint, nullptr};
  winlib::FormDescriptor form{15, 10, 40, 15, " Define File Split ", fields};
  return winlib::form_dialog(&form);
}

// One split run over an open source.
class Splitter {
 public:
  // The source and its identity are held by reference, so both must outlive the run; split_parts
  // keeps them as locals until run returns.
  Splitter(platform::File& source, const platform::FileIdentity& identity, std::string source_path,
           std::string folder, std::string base, std::uint64_t part_size, bool fit)
      : source_(source),
        source_path_(std::move(source_path)),
        identity_(identity),
        folder_(std::move(folder)),
        base_(std::move(base)),
        part_size_(part_size),
        fit_(fit) {}

  int run(const PartHeaderBytes& header);

 private:
  std::string part_path(std::uint32_t number) const;
  bool prepare_diskette(const std::string& path, bool first);
  int write_part(std::uint32_t number, const std::string& path, const PartHeaderBytes& header, bool& full);
  void show_part(const std::string& path, bool force);

  platform::File& source_;
  std::string source_path_;
  const platform::FileIdentity& identity_;
  std::string folder_;
  std::string base_;
  // Bytes per part, counting the header in part 0. prepare_diskette overwrites it, so without fit_
  // a size lowered for one disk also caps the parts after it.
  std::uint64_t part_size_;
  bool fit_;
  // Where the next part's data starts in the source; it counts data bytes only, not the header.
  std::uint64_t offset_ = 0;
  winlib::Window* info_ = nullptr;
  ProgressPace pace_;
  winlib::CancelCheck cancel_;
  bool cancelled_ = false;
};

// Where the folder folds case, the part name is put in upper case but the folder text stays as
// typed: base "report" and number 10 give "REPORT.00A" there and "report.00A" elsewhere.
std::string Splitter::part_path(std::uint32_t number) const {
  std::string name = base_ + "." + part_extension(number);
  return join_folder(folder_, folds_case(folder_) ? upper_ascii(name) : name);
}

// The disk question of a diskette drive and the part size it leaves; false when Esc cancels.
bool Splitter::prepare_diskette(const std::string& path, bool first) {
  char drive = platform::path_drive(path);
  for (;;) {
    if (winlib::msg_box(INSERT_DISK, drive) == platform::KC_ESC) {
      return false;
    }
    std::uint64_t free = drive_free_bytes(path);
    // With 360000 asked for and 200000 free, the part gets 200000 in either mode; with 1000000
    // free it gets 360000, or all 1000000 when fit_ is set.
    std::uint64_t size = fit_ || free < part_size_ ? free : part_size_;
    // The first disk must hold the header and at least one data byte, so 291 free bytes are
    // refused and 292 are enough. This also keeps the header subtraction in write_part from
    // wrapping below zero.
    if (size > (first ? PART_HEADER_BYTES : 0)) {
      part_size_ = size;
      return true;
    }
    (void)winlib::msg_box(DISK_FULL, drive);
  }
}

void Splitter::show_part(const std::string& path, bool force) {
  if (info_ == nullptr || (!force && !pace_.due())) {
    return;
  }
  // The caller's window is selected again afterwards, so that later output does not land in the
  // info window.
  winlib::Window* caller = winlib::current_window;
  winlib::win_select(info_);
  winlib::win_printf(1, 1, ">> %-13s", plain_shown_name(path_name(path), 26).c_str());
  winlib::win_select(caller);
}

// Writes one part; `full` tells whether it took all the data it had room for.
int Splitter::write_part(std::uint32_t number, const std::string& path, const PartHeaderBytes& header,
                         bool& full) {
  platform::FileIdentity existing;
  // Files are compared by identity and not by name, so the source is recognised under another
  // spelling of its path too. This must come before the part is created and committed, since the
  // commit may replace an existing file.
  if (platform::path_identity(path, existing) == platform::NO_ERROR && same_identity(existing, identity_)) {
    report_name(IDENTICAL, path);
    return 1;
  }
  platform::NewFile part;
  if (part.create(path) != platform::NO_ERROR) {
    report_name(FILE_OPEN_ERROR, path);
    return 1;
  }
  show_part(path, number == 0);
  std::uint64_t room = part_size_;
  if (number == 0) {
    platform::Result result = part.write(header.data(), header.size());
    if (result != platform::NO_ERROR) {
      report_write_error(result, path);
      return 1;
    }
    // The header counts towards the part size: 360000 leaves 359709 data bytes in part 0. The size
    // is above 291 here because split_parts and prepare_diskette refuse less.
    room -= PART_HEADER_BYTES;
  }
  std::uint64_t got = 0;
  bool stopped = false;
  // The callback answers false once a cancel is requested; that comes back through `stopped`,
  // apart from the result, so a cancel shows no error message.
  platform::Result result = part.append_from(
      source_, offset_, room, got, [this](std::uint64_t) { return !cancel_.requested(); }, stopped);
  if (result != platform::NO_ERROR) {
    // One result covers both sides of the copy, so read_failed() decides whether the source or the
    // part is named in the message.
    part.read_failed() ? report_name(READ_ERROR, source_path_) : report_write_error(result, path);
    return 1;
  }
  if (stopped) {
    cancelled_ = true;
    return 1;  // a cut part is never put in place
  }
  offset_ += got;
  // A short part means the source is used up and ends the loop in run. A source that ends exactly
  // at a part's edge still gives true, so one more part without data follows: 719709 bytes at
  // 360000 fill 000 and 001, then 002 is written empty.
  full = got == room;
  // The time is set before the commit, so the part already carries it when it appears under its
  // final name.
  part.set_time(identity_.mtime_seconds, identity_.mtime_nanoseconds);
  result = part.commit(platform::Replace::allow);
  if (result != platform::NO_ERROR) {
    report_write_error(result, path);
    return 1;
  }
  return 0;
}

// Writes parts 000, 001 and so on until one comes out short, and returns 0 then. An error, Esc at
// the disk question or a cancel gives 1; parts already committed are left in place.
int Splitter::run(const PartHeaderBytes& header) {
  (void)winlib::msg_open(&info_, "%-30s", " ");
  int result = 0;
  bool full = true;
  for (std::uint32_t number = 0; full && !cancelled_; ++number) {
    std::string path = part_path(number);
    if (on_diskette(path) && !prepare_diskette(path, number == 0)) {
      result = 1;
      break;
    }
    result = write_part(number, path, header, full);
    if (result != 0) {
      break;
    }
    // A cancel between two parts counts only while another part is due. After the last one `full`
    // is false, so a late key press does not turn a finished split into a failure.
    if (full && cancel_.requested()) {
      cancelled_ = true;
      result = 1;
    }
  }
  // The breaks above leave only the loop, so the info window is closed on failure as well.
  winlib::msg_close(info_);
  return result;
}

}  // namespace

int split_file(std::string_view path) {
  if (ask_split(path) != platform::KC_ENTER) {
    return 1;
  }
  SplitRequest request;
  request.destination = destination_text;
  request.part_size = parse_part_size(size_text);
  request.fit_to_disk = fit_to_disk != 0;
  return split_parts(path, request);
}

int split_parts(std::string_view path, const SplitRequest& request) {
  std::uint64_t part_size = request.part_size;
  // A part no larger than the header would leave part 0 without room for data.
  if (part_size <= PART_HEADER_BYTES) {
    (void)winlib::msg_box(SIZE_REFUSED, static_cast<int>(PART_HEADER_BYTES));
    return 1;
  }
  std::string full;
  std::string folder;
  if (platform::full_path(path, full) != platform::NO_ERROR) {
    report_name(FILE_OPEN_ERROR, path);
    return 1;
  }
  if (!typed_folder(request.destination, folder)) {  // the message has been shown
    return 1;
  }
  platform::File source = winlib::shared_open(full, winlib::OPEN_READ | winlib::OPEN_BINARY);
  platform::FileIdentity identity;
  if (!source.is_open() || platform::file_identity(source, identity) != platform::NO_ERROR) {
    report_name(FILE_OPEN_ERROR, full);
    return 1;
  }
  std::string name(path_name(full));
  // Checked before the size is narrowed to 32 bits for the header below, which would otherwise
  // record a wrong length.
  if (identity.size > SPLIT_SIZE_LIMIT) {
    report_name(TOO_LARGE, name);
    return 1;
  }
  // At most 254 bytes pass, leaving one for the closing zero; encode_part_header would silently
  // cut a longer name.
  if (name.size() >= HEADER_NAME_BYTES) {
    report_name(NAME_TOO_LONG, name);
    return 1;
  }
  PartHeaderBytes header = encode_part_header(name, static_cast<std::uint32_t>(identity.size));
  Splitter splitter(source, identity, full, folder, name_base(name), part_size, request.fit_to_disk);
  return splitter.run(header);
}

}  // namespace util
