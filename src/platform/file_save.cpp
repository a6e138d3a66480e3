// Saving a file whole or not at all.
#include "platform/file_save.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plindle {

// O_NONBLOCK keeps the open from waiting on a pipe; O_CLOEXEC keeps the descriptor out of any
// child process.
int FileCalls::open_for_reading(const char* path) {
  return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}
int FileCalls::status(int fd, struct ::stat* st) {
  return ::fstat(fd, st);
}
long FileCalls::read(int fd, char* data, std::size_t size) {
  return ::read(fd, data, size);
}
// mkostemp overwrites the trailing XXXXXX in place and creates the file exclusively, so afterwards
// the template buffer holds the real file name.
int FileCalls::create(char* name_template) {
  return ::mkostemp(name_template, O_CLOEXEC);
}
int FileCalls::set_mode(int fd, unsigned mode) {
  return ::fchmod(fd, static_cast<mode_t>(mode));
}
int FileCalls::set_owner(int fd, unsigned user, unsigned group) {
  return ::fchown(fd, static_cast<uid_t>(user), static_cast<gid_t>(group));
}
long FileCalls::write(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}
int FileCalls::sync(int fd) {
  return ::fsync(fd);
}
int FileCalls::close(int fd) {
  return ::close(fd);
}
int FileCalls::link(const char* from, const char* to) {
  return ::link(from, to);
}
int FileCalls::rename(const char* from, const char* to) {
  return ::rename(from, to);
}
int FileCalls::unlink(const char* path) {
  return ::unlink(path);
}

// A single function-local instance is built on the first call and shared by every caller that
// takes the default.
FileCalls& system_file_calls() {
  static FileCalls calls;
  return calls;
}

bool write_new_file(FileCalls& calls, std::string& name, std::string_view text, unsigned mode,
                    std::optional<FileOwner> owner, std::string& error) {
  // errno is saved first because close and unlink may change it. The temporary file is removed by
  // the name that create filled in.
  auto fail = [&](const std::string& what, int fd) {
    int saved = errno;
    if (fd >= 0) calls.close(fd);
    calls.unlink(name.c_str());
    error = what + ": " + std::strerror(saved);
    return false;
  };
  const std::string folder = std::filesystem::path(name).parent_path().string();
  int fd = calls.create(name.data());
  if (fd < 0) {
    error = "cannot create a file in " + folder + ": " + std::strerror(errno);
    return false;
  }
  // The mode is set explicitly because mkostemp creates the file with owner-only permissions.
  if (calls.set_mode(fd, mode) != 0) return fail("cannot write " + name, fd);
  // The new file is this program's until given its owner; one that cannot
  // be given it never replaces the owner's file.
  if (owner && (owner->user != ::geteuid() || owner->group != ::getegid()) &&
      calls.set_owner(fd, owner->user, owner->group) != 0)
    return fail("cannot give " + name + " its owner " + std::to_string(owner->user) + ":" +
                    std::to_string(owner->group),
                fd);
  std::size_t done = 0;
  // Short writes are resumed from where they stopped: for 10 bytes, a write of 4 leaves 6 for the
  // next call. EINTR retries, and a write of zero is turned into EIO so the loop cannot spin
  // forever.
  while (done < text.size()) {
    long n = calls.write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + name, fd);
    }
    if (n == 0) {
      errno = EIO;
      return fail("cannot write " + name, fd);
    }
    done += static_cast<std::size_t>(n);
  }
  // The data is flushed to disk before the file is closed, so a later rename never exposes a file
  // whose contents are not yet written.
  if (calls.sync(fd) != 0) return fail("cannot write " + name, fd);
  // The descriptor is already closed here, so -1 stops fail from closing it a second time.
  if (calls.close(fd) != 0) return fail("cannot write " + name, -1);
  return true;
}

bool replace_file(const std::filesystem::path& target, std::string_view text, std::string& error,
                  unsigned mode, FileCalls& calls) {
  struct stat st {};
  // An existing regular file keeps its permission bits; masking with 0777 drops the file type and
  // the setuid, setgid and sticky bits. For example, st_mode 0100640 gives 0640.
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 0777;
  std::string temp = target.string() + ".saving.XXXXXX";
  if (!write_new_file(calls, temp, text, mode, std::nullopt, error)) return false;
  // The temporary file sits in the target's folder, so rename swaps it in within one filesystem.
  // On failure the temporary file is removed and the target is left untouched.
  if (calls.rename(temp.c_str(), target.c_str()) != 0) {
    int saved = errno;
    calls.unlink(temp.c_str());
    error = "cannot replace " + target.string() + ": " + std::strerror(saved);
    return false;
  }
  return true;
}

}  // namespace plindle
