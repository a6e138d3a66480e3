// The script console's commands and output format.
#include "app/script.hpp"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

#include "ground/fields.hpp"
#include "machine/machine.hpp"
#include "machine/saved_file.hpp"
#include "machine/start_up.hpp"
#include "platform/format.hpp"
#include "platform/paths.hpp"

namespace plindle {

namespace {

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

// Splits a line into words; a double-quoted word may hold spaces or be empty.
std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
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
    throw ScriptError{"bad value '" + s + "'"};
  return v;
}

double parse_decimal(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
    throw ScriptError{"bad value '" + s + "'"};
  return v;
}

class Console {
 public:
  Console(std::ostream& out, std::ostream& err, const ScriptOptions& opt)
      : out_(out),
        err_(err),
        file_(opt.data_dir.empty() ? default_data_dir() : std::filesystem::path(opt.data_dir)) {
    StartOptions start;
    start.file = &file_;
    start.seed = opt.seed;
    start.cues = &cues_;
    start.dialogs = &dialogs_;
    start_machine(m_, start);
  }

  Machine& machine() { return m_; }

  // Runs one command; false when the script ends here (Exit, the close box).
  bool run(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    if (cmd == "click") {
      need(w, 2);
      return click(w[1]);
    }
    if (cmd == "wait") {
      need(w, 2);
      m_.advance(parse_whole(w[1], 0, INT64_MAX / 4));
    } else if (cmd == "settle") {
      if (w.size() > 2) throw ScriptError{"too many values"};
      settle(w.size() == 2 ? parse_whole(w[1], 0, INT64_MAX / 4) : 120000);
    } else if (cmd == "set") {
      need(w, 3);
      set(w[1], w[2]);
    } else if (cmd == "rnd") {
      std::vector<double> values;
      for (std::size_t i = 1; i < w.size(); ++i) {
        double v = parse_decimal(w[i]);
        if (v < 0 || v >= 1) throw ScriptError{"bad value '" + w[i] + "'"};
        values.push_back(v);
      }
      m_.random.force(std::move(values));
    } else if (cmd == "answer") {
      need(w, 2);
      if (w[1] != "yes" && w[1] != "no") throw ScriptError{"bad value '" + w[1] + "'"};
      dialogs_.next_answer_yes = w[1] == "yes";
    } else if (cmd == "print") {
      for (std::size_t i = 1; i < w.size(); ++i) print(w[i]);
    } else {
      throw ScriptError{"unknown command '" + cmd + "'"};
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
    if (name == "stats.Picture1" || name == "stats.picture2") {
      m_.click_statistics(name == "stats.Picture1" ? Machine::StatsButton::reset
                                                   : Machine::StatsButton::back);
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
    throw ScriptError{"unknown name '" + name + "'"};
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
    if (!f) throw ScriptError{"unknown name '" + name + "'"};
    MachineState& st = m_;
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(st.*member)>;
          if constexpr (std::is_same_v<T, std::int16_t>) {
            st.*member = static_cast<std::int16_t>(parse_whole(value, INT16_MIN, INT16_MAX));
          } else if constexpr (std::is_same_v<T, float>) {
            double v = parse_decimal(value);
            if (std::fabs(v) > 3.4028234663852886e38)
              throw ScriptError{"bad value '" + value + "'"};
            st.*member = static_cast<float>(v);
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
      const MachineState& st = m_;
      std::visit(
          [&](auto member) {
            using T = std::remove_cvref_t<decltype(st.*member)>;
            if constexpr (std::is_same_v<T, std::int16_t>) {
              v = std::to_string(st.*member);
            } else if constexpr (std::is_same_v<T, float>) {
              v = shortest(st.*member).view();
            } else {
              std::string_view text = m_.words.text(st.*member);
              v = text.empty() ? std::string("\"\"") : std::string(text);
            }
          },
          f->member);
    } else if (item == "display" || item == "displayline") {
      v = '"' + m_.display.text + '"';
    } else if (item == "colour") {
      v = std::to_string(m_.display.colour);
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
    } else if (item == "stats.Picture1") {
      v = std::string(image_name(m_.stats.reset)) + " enabled";
    } else if (item == "stats.picture2") {
      v = std::string(image_name(m_.stats.back)) + " enabled";
    } else if (item == "time") {
      v = std::to_string(m_.now());
    } else {
      throw ScriptError{"unknown name '" + item + "'"};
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

int run_script(std::istream& in, std::ostream& out, std::ostream& err, const ScriptOptions& opt) {
  Console console(out, err, opt);
  std::string line;
  long number = 0;
  while (std::getline(in, line)) {
    ++number;
    try {
      auto words = split_words(line);
      if (words.empty() || words[0].starts_with('#')) continue;
      if (!console.run(words)) break;
    } catch (const ScriptError& e) {
      out.flush();
      err << "line " << number << ": " << e.reason << '\n';
      return 1;
    }
  }
  if (opt.at_end) opt.at_end(console.machine());
  return 0;
}

}  // namespace plindle
