// faultfs: a FUSE file system for the fault tests. It passes every call through to a backing folder
// and fails the one call a rule names: the Nth call of one kind (read, write, fsync, rename, link,
// unlink, mkdir, readdir ...) or the Nth of all its I/O calls, with EIO, ENOSPC, EACCES or EROFS, or
// a read that returns half of what was asked.
//
//   faultfs [--ready-fd=N] [--parent=PID] [--no-exchange] BACKING MOUNTPOINT [fuse options]
//
// The rule is set by writing a line to the control file "/.faultfs-control" in the mount's root (it is
// never listed and its calls are not counted): "fail OP N ERROR [persist]" (counters start again; with
// persist the Nth call and every later one fail), or "reset" (count only). Reading the control file
// gives the counts since the last rule, one "OP N" line each, and "hits N".
//
// Caches are off (direct I/O, no attribute or entry cache, no readdirplus, no asynchronous reads), so
// that, run on one thread (-s), the same work makes the same calls in the same order every time. With
// --ready-fd the program writes one byte there once the kernel has started the file system; with
// --parent it ends when that process ends; --no-exchange refuses renameat2's exchange of two names,
// as file systems without it do.
#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <signal.h>
#include <stddef.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// The calls that can be counted and failed; `any` counts all of them together.
enum Op : int {
  op_open,
  op_create,
  op_read,
  op_write,
  op_flush,
  op_fsync,
  op_rename,
  op_link,
  op_unlink,
  op_rmdir,
  op_mkdir,
  op_symlink,
  op_mknod,
  op_opendir,
  op_readdir,
  op_chmod,
  op_chown,
  op_truncate,
  op_utimens,
  op_setxattr,
  op_removexattr,
  op_fallocate,
  op_any,
  op_count,
};

constexpr std::array<const char*, op_count> kOpNames = {
    "open",   "create",   "read",    "write",    "flush",       "fsync",     "rename",  "link",
    "unlink", "rmdir",    "mkdir",   "symlink",  "mknod",       "opendir",   "readdir", "chmod",
    "chown",  "truncate", "utimens", "setxattr", "removexattr", "fallocate", "any"};

constexpr int kShort = -1;  // the rule's "error" for a short read
constexpr const char* kControlName = ".faultfs-control";
constexpr const char* kControlPath = "/.faultfs-control";

struct Rule {
  int op = -1;  // none
  unsigned long nth = 0;
  int error = 0;  // an errno, or kShort
  bool persist = false;
};

struct State {
  std::string backing;
  int root = -1;  // the backing folder, opened
  bool no_exchange = false;
  Rule rule;
  std::array<unsigned long, op_count> counts{};
  unsigned long hits = 0;
  std::string last_report;
};

State state;

int ready_fd = -1;
long parent_pid = 0;

// Counts a call of kind `op`; the error the rule wants for it (0: none, kShort: a short read).
int fault(Op op) {
  unsigned long mine = ++state.counts[op];
  unsigned long all = ++state.counts[op_any];
  const Rule& rule = state.rule;
  if (rule.op < 0 || (rule.op != op && rule.op != op_any)) {
    return 0;
  }
  if (rule.error == kShort && op != op_read) {
    return 0;
  }
  unsigned long count = rule.op == op_any ? all : mine;
  if (count == rule.nth || (rule.persist && count > rule.nth)) {
    ++state.hits;
    return rule.error;
  }
  return 0;
}

// The path relative to the backing folder ("." for the root).
const char* rel(const char* path) {
  return path[1] == '\0' ? "." : path + 1;
}

std::string full(const char* path) {
  return state.backing + path;
}

bool is_control(const char* path) {
  return std::strcmp(path, kControlPath) == 0;
}

int error_named(const std::string& name) {
  static const std::pair<const char*, int> kErrors[] = {
      {"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"EROFS", EROFS}, {"SHORT", kShort}};
  for (const auto& [text, value] : kErrors) {
    if (name == text) {
      return value;
    }
  }
  return 0;
}

int op_named(const std::string& name) {
  for (int i = 0; i < op_count; ++i) {
    if (name == kOpNames[static_cast<std::size_t>(i)]) {
      return i;
    }
  }
  return -1;
}

// One line of the control file; false when it is not understood.
bool take_command(const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "reset") {
    state.rule = Rule{};
  } else if (verb == "fail") {
    std::string op;
    std::string error;
    std::string persist;
    Rule rule;
    words >> op >> rule.nth >> error >> persist;
    rule.op = op_named(op);
    rule.error = error_named(error);
    rule.persist = persist == "persist";
    if (rule.op < 0 || rule.nth == 0 || rule.error == 0) {
      return false;
    }
    state.rule = rule;
  } else {
    return false;
  }
  state.counts.fill(0);
  state.hits = 0;
  return true;
}

std::string report() {
  std::string text;
  for (int i = 0; i < op_count; ++i) {
    text += std::string(kOpNames[static_cast<std::size_t>(i)]) + " " +
            std::to_string(state.counts[static_cast<std::size_t>(i)]) + "\n";
  }
  return text + "hits " + std::to_string(state.hits) + "\n";
}

int fail_errno() {
  return -errno;
}

void* ff_init(struct fuse_conn_info* conn, struct fuse_config* config) {
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  config->direct_io = 1;
  config->kernel_cache = 0;
  config->hard_remove = 1;  // an open file that is removed goes at once (no .fuse_hidden files)
  config->use_ino = 1;
  conn->want &= ~(FUSE_CAP_READDIRPLUS | FUSE_CAP_READDIRPLUS_AUTO | FUSE_CAP_ASYNC_READ |
                  FUSE_CAP_ASYNC_DIO | FUSE_CAP_WRITEBACK_CACHE);
  if (ready_fd >= 0) {
    char byte = 'r';
    (void)!::write(ready_fd, &byte, 1);
    ::close(ready_fd);
    ready_fd = -1;
  }
  return nullptr;
}

int ff_getattr(const char* path, struct stat* out, struct fuse_file_info* fi) {
  if (is_control(path)) {
    std::memset(out, 0, sizeof *out);
    out->st_mode = S_IFREG | 0666;
    out->st_nlink = 1;
    out->st_ino = 1;
    return 0;
  }
  int done = fi != nullptr ? ::fstat(static_cast<int>(fi->fh), out)
                           : ::fstatat(state.root, rel(path), out, AT_SYMLINK_NOFOLLOW);
  return done == 0 ? 0 : fail_errno();
}

int ff_access(const char* path, int mask) {
  if (is_control(path)) {
    return 0;
  }
  return ::faccessat(state.root, rel(path), mask, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : fail_errno();
}

int ff_readlink(const char* path, char* buffer, size_t size) {
  ssize_t length = ::readlinkat(state.root, rel(path), buffer, size - 1);
  if (length < 0) {
    return fail_errno();
  }
  buffer[length] = '\0';
  return 0;
}

int ff_opendir(const char* path, struct fuse_file_info* fi) {
  if (int error = fault(op_opendir)) {
    return -error;
  }
  int fd = ::openat(state.root, rel(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return fail_errno();
  }
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    int error = errno;
    ::close(fd);
    return -error;
  }
  fi->fh = reinterpret_cast<std::uint64_t>(dir);
  return 0;
}

int ff_readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* fi,
               enum fuse_readdir_flags /*flags*/) {
  if (int error = fault(op_readdir)) {
    return -error;
  }
  DIR* dir = reinterpret_cast<DIR*>(fi->fh);
  if (offset != ::telldir(dir)) {
    ::seekdir(dir, offset);
  }
  bool root = std::strcmp(path, "/") == 0;
  for (;;) {
    errno = 0;
    struct dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      return errno != 0 ? -errno : 0;
    }
    if (root && std::strcmp(entry->d_name, kControlName) == 0) {
      continue;
    }
    struct stat info {};
    info.st_ino = entry->d_ino;
    info.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
    if (fill(buffer, entry->d_name, &info, ::telldir(dir), static_cast<fuse_fill_dir_flags>(0)) != 0) {
      return 0;
    }
  }
}

int ff_releasedir(const char* /*path*/, struct fuse_file_info* fi) {
  ::closedir(reinterpret_cast<DIR*>(fi->fh));
  return 0;
}

int ff_mknod(const char* path, mode_t mode, dev_t device) {
  if (int error = fault(op_mknod)) {
    return -error;
  }
  return ::mknodat(state.root, rel(path), mode, device) == 0 ? 0 : fail_errno();
}

int ff_mkdir(const char* path, mode_t mode) {
  if (int error = fault(op_mkdir)) {
    return -error;
  }
  return ::mkdirat(state.root, rel(path), mode) == 0 ? 0 : fail_errno();
}

int ff_unlink(const char* path) {
  if (int error = fault(op_unlink)) {
    return -error;
  }
  return ::unlinkat(state.root, rel(path), 0) == 0 ? 0 : fail_errno();
}

int ff_rmdir(const char* path) {
  if (int error = fault(op_rmdir)) {
    return -error;
  }
  return ::unlinkat(state.root, rel(path), AT_REMOVEDIR) == 0 ? 0 : fail_errno();
}

int ff_symlink(const char* text, const char* path) {
  if (int error = fault(op_symlink)) {
    return -error;
  }
  return ::symlinkat(text, state.root, rel(path)) == 0 ? 0 : fail_errno();
}

int ff_rename(const char* from, const char* to, unsigned int flags) {
  if (is_control(from) || is_control(to)) {
    return -EPERM;
  }
  if (state.no_exchange && (flags & RENAME_EXCHANGE) != 0) {
    return -EINVAL;  // as a file system without the exchange would answer (not counted)
  }
  if (int error = fault(op_rename)) {
    return -error;
  }
  return ::renameat2(state.root, rel(from), state.root, rel(to), flags) == 0 ? 0 : fail_errno();
}

int ff_link(const char* from, const char* to) {
  if (int error = fault(op_link)) {
    return -error;
  }
  return ::linkat(state.root, rel(from), state.root, rel(to), 0) == 0 ? 0 : fail_errno();
}

// The attribute calls work by path: a handle the kernel passes along may be a folder's.
int ff_chmod(const char* path, mode_t mode, struct fuse_file_info* /*fi*/) {
  if (int error = fault(op_chmod)) {
    return -error;
  }
  return ::fchmodat(state.root, rel(path), mode, 0) == 0 ? 0 : fail_errno();
}

int ff_chown(const char* path, uid_t user, gid_t group, struct fuse_file_info* /*fi*/) {
  if (int error = fault(op_chown)) {
    return -error;
  }
  return ::fchownat(state.root, rel(path), user, group, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : fail_errno();
}

int ff_truncate(const char* path, off_t size, struct fuse_file_info* /*fi*/) {
  if (is_control(path)) {
    return 0;
  }
  if (int error = fault(op_truncate)) {
    return -error;
  }
  return ::truncate(full(path).c_str(), size) == 0 ? 0 : fail_errno();
}

int ff_utimens(const char* path, const struct timespec times[2], struct fuse_file_info* /*fi*/) {
  if (int error = fault(op_utimens)) {
    return -error;
  }
  return ::utimensat(state.root, rel(path), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : fail_errno();
}

int ff_open(const char* path, struct fuse_file_info* fi) {
  if (is_control(path)) {
    fi->direct_io = 1;
    fi->fh = 0;
    state.last_report = report();
    return 0;
  }
  if (int error = fault(op_open)) {
    return -error;
  }
  int fd = ::openat(state.root, rel(path), fi->flags);
  if (fd < 0) {
    return fail_errno();
  }
  fi->fh = static_cast<std::uint64_t>(fd);
  return 0;
}

int ff_create(const char* path, mode_t mode, struct fuse_file_info* fi) {
  if (is_control(path)) {
    return -EPERM;
  }
  if (int error = fault(op_create)) {
    return -error;
  }
  int fd = ::openat(state.root, rel(path), fi->flags, mode);
  if (fd < 0) {
    return fail_errno();
  }
  fi->fh = static_cast<std::uint64_t>(fd);
  return 0;
}

int ff_read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* fi) {
  if (is_control(path)) {
    const std::string& text = state.last_report;
    if (static_cast<std::size_t>(offset) >= text.size()) {
      return 0;
    }
    std::size_t length = std::min(size, text.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, text.data() + offset, length);
    return static_cast<int>(length);
  }
  int error = fault(op_read);
  if (error > 0) {
    return -error;
  }
  if (error == kShort && size > 1) {
    size /= 2;
  }
  ssize_t done = ::pread(static_cast<int>(fi->fh), buffer, size, offset);
  return done >= 0 ? static_cast<int>(done) : fail_errno();
}

int ff_write(const char* path, const char* buffer, size_t size, off_t offset, struct fuse_file_info* fi) {
  if (is_control(path)) {
    std::string text(buffer, size);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && !take_command(line)) {
        return -EINVAL;
      }
    }
    (void)offset;
    return static_cast<int>(size);
  }
  if (int error = fault(op_write)) {
    return -error;
  }
  ssize_t done = ::pwrite(static_cast<int>(fi->fh), buffer, size, offset);
  return done >= 0 ? static_cast<int>(done) : fail_errno();
}

int ff_statfs(const char* /*path*/, struct statvfs* out) {
  return ::fstatvfs(state.root, out) == 0 ? 0 : fail_errno();
}

int ff_flush(const char* path, struct fuse_file_info* fi) {
  if (is_control(path)) {
    return 0;
  }
  if (int error = fault(op_flush)) {
    return -error;
  }
  // A close of a duplicate reports what a close of the file would (the file stays open).
  int copy = ::dup(static_cast<int>(fi->fh));
  return copy < 0 || ::close(copy) == 0 ? 0 : fail_errno();
}

int ff_release(const char* path, struct fuse_file_info* fi) {
  if (!is_control(path)) {
    ::close(static_cast<int>(fi->fh));
  }
  return 0;
}

int ff_fsync(const char* path, int data_only, struct fuse_file_info* fi) {
  if (is_control(path)) {
    return 0;
  }
  if (int error = fault(op_fsync)) {
    return -error;
  }
  int fd = static_cast<int>(fi->fh);
  return (data_only != 0 ? ::fdatasync(fd) : ::fsync(fd)) == 0 ? 0 : fail_errno();
}

int ff_fallocate(const char* path, int mode, off_t offset, off_t length, struct fuse_file_info* fi) {
  if (is_control(path)) {
    return -EOPNOTSUPP;
  }
  if (int error = fault(op_fallocate)) {
    return -error;
  }
  return ::fallocate(static_cast<int>(fi->fh), mode, offset, length) == 0 ? 0 : fail_errno();
}

int ff_setxattr(const char* path, const char* name, const char* value, size_t size, int flags) {
  if (int error = fault(op_setxattr)) {
    return -error;
  }
  return ::lsetxattr(full(path).c_str(), name, value, size, flags) == 0 ? 0 : fail_errno();
}

int ff_getxattr(const char* path, const char* name, char* value, size_t size) {
  if (is_control(path)) {
    return -ENODATA;
  }
  ssize_t length = ::lgetxattr(full(path).c_str(), name, value, size);
  return length >= 0 ? static_cast<int>(length) : fail_errno();
}

int ff_listxattr(const char* path, char* list, size_t size) {
  if (is_control(path)) {
    return 0;
  }
  ssize_t length = ::llistxattr(full(path).c_str(), list, size);
  return length >= 0 ? static_cast<int>(length) : fail_errno();
}

int ff_removexattr(const char* path, const char* name) {
  if (int error = fault(op_removexattr)) {
    return -error;
  }
  return ::lremovexattr(full(path).c_str(), name) == 0 ? 0 : fail_errno();
}

struct Options {
  int ready_fd = -1;
  long parent = 0;
  int no_exchange = 0;
};

const struct fuse_opt kOptions[] = {
    {"--ready-fd=%d", offsetof(Options, ready_fd), 0},
    {"--parent=%ld", offsetof(Options, parent), 0},
    {"--no-exchange", offsetof(Options, no_exchange), 1},
    FUSE_OPT_END,
};

// The two plain arguments: the backing folder (kept here) and the mount point (left for FUSE).
int take_argument(void* /*data*/, const char* argument, int key, struct fuse_args* /*args*/) {
  if (key == FUSE_OPT_KEY_NONOPT && state.backing.empty()) {
    char* real = ::realpath(argument, nullptr);
    if (real == nullptr) {
      std::fprintf(stderr, "faultfs: no backing folder %s: %s\n", argument, std::strerror(errno));
      std::exit(2);
    }
    state.backing = real;
    std::free(real);
    return 0;
  }
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  struct fuse_args args = FUSE_ARGS_INIT(argc, argv);
  Options options;
  if (fuse_opt_parse(&args, &options, kOptions, take_argument) != 0 || state.backing.empty()) {
    std::fprintf(stderr, "usage: faultfs [--ready-fd=N] [--parent=PID] [--no-exchange] BACKING MOUNTPOINT\n");
    return 2;
  }
  ready_fd = options.ready_fd;
  parent_pid = options.parent;
  state.no_exchange = options.no_exchange != 0;
  if (parent_pid != 0) {
    // Ends with the test that started it, so a crashed test leaves no file system behind.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent_pid) {
      return 1;
    }
  }
  state.root = ::open(state.backing.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (state.root < 0) {
    std::perror("faultfs: backing folder");
    return 2;
  }
  struct fuse_operations operations {};
  operations.init = ff_init;
  operations.getattr = ff_getattr;
  operations.access = ff_access;
  operations.readlink = ff_readlink;
  operations.opendir = ff_opendir;
  operations.readdir = ff_readdir;
  operations.releasedir = ff_releasedir;
  operations.mknod = ff_mknod;
  operations.mkdir = ff_mkdir;
  operations.unlink = ff_unlink;
  operations.rmdir = ff_rmdir;
  operations.symlink = ff_symlink;
  operations.rename = ff_rename;
  operations.link = ff_link;
  operations.chmod = ff_chmod;
  operations.chown = ff_chown;
  operations.truncate = ff_truncate;
  operations.utimens = ff_utimens;
  operations.open = ff_open;
  operations.create = ff_create;
  operations.read = ff_read;
  operations.write = ff_write;
  operations.statfs = ff_statfs;
  operations.flush = ff_flush;
  operations.release = ff_release;
  operations.fsync = ff_fsync;
  operations.fallocate = ff_fallocate;
  operations.setxattr = ff_setxattr;
  operations.getxattr = ff_getxattr;
  operations.listxattr = ff_listxattr;
  operations.removexattr = ff_removexattr;
  int result = fuse_main(args.argc, args.argv, &operations, nullptr);
  fuse_opt_free_args(&args);
  return result;
}
