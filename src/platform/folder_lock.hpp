// The lock that gives one data folder one machine: the first program to take
// it holds it for its life; the system lets go of it when the program dies.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace plindle {

class FolderLock {
 public:
  enum class Outcome {
    taken,  // this program holds the folder
    busy,   // another program holds it: holder() says which
    failed  // the folder is not one (a file) or cannot be made: error() says why
  };

  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  ~FolderLock();

  // Takes the lock of `folder`, making the folder when it is missing. `who`
  // names this program to a second one ("plindle", "plindle-cli script").
  // A folder that can be read but not written (a read-only disk) is still
  // held, by the folder itself, so that it can be played from.
  Outcome take(const std::filesystem::path& folder, std::string_view who);

  bool held() const { return fd_ >= 0; }
  // The program holding the folder, as it named itself, with its process
  // number: "plindle (process 4242)"; "another program" when it has not
  // said yet. Printable characters only.
  const std::string& holder() const { return holder_; }
  const std::string& error() const { return error_; }

  // The lock file in a data folder.
  static constexpr const char* kFileName = "game.dat.lock";

 private:
  void release();

  int fd_ = -1;
  std::string holder_, error_;
};

}  // namespace plindle
