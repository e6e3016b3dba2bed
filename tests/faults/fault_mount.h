// The fault-injecting file system of the tests, mounted for the life of one object: faultfs passes
// a mount point through to a backing folder and fails the call that the current rule names.
// Mounting needs /dev/fuse and the right to mount; without them `mounted()` is false and `reason()`
// says why, for the test's skip message.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

namespace faults {

// Which call fails and how. `op` is a kind of call ("read", "write", "fsync", "rename", "link",
// "unlink", "rmdir", "mkdir", "readdir", "open", "create", "flush", "chmod", "utimens", "setxattr" ...)
// or "any" for every I/O call of the file system counted together; `error` is "EIO", "ENOSPC",
// "EACCES", "EROFS" or "SHORT" (a read that returns half of what was asked).
struct Fault {
  std::string op;
  unsigned long nth = 0;
  std::string error;
  bool persist = false;  // the nth call and every later one fail
};

// Whether the file system offers the exchange of two names (renameat2 RENAME_EXCHANGE).
enum class Exchange { offered, refused };

class FaultMount {
 public:
  // Mounts the file system on `mount_point` over `backing` (both made when missing).
  FaultMount(const std::string& backing, const std::string& mount_point,
             Exchange exchange = Exchange::offered);
  ~FaultMount();  // unmounts and waits for the file system's process
  FaultMount(const FaultMount&) = delete;
  FaultMount& operator=(const FaultMount&) = delete;

  [[nodiscard]] bool mounted() const { return mounted_; }
  [[nodiscard]] const std::string& reason() const { return reason_; }
  [[nodiscard]] const std::string& mount_point() const { return mount_point_; }
  [[nodiscard]] const std::string& backing() const { return backing_; }

  // Sets the rule; the counts start again.
  void fail(const Fault& fault) const;
  // Counts only; the counts start again.
  void count_only() const;
  // The calls of each kind since the rule was set, and "hits": how many calls the rule failed.
  [[nodiscard]] std::map<std::string, unsigned long> counts() const;

  // Descriptors of this process that are open on a file under the mount point (a leak of the
  // program under test).
  [[nodiscard]] int open_descriptors() const;

 private:
  void command(const std::string& line) const;
  void unmount();

  std::string backing_;
  std::string mount_point_;
  pid_t daemon_ = -1;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace faults
