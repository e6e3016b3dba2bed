// Directory reading over the host's drive table and directory search, and the boxes installed for it.
#include "filelist/directory_source.h"
#include "filelist/read_directory.h"
#include "platform/files/drives.h"
#include "platform/files/fs_info.h"

namespace filelist {
namespace {

// Connects directory reading to the host: a DirectorySource over the platform's drive and search
// calls, and short forms of the read and refresh functions. Each short form makes a source for
// that one call and passes it to the longer form, so no search state carries over between calls.
// Reads also use the installed box object, which is the silent one until another is set.
class HostDirectorySource final : public DirectorySource {
 public:
  void drive_facts(DriveFacts& out) override {
    out = DriveFacts{};
    const char drive = platform::current_drive_letter();
    if (drive == 0) {
      // With no current drive the caller gets the default facts set above.
      return;
    }
    out.known = true;
    out.label = platform::volume_label(drive);
    platform::FsInfo info;
    (void)platform::fs_info(drive, info);
    out.fs_type = info.fs_type;
    out.sectors_per_unit = info.sectors_per_unit;
    out.units_total = info.units_total;
    out.units_free = info.units_free;
    out.bytes_per_sector = info.bytes_per_sector;
    out.keeps_case = platform::drive_keeps_case(drive);
  }

  platform::Result first(std::string_view pattern, std::uint8_t attr, platform::FindBuffer& out) override {
    return search_.first(pattern, attr, out);
  }
  platform::Result next(platform::FindBuffer& out) override { return search_.next(out); }
  void close() override { search_.close(); }

 private:
  platform::DirSearch search_;
};

ReadDirectoryUi silent_ui;
ReadDirectoryUi* installed_ui = &silent_ui;

}  // namespace

// Only the pointer is kept, so the object must live until another is installed; null goes back to
// the silent one, which keeps `installed_ui` from ever being null.
void set_read_directory_ui(ReadDirectoryUi* ui) {
  installed_ui = ui != nullptr ? ui : &silent_ui;
}

int read_directory(ListEntry** head_ref, const char* mask, FileList& list) {
  HostDirectorySource source;
  return read_directory(head_ref, mask, list, *installed_ui, source);
}

void refresh_drive_facts(FileList& list) {
  HostDirectorySource source;
  refresh_drive_facts(list, source);
}

platform::Result refresh_entry(ListEntry& node, FileList& list) {
  HostDirectorySource source;
  return refresh_entry(node, list, source);
}

}  // namespace filelist
