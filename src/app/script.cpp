// The script console's commands and output format.
#include "app/script.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <istream>
#include <ostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "ground/fields.hpp"
#include "ground/slots.hpp"
#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"
#include "platform/folder_lock.hpp"
#include "platform/format.hpp"
#include "platform/paths.hpp"

namespace plindle {

namespace {

// The console's name of a Statistics window button: stats.Picture1 (Reset).
std::string_view stats_button_name(Machine::StatsButton b) {
  return kStatsButtonNames[static_cast<std::size_t>(b)];
}

class RecordingCues : public CueSink {
 public:
  void play(Cue cue) override { played.push_back(cue); }
  std::vector<Cue> played;
};

class ScriptDialogs : public Dialogs {
 public:
  void warning(std::string_view text) override { shown.emplace_back(text); }
  bool question(std::string_view text, std::string_view) override {
    shown.emplace_back(text);
    bool yes = next_answer_yes;
    next_answer_yes = false;
    return yes;
  }
  void message(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
  bool next_answer_yes = false;
};

struct ScriptError {
  std::string reason;
};

// How much of a script's text an error message shows.
constexpr std::size_t kExcerptChars = 80;

// A text for the terminal: at most its first `limit` characters, with
// control characters and bytes that are not UTF-8 written as \xNN, so that
// no script line or word sends escape sequences to the terminal.
std::string escaped(std::string_view s, std::size_t limit) {
  std::string out;
  std::size_t chars = 0, i = 0;
  auto escape = [&](unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
  };
  while (i < s.size() && chars < limit) {
    auto c = static_cast<unsigned char>(s[i]);
    ++chars;
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f)
        escape(c);
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A whole UTF-8 sequence of a printable character (C1 controls are not).
    std::size_t n = c >= 0xf0 && c < 0xf5   ? 4
                    : c >= 0xe0 && c < 0xf0 ? 3
                    : c >= 0xc2 && c < 0xe0 ? 2
                                            : 0;
    bool whole = n > 0 && i + n <= s.size();
    for (std::size_t k = 1; whole && k < n; ++k)
      whole = (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80;
    if (whole && c == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0) whole = false;
    if (whole) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      escape(c);
      ++i;
    }
  }
  if (i < s.size()) out += "...";
  return out;
}

// A piece of a script line for an error message.
std::string excerpt(std::string_view s) {
  return escaped(s, kExcerptChars);
}

}  // namespace

std::string printable_excerpt(std::string_view text) {
  return excerpt(text);
}

std::string printable(std::string_view text) {
  return escaped(text, std::string_view::npos);
}

namespace {

std::string in_quotes(std::string_view s) {
  return "'" + excerpt(s) + "'";
}

// Splits a line into words; a double-quoted word may hold spaces or be empty.
// A # that begins a word outside quotes starts a comment to the end of the line.
// A quote only opens a word at its start, and nothing escapes one: script_word
// writes words by these rules.
std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) throw ScriptError{"unterminated quote"};
      w.assign(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      std::size_t end = line.find_first_of(" \t\r", i);
      if (end == std::string_view::npos) end = line.size();
      w.assign(line.substr(i, end - i));
      i = end;
    }
    words.push_back(std::move(w));
  }
  return words;
}

long long parse_whole(const std::string& s, long long lo, long long hi) {
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
    throw ScriptError{"bad value " + in_quotes(s)};
  return v;
}

// Milliseconds of virtual time for `wait` and `settle`.
Millis parse_wait(const std::string& s) {
  long long v = parse_whole(s, 0, INT64_MAX / 4);
  if (v > kLongestWaitMs)
    throw ScriptError{"bad value " + in_quotes(s) + ": at most 86400000 ms (a virtual day)"};
  return v;
}

double parse_decimal(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
    throw ScriptError{"bad value " + in_quotes(s)};
  return v;
}

class Console {
 public:
  Console(std::ostream& out, std::ostream& err, const ScriptOptions& opt,
          const std::filesystem::path& data_dir, const FolderLock& lock)
      : out_(out), err_(err), file_(data_dir) {
    file_.held_by(&lock);
    file_.remove_leftover_saves();
    if (std::string error;
        !opt.factory_file.empty() && !file_.set_up_from(opt.factory_file, error) && !error.empty())
      err_ << error << '\n';
    StartOptions start;
    start.file = &file_;
    start.seed = opt.seed;
    start.cues = &cues_;
    start.dialogs = &dialogs_;
    start.shell = opt.shell;
    start_machine(m_, start);
  }

  Machine& machine() { return m_; }
  bool save_failed() const { return file_.write_failed(); }

  // Runs one command; false when the script ends here (Exit, the close box).
  bool run(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    if (cmd == "click") {
      need(w, 2);
      return click(w[1]);
    }
    if (cmd == "wait") {
      need(w, 2);
      m_.advance(parse_wait(w[1]));
    } else if (cmd == "settle") {
      if (w.size() > 2) throw ScriptError{"too many values"};
      settle(w.size() == 2 ? parse_wait(w[1]) : 120000);
    } else if (cmd == "set") {
      need(w, 3);
      set(w[1], w[2]);
    } else if (cmd == "rnd") {
      std::vector<double> values;
      for (std::size_t i = 1; i < w.size(); ++i) {
        double v = parse_decimal(w[i]);
        if (v < 0 || v >= 1) throw ScriptError{"bad value " + in_quotes(w[i])};
        values.push_back(v);
      }
      m_.random.force(std::move(values));
    } else if (cmd == "answer") {
      need(w, 2);
      if (w[1] != "yes" && w[1] != "no") throw ScriptError{"bad value " + in_quotes(w[1])};
      dialogs_.next_answer_yes = w[1] == "yes";
    } else if (cmd == "print") {
      for (std::size_t i = 1; i < w.size(); ++i) print(w[i]);
    } else {
      throw ScriptError{"unknown command " + in_quotes(cmd)};
    }
    return true;
  }

 private:
  static void need(const std::vector<std::string>& w, std::size_t n) {
    if (w.size() < n) throw ScriptError{"missing value"};
    if (w.size() > n) throw ScriptError{"too many values"};
  }

  bool click(const std::string& name) {
    if (name == "close" || name == "exgam") {
      // The script ends here, so a message box about a failed save goes to
      // standard error where it can still be seen.
      std::size_t shown = dialogs_.shown.size();
      name == "close" ? m_.close_window() : m_.choose(MenuId::exgam);
      for (std::size_t i = shown; i < dialogs_.shown.size(); ++i)
        err_ << "message: " << dialogs_.shown[i] << '\n';
      return false;
    }
    for (auto b : {Machine::StatsButton::reset, Machine::StatsButton::back}) {
      if (name != stats_button_name(b)) continue;
      m_.click_statistics(b);
      return true;
    }
    if (auto s = slot_by_name(name)) {
      m_.click(*s);
      return true;
    }
    if (auto item = menu_by_name(name)) {
      m_.choose(*item);
      return !m_.ended;
    }
    throw ScriptError{"unknown name " + in_quotes(name)};
  }

  void settle(Millis limit_ms) {
    Millis limit = m_.now() + limit_ms;
    while (m_.play_running()) {
      if (!m_.step(limit)) {
        m_.advance_to(limit);
        if (m_.play_running()) out_ << "settle: timed out\n";
        return;
      }
    }
  }

  void set(const std::string& name, const std::string& value) {
    auto f = field_by_name(name);
    if (!f) throw ScriptError{"unknown name " + in_quotes(name)};
    MachineState& st = m_;
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(st.*member)>;
          if constexpr (std::is_same_v<T, std::int16_t>) {
            st.*member = static_cast<std::int16_t>(parse_whole(value, INT16_MIN, INT16_MAX));
          } else if constexpr (std::is_same_v<T, float>) {
            // As game.dat reads it: every value print writes sets back the same.
            parse_decimal(value);
            auto v = nearest_single(value);
            if (!v) throw ScriptError{"bad value " + in_quotes(value)};
            st.*member = *v;
          } else {
            st.*member = m_.words.intern(value);
          }
        },
        f->member);
  }

  void print(const std::string& item) {
    std::string value = value_of(item);
    out_ << item << '=' << value << '\n';
  }

  std::string value_of(const std::string& item) {
    std::string v;
    if (auto f = field_by_name(item)) {
      v = field_text(m_, *f);
    } else if (item == "display" || item == "displayline") {
      v = '"' + m_.display().text + '"';
    } else if (item == "colour") {
      v = std::to_string(m_.display().colour);
    } else if (auto s = slot_by_name(item)) {
      const Slot& sl = m_.slot(*s);
      v = std::string(image_name(sl.image)) + (sl.enabled ? " enabled" : " disabled");
    } else if (auto t = timer_by_name(item)) {
      v = m_.running(*t) ? "on" : "off";
    } else if (auto mi = menu_by_name(item)) {
      v = m_.is_checked(*mi) ? "checked" : "unchecked";
    } else if (item == "cues") {
      for (std::size_t i = 0; i < cues_.played.size(); ++i)
        (v += i ? " " : "") += cue_file(cues_.played[i]);
      cues_.played.clear();
    } else if (item == "messages") {
      for (std::size_t i = 0; i < dialogs_.shown.size(); ++i)
        ((v += i ? " " : "") += '"') += dialogs_.shown[i] + '"';
      dialogs_.shown.clear();
    } else if (auto box = stats_box_by_name(item)) {
      v = '"' + m_.stats.box(*box) + '"';
    } else if (item == stats_button_name(Machine::StatsButton::reset)) {
      v = std::string(image_name(m_.stats.reset)) + " enabled";
    } else if (item == stats_button_name(Machine::StatsButton::back)) {
      v = std::string(image_name(m_.stats.back)) + " enabled";
    } else if (item == "time") {
      v = std::to_string(m_.now());
    } else {
      throw ScriptError{"unknown name " + in_quotes(item)};
    }
    return v;
  }

  std::ostream& out_;
  std::ostream& err_;
  SavedFile file_;
  Machine m_;
  RecordingCues cues_;
  ScriptDialogs dialogs_;
};

}  // namespace

namespace {

// The next line of a script, without its end (LF, CR LF or CR alone). False
// at the end of the input, or when the line is longer than the longest
// script line (`too_long`). A CR at the end of one line leaves a following
// LF to be skipped, so that no read waits on the next line to end this one.
bool next_line(std::istream& in, std::string& line, bool& skip_lf, bool& too_long) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  bool any = false;
  for (;;) {
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return any;
    }
    if (skip_lf) {
      skip_lf = false;
      if (c == '\n') continue;
    }
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      skip_lf = true;
      return true;
    }
    if (line.size() == kLongestScriptLine) {
      too_long = true;
      return false;
    }
    line += static_cast<char>(c);
  }
}

// Why a script could not be read, as the system says it where it does
// ("Is a directory"): the stream's own text otherwise.
std::string read_failure(const std::exception& e) {
  if (const auto* failure = dynamic_cast<const std::system_error*>(&e);
      failure && failure->code().value() != 0 && failure->code() != std::io_errc::stream)
    return failure->code().message();
  return e.what();
}

}  // namespace

int run_script(std::istream& in, std::ostream& out, std::ostream& err, const ScriptOptions& opt) {
  std::filesystem::path dir = opt.data_dir;
  if (dir.empty()) {
    std::string why;
    dir = default_data_dir(&why);
    if (dir.empty()) {
      err << why << '\n';
      return 1;
    }
  }
  // One data folder has one machine: a second program on it would lose the
  // games of one of them at the last save. A folder that cannot be made or
  // locked is not played: its save could only fail, or meet another's.
  FolderLock lock;
  switch (lock.take(dir, opt.program)) {
    case FolderLock::Outcome::taken: break;
    case FolderLock::Outcome::busy:
      err << "the data folder " << printable(dir.string()) << " is in use by " << lock.holder()
          << "; one data folder has one machine at a time\n";
      return 1;
    case FolderLock::Outcome::failed: err << printable(lock.error()) << '\n'; return 1;
  }
  Console console(out, err, opt, dir, lock);
  std::string line;
  long number = 0;
  bool skip_lf = false, too_long = false;
  for (;;) {
    // A stream that fails to read (a folder, a device's error) throws from
    // its buffer: the script ends there with the reason.
    try {
      if (!next_line(in, line, skip_lf, too_long)) break;
    } catch (const std::exception& e) {
      out.flush();
      err << "cannot read the script: " << printable(read_failure(e)) << '\n';
      return 1;
    }
    ++number;
    try {
      auto words = split_words(line);
      if (words.empty()) continue;
      if (!console.run(words)) break;
      if (!out) break;  // the output cannot be written: the caller reports it
    } catch (const ScriptError& e) {
      out.flush();
      err << "line " << number << ": " << e.reason << '\n';
      return 1;
    }
  }
  if (too_long) {
    out.flush();
    err << "line " << number + 1 << ": longer than " << kLongestScriptLine << " bytes\n";
    return 1;
  }
  if (opt.at_end) opt.at_end(console.machine());
  return console.save_failed() ? 1 : 0;
}

std::optional<std::string> script_word(std::string_view word) {
  // No line can hold a line end, and nothing escapes a quote.
  if (word.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  const bool bare = !word.empty() && word.front() != '#' && word.front() != '"' &&
                    word.find_first_of(" \t") == std::string_view::npos;
  if (bare) return std::string(word);
  if (word.find('"') != std::string_view::npos) return std::nullopt;
  return '"' + std::string(word) + '"';
}

}  // namespace plindle

namespace plindle {

std::string field_text(const Machine& m, const FieldInfo& f) {
  std::string v;
  const MachineState& st = m;
  std::visit(
      [&](auto member) {
        using T = std::remove_cvref_t<decltype(st.*member)>;
        if constexpr (std::is_same_v<T, std::int16_t>) {
          v = std::to_string(st.*member);
        } else if constexpr (std::is_same_v<T, float>) {
          v = shortest(st.*member).view();
        } else {
          // A word can come from game.dat: its control characters are
          // written out, never sent to the terminal.
          std::string_view text = m.words.text(st.*member);
          v = text.empty() ? std::string("\"\"") : printable(text);
        }
      },
      f.member);
  return v;
}

std::vector<std::string_view> script_field_names() {
  std::vector<std::string_view> names;
  for (const FieldInfo& f : all_fields()) names.push_back(f.name);
  return names;
}

}  // namespace plindle
