// The script console: runs the machine in virtual time from a list of commands.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plindle {

struct Machine;
struct FieldInfo;
class Shell;

struct ScriptOptions {
  std::optional<std::uint64_t> seed;
  std::string data_dir;  // empty: the default folder of the machine file
  // Called with the machine once every command has run (the window program
  // takes its picture here).
  std::function<void(Machine&)> at_end;
  // Help, About and the Statistics window as a front end opens them (none: nothing opens).
  Shell* shell = nullptr;
  // How this program names itself to a second one on the same data folder.
  std::string program = "plindle-cli script";
  // The machine file as delivered, copied into a data folder without
  // game.dat before start-up (the window program's way); empty: none, and a
  // folder without game.dat starts a machine without its file.
  std::string factory_file;
};

// The longest script line, in bytes: a longer one is an error, so that a
// file without line ends (a device, say) is not read without end.
constexpr std::size_t kLongestScriptLine = 65536;

// The longest `wait` or `settle`: a virtual day. Time costs ticks, so a
// limit keeps a mistyped value from running for hours.
constexpr long long kLongestWaitMs = 86'400'000;

// Runs the commands of `in`; prints to `out`, reports a command that cannot be
// run as "line N: reason" on `err`. A line ends at LF, CR LF or CR alone.
// Returns the exit status: 0, or 1 when a command cannot be run, the script
// cannot be read ("cannot read the script: reason"), the save at the end
// failed, or the data folder cannot be played: there is none (no home), it
// cannot be made or locked, or another program holds it (said on `err`
// before any command runs).
int run_script(std::istream& in, std::ostream& out, std::ostream& err, const ScriptOptions& opt);

// A word as a script writes it so that the console reads back exactly that
// word: bare when it reads back so, else in double quotes (the empty word, a
// word with a space or tab, one that begins with # or a quote). Any other
// byte is taken as it is. Nothing when no script can hold the word: a CR or
// LF (which end the line), or a double quote in a word that needs quoting,
// since nothing escapes one (words of game.dat hold none of these). The line
// that holds it must still fit kLongestScriptLine.
std::optional<std::string> script_word(std::string_view word);

// At most the first 80 characters of a text, with control characters and
// bytes that are not UTF-8 written as \xNN: safe to show on a terminal.
std::string printable_excerpt(std::string_view text);

// The whole text, with control characters and bytes that are not UTF-8
// written as \xNN.
std::string printable(std::string_view text);

// A field's value as `print` writes it: a number, or a word (`""` when empty).
std::string field_text(const Machine& m, const FieldInfo& f);

// The fields that `set` and `print` know, in the order of the help.
std::vector<std::string_view> script_field_names();

// What `plindle-cli script --help` prints: the usage and the script language.
std::string script_help();

}  // namespace plindle
