// The data folder's lock: flock on the folder itself, opened as a directory.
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

// What the holder wrote of itself: the first line of the folder's lock
// file, printable ASCII only. Never a link followed, a pipe waited on or
// anything but a regular file read.
std::string holder_of(int folder_fd) {
  int fd =
      ::openat(folder_fd, FolderLock::kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  std::string who;
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buf[256];
    ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    for (ssize_t i = 0; i < n && buf[i] != '\n'; ++i)
      if (buf[i] >= 0x20 && buf[i] < 0x7f) who += buf[i];
  }
  if (fd >= 0) ::close(fd);
  return who.empty() ? "another program" : who;
}

// Writes the holder's name into the lock file, as far as it can: a folder
// on a read-only disk, or a lock file that is something else, is still held.
void write_holder(int folder_fd, const struct stat& folder, std::string_view who) {
  int fd = ::openat(folder_fd, FolderLock::kFileName,
                    O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // Root playing a player's folder leaves the note the player's, so that
    // the player's own programs can write their names into it again.
    if (::geteuid() == 0 && folder.st_uid != 0 &&
        (st.st_uid != folder.st_uid || st.st_gid != folder.st_gid))
      (void)!::fchown(fd, folder.st_uid, folder.st_gid);
    std::string line = std::string(who) + " (process " + std::to_string(::getpid()) + ")\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, line.data(), line.size(), 0);
  }
  ::close(fd);
}

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_),
      folder_(std::move(other.folder_)),
      holder_(std::move(other.holder_)),
      error_(std::move(other.error_)) {
  other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
    folder_ = std::move(other.folder_);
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
  if (folder.empty()) {
    error_ = "no data folder was given";
    return Outcome::failed;
  }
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
  // The folder itself is the lock: a file in it could be removed, or made
  // unreadable, by anyone who can write the folder, and the next program
  // would lock a new file while the first still plays.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    error_ = "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return Outcome::failed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    if (error == EWOULDBLOCK) {
      holder_ = holder_of(fd);
      ::close(fd);
      return Outcome::busy;
    }
    ::close(fd);
    error_ = "cannot lock the data folder " + folder.string() + ": " + std::strerror(error);
    return Outcome::failed;
  }
  fd_ = fd;
  folder_ = std::filesystem::absolute(folder, ec);
  if (ec) folder_ = folder;
  write_holder(fd_, st, who);
  return Outcome::taken;
}

bool FolderLock::still_held() const {
  struct stat named {
  }, mine{};
  return fd_ >= 0 && ::stat(folder_.c_str(), &named) == 0 && ::fstat(fd_, &mine) == 0 &&
         named.st_dev == mine.st_dev && named.st_ino == mine.st_ino;
}

}  // namespace plindle
