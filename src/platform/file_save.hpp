// Saving a file so that a failure never loses the old one: the new text goes
// into a temporary file of its own beside it, flushed to the disk, then
// renamed over it. Every system call goes through one seam, so that tests can
// fail any one step.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plindle {

// The system calls a read or a save makes, one at a time. Each returns what
// the system call returns and sets errno as it does.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual int open_for_reading(const char* path);  // open, never waiting on a pipe
  virtual int status(int fd, struct ::stat* st);   // fstat
  virtual long read(int fd, char* data, std::size_t size);
  virtual int create(char* name_template);                       // mkostemp
  virtual int set_mode(int fd, unsigned mode);                   // fchmod
  virtual int set_owner(int fd, unsigned user, unsigned group);  // fchown
  virtual long write(int fd, const char* data, std::size_t size);
  virtual int sync(int fd);  // fsync
  virtual int close(int fd);
  virtual int link(const char* from, const char* to);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);
};

// The system's own calls.
FileCalls& system_file_calls();

// Who a new file belongs to, when not to the program that makes it.
struct FileOwner {
  unsigned user, group;
};

// Writes `text` to a new file made from `name` (a path ending in XXXXXX,
// which becomes the file's own name), with the permission bits `mode` and
// `owner`, and flushes it to the disk. On failure nothing is left behind and
// `error` says what failed.
bool write_new_file(FileCalls& calls, std::string& name, std::string_view text, unsigned mode,
                    std::optional<FileOwner> owner, std::string& error);

// Replaces `target` with `text` through a temporary file beside it, named
// `target` + ".saving.XXXXXX" unless `temporary_prefix` names another: the
// old file stays whole until the new one is complete. A new file gets `mode`.
bool replace_file(const std::filesystem::path& target, std::string_view text, std::string& error,
                  unsigned mode = 0644, FileCalls& calls = system_file_calls());

}  // namespace plindle
