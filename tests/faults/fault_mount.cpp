// Starting faultfs for a test, talking to it through its control file, and unmounting it.
#include "fault_mount.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

// Starts the faultfs program as a child process and waits on a pipe until it reports that it is
// serving the mount. From then on rules and counters travel as text through a control file inside
// the mount: one helper writes a line to it, and the counts are parsed from what it reads back. A
// start that fails leaves mounted_ false and a text in reason_, so a caller looks at mounted()
// before using the rest. Ending goes in a fixed order: the mount is detached first, then the child
// is signalled and reaped.
extern char** environ;

namespace faults {
namespace {

namespace fs = std::filesystem;

constexpr const char* kControl = "/.faultfs-control";

// A file that cannot be opened gives an empty string, so callers get no separate sign of a failed
// read.
std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

FaultMount::FaultMount(const std::string& backing, const std::string& mount_point, Exchange exchange)
    : backing_(backing), mount_point_(mount_point) {
  std::error_code ignored;
  fs::create_directories(backing_, ignored);
  fs::create_directories(mount_point_, ignored);
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    reason_ = std::string("no usable /dev/fuse (") + std::strerror(errno) + "): the fault tests need FUSE";
    return;
  }
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    reason_ = "no pipe";
    return;
  }
  // The write end goes to the child under a number of its own, without close-on-exec.
  std::string log = fs::path(mount_point_).parent_path().string() + "/faultfs.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The 3 must stay equal to the number in --ready-fd=3 below.
  posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // -f keeps faultfs from forking into the background, so daemon_ stays the pid of the serving
  // process and its check of --parent against getppid() holds.
  std::vector<std::string> arguments = {
      FAULTFS_PATH, "--ready-fd=3", "--parent=" + std::to_string(::getpid()), backing_, mount_point_, "-f",
      "-s"};
  if (exchange == Exchange::refused) {
    arguments.insert(arguments.begin() + 1, "--no-exchange");
  }
  // Filled only after the last insertion, because the pointers lead into the strings of
  // `arguments` and a later insertion could leave them dangling.
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  int spawned = ::posix_spawn(&daemon_, FAULTFS_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ready[1]);
  if (spawned != 0) {
    ::close(ready[0]);
    daemon_ = -1;
    // posix_spawn returns the error number itself, hence strerror(spawned) and not errno.
    reason_ = std::string("cannot start faultfs: ") + std::strerror(spawned);
    return;
  }
  // One byte once the kernel has started the file system; nothing when the daemon gave up.
  char byte = 0;
  ssize_t got = 0;
  // The parent has closed its write end by now, so a child that exits without writing ends the
  // read with 0 instead of blocking it.
  do {
    got = ::read(ready[0], &byte, 1);
  } while (got < 0 && errno == EINTR);
  ::close(ready[0]);
  if (got == 1) {
    mounted_ = true;
    return;
  }
  // Reaping comes before the log is read, so the child has written all it will; daemon_ then
  // returns to -1 so that unmount() cannot signal a reused pid.
  int status = 0;
  (void)::waitpid(daemon_, &status, 0);
  daemon_ = -1;
  reason_ = "cannot mount faultfs (mounting a FUSE file system is not permitted here?): " + file_text(log);
}

FaultMount::~FaultMount() {
  unmount();
}

void FaultMount::unmount() {
  if (mounted_) {
    // umount2 needs privileges an ordinary user may lack; fusermount3 is the helper for that case,
    // and -z is lazy like MNT_DETACH, so open files do not block it.
    if (::umount2(mount_point_.c_str(), MNT_DETACH) != 0) {
      std::string command = "fusermount3 -u -z '" + mount_point_ + "' 2>/dev/null";
      (void)!std::system(command.c_str());
    }
    mounted_ = false;
  }
  if (daemon_ > 0) {
    (void)::kill(daemon_, SIGTERM);
    int status = 0;
    while (::waitpid(daemon_, &status, 0) < 0 && errno == EINTR) {
    }
    daemon_ = -1;
  }
}

void FaultMount::command(const std::string& line) const {
  std::string path = mount_point_ + kControl;
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    throw std::runtime_error("faultfs control file: " + std::string(std::strerror(errno)));
  }
  std::string text = line + "\n";
  // The line goes out in a single write because faultfs parses each write by itself; a line it
  // does not understand comes back as EINVAL, so `done` is -1.
  ssize_t done = ::write(fd, text.data(), text.size());
  // Saved at once, since close may overwrite errno.
  int error = errno;
  ::close(fd);
  if (done != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("faultfs refused '" + line + "': " + std::strerror(error));
  }
}

void FaultMount::fail(const Fault& fault) const {
  // A fault of op "write", nth 3, error "EIO" with persist becomes "fail write 3 EIO persist".
  command("fail " + fault.op + " " + std::to_string(fault.nth) + " " + fault.error +
          (fault.persist ? " persist" : ""));
}

void FaultMount::count_only() const {
  command("reset");
}

std::map<std::string, unsigned long> FaultMount::counts() const {
  std::map<std::string, unsigned long> result;
  std::istringstream lines(file_text(mount_point_ + kControl));
  std::string name;
  unsigned long value = 0;
  while (lines >> name >> value) {
    result[name] = value;
  }
  return result;
}

int FaultMount::open_descriptors() const {
  int count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
    std::error_code unreadable;
    std::string target = fs::read_symlink(entry.path(), unreadable).string();
    // The added slash keeps a neighbour such as /tmp/f2 from matching the mount point /tmp/f.
    if (!unreadable && (target.starts_with(mount_point_ + "/") || target == mount_point_)) {
      ++count;
    }
  }
  return count;
}

}  // namespace faults
