// The script console: runs the machine in virtual time from a list of commands.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace plindle {

struct Machine;

struct ScriptOptions {
  std::optional<std::uint64_t> seed;
  std::string data_dir;  // empty: the default folder of the machine file
  // Called with the machine once every command has run (the window program
  // takes its picture here).
  std::function<void(Machine&)> at_end;
};

// Runs the commands of `in`; prints to `out`, reports a command that cannot be
// run as "line N: reason" on `err`. Returns the exit status (0 or 1).
int run_script(std::istream& in, std::ostream& out, std::ostream& err, const ScriptOptions& opt);

}  // namespace plindle
