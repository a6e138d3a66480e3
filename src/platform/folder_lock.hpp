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
    failed  // the folder is not one (a file), cannot be made, or cannot be
            // opened and locked: error() says why
  };

  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  ~FolderLock();

  // Takes the lock of `folder`, making the folder when it is missing. `who`
  // names this program to a second one ("plindle", "plindle-cli script").
  // The lock is on the folder itself, so no file in it can be removed or
  // swapped to let a second program in; a folder that can be read but not
  // written (a read-only disk) is held all the same, so that it can be
  // played from. A folder that cannot be opened and locked is `failed`,
  // never played without its lock.
  Outcome take(const std::filesystem::path& folder, std::string_view who);

  bool held() const { return fd_ >= 0; }
  // Whether the folder's path still names the folder this lock holds: false
  // once it was removed, renamed away or replaced, when a save into the path
  // would land in a folder this program does not hold.
  bool still_held() const;
  // The program holding the folder, as it named itself, with its process
  // number: "plindle (process 4242)"; "another program" when it has not
  // said yet. Printable characters only.
  const std::string& holder() const { return holder_; }
  const std::string& error() const { return error_; }

  // The file in a data folder where the holder writes its name. Only a
  // note for a second program: the lock is the folder's.
  static constexpr const char* kFileName = "game.dat.lock";

 private:
  void release();

  int fd_ = -1;
  std::filesystem::path folder_;
  std::string holder_, error_;
};

}  // namespace plindle
