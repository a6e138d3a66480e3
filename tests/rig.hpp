// A small rig for engine tests: a real machine in virtual time with recorded
// cues and dialogs, forced draws and access to every output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "machine/front_end.hpp"

namespace plindle {
// Readable names in test failures.
inline void PrintTo(Image i, std::ostream* os) {
  *os << image_name(i);
}
inline void PrintTo(Word w, std::ostream* os) {
  *os << '"' << fixed_word_text(w) << '"';
}
inline void PrintTo(Cue c, std::ostream* os) {
  *os << cue_file(c);
}
}  // namespace plindle

namespace plindle::test {

class Rig : public CueSink, public Dialogs {
 public:
  Rig() {
    StartOptions start;
    start.seed = 1;  // at noon
    start.cues = this;
    start.dialogs = this;
    start_machine(m, start);
    m.sound = Word::on;  // cues are recorded in tests unless a test turns them off
  }

  void play(Cue cue) override { cues.push_back(cue); }
  void warning(std::string_view text) override { messages.emplace_back(text); }
  bool question(std::string_view text, std::string_view title) override {
    messages.emplace_back(text);
    titles.emplace_back(title);
    return answer_yes;
  }
  void message(std::string_view text) override { messages.emplace_back(text); }

  void click(SlotId s) { m.click(s); }
  void wait(Millis ms) { m.advance(ms); }
  // Forces the next draws of Rnd.
  void rnd(std::vector<double> values) { m.random.force(std::move(values)); }
  // The Rnd value that draws r of n (Int(Rnd x n) + 1 = r).
  static double pick(int r, int n) { return (r - 1.0) / n + 0.5 / n; }
  // Forces a position draw: the Rnd value that gives position p of 16.
  static double pos(int p) { return (p - 1) / 16.0 + 1.0 / 64; }

  // Advances until no play timer runs (butflash and the statistics timers
  // excepted); false if that did not happen within the limit.
  bool settle(Millis limit = 120000) {
    Millis end = m.now() + limit;
    while (busy())
      if (!m.step(end)) return false;
    return true;
  }
  bool busy() const { return m.play_running(); }

  Image image(SlotId s) const { return m.slot(s).image; }
  bool enabled(SlotId s) const { return m.slot(s).enabled; }
  const std::string& display() const { return m.display().text; }
  std::vector<Cue> take_cues() { return std::exchange(cues, {}); }

  Machine m;
  std::vector<Cue> cues;
  std::vector<std::string> messages;
  std::vector<std::string> titles;
  bool answer_yes = false;
};

}  // namespace plindle::test
