// Directory search over a host folder: the matching names are read whole, then described (one fstatat
// per entry on the open folder, the extended attribute read only while the file system keeps them;
// spread over the cores for a large folder) and handed out one at a time, filtered by attribute.
#include "platform/files/dir_search.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "platform/files/drives.h"
#include "platform/files/file_time.h"
#include "platform/files/fs_info.h"
#include "platform/files/host_attributes.h"
#include "platform/files/os2_path.h"
#include "platform/files/search_pattern.h"
#include "platform/system/host_error.h"

namespace platform {

struct DirSearch::State {
  DIR* folder = nullptr;
  std::string host_path;  // host folder with a trailing "/", then the entry's name
  std::size_t folder_length = 0;
  std::string parent_host;  // host folder of ".."
  std::optional<SearchPattern> pattern;
  std::uint8_t wanted = 0;  // the special attributes asked for
  int dots_left = 0;        // "." and ".." still to report
  bool xattrs = true;
  // The folder's matching entries, read whole and described at once (see describe_all).
  std::vector<std::string> names;
  std::vector<FindBuffer> described;
  std::vector<char> described_ok;
  std::size_t next_index = 0;
  bool names_read = false;

  ~State() {
    if (folder != nullptr) {
      ::closedir(folder);
    }
  }

  // True when an entry with these attributes is reported for the asked attributes.
  [[nodiscard]] bool wanted_entry(std::uint8_t attr) const {
    constexpr std::uint8_t kSpecial = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;
    return (attr & kSpecial & ~wanted) == 0;
  }

  Result next_dot(FindBuffer& out);
  Result literal_entry(std::string_view name, FindBuffer& out);
  Result next_entry(FindBuffer& out);
  void read_names();
  void describe_all();
  void describe_range(std::size_t from, std::size_t to, bool& xattrs_left);
};

namespace {

void describe_folder(const std::string& host, std::string_view name, FindBuffer& out) {
  struct stat info {};
  (void)::stat(host.c_str(), &info);
  out.attr = attributes_from_mode(S_IFDIR | (info.st_mode & 07777), false, name, -1);
  out.size = 0;
  FileTime stamp = pack_file_time(info.st_mtim.tv_sec);
  out.write_date = stamp.date;
  out.write_time = stamp.time;
  out.name = name;
}

// Splits the search path into its host folder (with a trailing "/") and the pattern; tells whether
// the folder is a drive's root and whether names keep case there.
Result locate(std::string_view pattern, std::string& host_folder, std::string& parent_host,
              std::string_view& name, bool& root, bool& keep_case) {
  std::string_view folder;
  split_last_component(pattern, folder, name);
  if (name.find('\0') != std::string_view::npos) {
    return ERROR_INVALID_NAME;
  }
  std::string full;
  Result result = full_path(folder.empty() ? std::string_view(".") : folder, full);
  if (result == NO_ERROR && text_chars(full) + 1 + text_chars(name) > MAX_PATH_CHARS) {
    result = ERROR_FILENAME_EXCED_RANGE;
  }
  if (result == NO_ERROR) {
    result = host_path(full, host_folder);
  }
  if (result == NO_ERROR) {
    root = full.size() == 3;
    keep_case = drive_keeps_case(full[0]);
    if (!root) {
      (void)host_path(full + "\\..", parent_host);
    }
    if (host_folder.back() != '/') {
      host_folder += '/';
    }
  }
  return result == ERROR_INVALID_NAME ? ERROR_PATH_NOT_FOUND : result;
}

Result open_failure(int error) {
  if (error == ENOENT || error == ENOTDIR || error == ELOOP) {
    return ERROR_PATH_NOT_FOUND;
  }
  return result_of_errno(error);
}

}  // namespace

Result DirSearch::State::next_dot(FindBuffer& out) {
  while (dots_left > 0) {
    std::string_view name = dots_left == 2 ? "." : "..";
    --dots_left;
    if (pattern->matches(name)) {
      describe_folder(name == "." ? host_path.substr(0, folder_length) : parent_host, name, out);
      return NO_ERROR;
    }
  }
  return ERROR_NO_MORE_FILES;
}

// Reads the names of every entry that the pattern takes (a name holding "\\" cannot be written as an
// OS/2 path, so it is never offered).
void DirSearch::State::read_names() {
  while (const struct dirent* entry = ::readdir(folder)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
      continue;
    }
    std::string_view view(name);
    if (view.find('\\') == std::string_view::npos && pattern->matches(view)) {
      names.emplace_back(view);
    }
  }
}

void DirSearch::State::describe_range(std::size_t from, std::size_t to, bool& xattrs_left) {
  int fd = ::dirfd(folder);
  std::string path = host_path.substr(0, folder_length);
  for (std::size_t i = from; i < to; ++i) {
    path.resize(folder_length);
    path += names[i];
    described_ok[i] =
        describe_entry_at(fd, names[i].c_str(), path.c_str(), xattrs_left, described[i]) == NO_ERROR;
  }
}

// Describes every entry read. A large folder spreads the work (a stat and an extended attribute read
// per entry, all waiting on the kernel) over the machine's cores in blocks taken in turn.
void DirSearch::State::describe_all() {
  read_names();
  described.resize(names.size());
  described_ok.assign(names.size(), 0);
  constexpr std::size_t kParallelFrom = 2048;  // entries below which threads cost more than they give
  constexpr std::size_t kBlock = 512;
  unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  if (names.size() < kParallelFrom || cores == 1) {
    describe_range(0, names.size(), xattrs);
    return;
  }
  std::atomic<std::size_t> next_block{0};
  std::atomic<bool> xattrs_seen{xattrs};
  auto work = [&] {
    bool local = xattrs_seen.load();
    for (;;) {
      std::size_t from = next_block.fetch_add(kBlock);
      if (from >= names.size()) {
        break;
      }
      describe_range(from, std::min(names.size(), from + kBlock), local);
    }
    if (!local) {
      xattrs_seen.store(false);
    }
  };
  std::vector<std::thread> helpers;
  for (unsigned i = 1; i < cores; ++i) {
    helpers.emplace_back(work);
  }
  work();
  for (std::thread& helper : helpers) {
    helper.join();
  }
  xattrs = xattrs_seen.load();
}

Result DirSearch::State::next_entry(FindBuffer& out) {
  if (next_dot(out) == NO_ERROR) {
    return NO_ERROR;
  }
  if (folder == nullptr) {
    return ERROR_NO_MORE_FILES;
  }
  if (!names_read) {
    names_read = true;
    describe_all();
  }
  while (next_index < described.size()) {
    std::size_t i = next_index++;
    if (described_ok[i] == 0 || !wanted_entry(described[i].attr)) {
      continue;
    }
    out = std::move(described[i]);
    out.name = std::move(names[i]);
    return NO_ERROR;
  }
  return ERROR_NO_MORE_FILES;
}

// A pattern without wildcards on a case-keeping drive names one entry: look it up directly instead of
// reading the whole folder.
Result DirSearch::State::literal_entry(std::string_view name, FindBuffer& out) {
  host_path.resize(folder_length);
  host_path += name;
  std::string entry_name(name);
  Result result = describe_entry_at(::dirfd(folder), entry_name.c_str(), host_path.c_str(), xattrs, out);
  ::closedir(folder);
  folder = nullptr;
  if (result != NO_ERROR || !wanted_entry(out.attr)) {
    return ERROR_NO_MORE_FILES;
  }
  out.name = entry_name;
  return NO_ERROR;
}

DirSearch::DirSearch() = default;
DirSearch::~DirSearch() = default;
DirSearch::DirSearch(DirSearch&&) noexcept = default;
DirSearch& DirSearch::operator=(DirSearch&&) noexcept = default;

void DirSearch::close() {
  state_.reset();
}

Result DirSearch::first(std::string_view pattern, std::uint8_t attr, FindBuffer& out) {
  close();
  auto state = std::make_unique<State>();
  std::string_view name;
  bool root = false;
  bool keep_case = true;
  Result result = locate(pattern, state->host_path, state->parent_host, name, root, keep_case);
  if (result != NO_ERROR) {
    return result;
  }
  if (name.empty()) {
    return ERROR_NO_MORE_FILES;
  }
  state->folder_length = state->host_path.size();
  state->pattern.emplace(name, keep_case ? SearchPattern::Case::keep : SearchPattern::Case::fold);
  state->wanted = attr;
  state->dots_left = (!root && (attr & FILE_DIRECTORY) != 0) ? 2 : 0;
  int fd = ::open(state->host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return open_failure(errno);
  }
  state->folder = ::fdopendir(fd);
  if (state->folder == nullptr) {
    ::close(fd);
    return result_of_errno(errno);
  }
  if (keep_case && !state->pattern->has_wildcards() && name != "." && name != "..") {
    result = state->literal_entry(name, out);
  } else {
    result = state->next_entry(out);
  }
  if (result == NO_ERROR) {
    state_ = std::move(state);
  }
  return result;
}

Result DirSearch::next(FindBuffer& out) {
  if (!state_) {
    return ERROR_NO_MORE_FILES;
  }
  Result result = state_->next_entry(out);
  if (result != NO_ERROR) {
    close();
  }
  return result;
}

}  // namespace platform
