// The data folder's lock: flock on a file of its own in the folder.
#include "platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace plindle {

namespace {

// What a lock file says of its holder: its first line, printable ASCII only.
std::string holder_of(int fd) {
  char buf[256];
  ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  std::string who;
  for (ssize_t i = 0; i < n && buf[i] != '\n'; ++i)
    if (buf[i] >= 0x20 && buf[i] < 0x7f) who += buf[i];
  return who.empty() ? "another program" : who;
}

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_), holder_(std::move(other.holder_)), error_(std::move(other.error_)) {
  other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
    holder_ = std::move(other.holder_);
    error_ = std::move(other.error_);
  }
  return *this;
}

FolderLock::~FolderLock() {
  release();
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets go of the lock
  fd_ = -1;
}

FolderLock::Outcome FolderLock::take(const std::filesystem::path& folder, std::string_view who) {
  release();
  holder_.clear();
  error_.clear();
  std::error_code ec;
  auto status = std::filesystem::status(folder, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    error_ = "the data folder " + folder.string() + " is not a folder: " + std::strerror(ENOTDIR);
    return Outcome::failed;
  }
  if (!std::filesystem::exists(status)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error_ = "cannot make the data folder " + folder.string() + ": " + ec.message();
      return Outcome::failed;
    }
  }
  const std::filesystem::path file = folder / kFileName;
  // O_NOFOLLOW: a link planted in the folder does not send the lock, or the
  // holder's name written into it, anywhere else.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool writable = fd >= 0;
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  // A folder this program cannot write (a read-only disk), or one whose lock
  // file is something else: the folder itself is locked.
  if (fd < 0) {
    writable = false;
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      error_ = "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
      if (fd >= 0) ::close(fd);
      return Outcome::failed;
    }
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    if (error == EWOULDBLOCK) {
      holder_ = S_ISREG(st.st_mode) ? holder_of(fd) : "another program";
      ::close(fd);
      return Outcome::busy;
    }
    ::close(fd);
    error_ = "cannot lock the data folder " + folder.string() + ": " + std::strerror(error);
    return Outcome::failed;
  }
  fd_ = fd;
  if (writable) {
    std::string line = std::string(who) + " (process " + std::to_string(::getpid()) + ")\n";
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, line.data(), line.size(), 0);
  }
  return Outcome::taken;
}

}  // namespace plindle
