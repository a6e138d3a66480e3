// What a library writes straight to standard error while it is held, caught
// so that the window can say it through Qt's notes instead (in one line, or
// in full with --verbose).
#pragma once

#include <string>

namespace plindle {

class StandardErrorCatch {
 public:
  // Standard error goes to a file in memory from now on; when none can be
  // made, it stays where it was and nothing is caught.
  StandardErrorCatch();
  ~StandardErrorCatch();
  StandardErrorCatch(const StandardErrorCatch&) = delete;
  StandardErrorCatch& operator=(const StandardErrorCatch&) = delete;

  // Puts standard error back and returns what was written to it meanwhile.
  std::string release();

 private:
  int saved_ = -1;   // the standard error to put back
  int caught_ = -1;  // the file in memory
};

}  // namespace plindle
