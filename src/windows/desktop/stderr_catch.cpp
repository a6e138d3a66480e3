// Standard error redirected to a memory file (memfd) and back.
#include "windows/desktop/stderr_catch.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace plindle {

StandardErrorCatch::StandardErrorCatch() {
  std::fflush(stderr);
  caught_ = memfd_create("plindle-stderr", MFD_CLOEXEC);
  if (caught_ < 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ < 0 || dup2(caught_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    close(caught_);
    saved_ = caught_ = -1;
  }
}

StandardErrorCatch::~StandardErrorCatch() {
  release();
}

std::string StandardErrorCatch::release() {
  std::string text;
  if (caught_ < 0) return text;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  char buffer[4096];
  ssize_t got;
  off_t at = 0;
  // Enough to say what went wrong; a library that runs on is cut short.
  while (text.size() < 65536 && (got = pread(caught_, buffer, sizeof buffer, at)) > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  close(caught_);
  saved_ = caught_ = -1;
  return text;
}

}  // namespace plindle
