// Recording a session as a console script.
#include "windows/machine/session_recorder.hpp"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <variant>

#include "app/script.hpp"
#include "ground/fields.hpp"
#include "machine/saved_file.hpp"
#include "platform/file_save.hpp"

namespace plindle {

namespace {

// A draw in the shortest decimal that reads back as the same double.
std::string decimal(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  return std::string(buf, end);
}

}  // namespace

bool SessionRecorder::start(Machine& m, const QString& path, QString& error) {
  stop();
  // A game under way, or the Statistics window's, has timers the script
  // could not set going again: only the lamps' may run.
  if ((m.scheduler.running_mask() & ~timers_of(TimerRole::lamps)) != 0 || m.in_event()) {
    error =
        "a session is recorded from a moment the machine is at rest, the Statistics window "
        "closed";
    return false;
  }
  // Every word as the console reads it back: a word no script line can hold
  // (words of game.dat never are) cannot be recorded.
  const MachineState& st = m;
  std::vector<std::string> lines;
  for (const FieldInfo& f : all_fields()) {
    std::string v;
    bool ok = true;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(st.*member)>;
          if constexpr (std::is_same_v<T, std::int16_t>) {
            v = std::to_string(st.*member);
          } else if constexpr (std::is_same_v<T, float>) {
            v = decimal(static_cast<double>(st.*member));
          } else {
            auto word = script_word(m.words.text(st.*member));
            ok = word && word->size() + f.name.size() + 5 <= kLongestScriptLine;
            if (ok) v = *word;
          }
        },
        f.member);
    if (!ok) {
      error = "the word of " + QString::fromUtf8(f.name.data(), f.name.size()) +
              " cannot be written in a script";
      return false;
    }
    lines.push_back("set " + std::string(f.name) + " " + v);
  }
  const std::string file = machine_file_of(path).toStdString();
  const std::string values = saved_values(m);
  std::string why;
  if (!replace_file(file, values, why)) {
    error = QString::fromStdString(why);
    return false;
  }
  out_ = std::fopen(path.toStdString().c_str(), "wb");
  if (!out_) {
    error = "cannot write " + path;
    return false;
  }
  m_ = &m;
  path_ = path;
  draws_.clear();
  answers_.clear();
  command_.clear();
  // The console starts its machine with the lamps' timer a whole step from
  // its next tick; the script's clock starts that far before the window's
  // next lamp tick, so that the lamps tick at the same moments of the session
  // in both (and the fields set below are theirs at that moment).
  const auto lamps = static_cast<std::size_t>(TimerId::butflash);
  const Millis step = m.scheduler.interval(lamps);
  const Millis to_tick = std::clamp<Millis>(m.scheduler.due(lamps) - m.now(), 0, step);
  at_ = m.now() - (step - to_tick);
  const std::string name = QFileInfo(machine_file_of(path)).fileName().toStdString();
  line("# A Plindle session, recorded " +
       QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + ".");
  line("# It starts from the machine file " + name + " (below too):");
  line("#   mkdir D && cp " + name + " D/game.dat && plindle-cli script --data-dir D " +
       QFileInfo(path).fileName().toStdString());
  for (std::size_t begin = 0; begin < values.size();) {
    std::size_t end = values.find("\r\n", begin);
    line("#   " + values.substr(begin, end - begin));
    begin = end + 2;
  }
  // What the file does not hold: the rest of the machine as it stands now.
  for (const std::string& set : lines) line(set);
  m.random.record_draws(&draws_);
  return true;
}

void SessionRecorder::line(const std::string& text) {
  if (!out_) return;
  std::fputs(text.c_str(), out_);
  std::fputc('\n', out_);
}

// The block of the input in hand: the draws it led to, its answers, the
// input, and the time that passed up to `until`.
void SessionRecorder::write_block(Millis until) {
  if (!draws_.empty()) {
    std::string r = "rnd";
    for (double d : draws_) {
      r += ' ';
      r += decimal(d);
    }
    line(r);
  }
  for (bool yes : answers_) line(yes ? "answer yes" : "answer no");
  if (!command_.empty()) line(command_);
  for (Millis left = until - at_; left > 0; left -= kLongestWaitMs)
    line("wait " + std::to_string(std::min<Millis>(left, kLongestWaitMs)));
  at_ = until;
  draws_.clear();
  answers_.clear();
  command_.clear();
  std::fflush(out_);
}

void SessionRecorder::input(const std::string& command) {
  if (!out_) return;
  write_block(m_->now());
  command_ = command;
}

void SessionRecorder::answered(bool yes) {
  if (out_) answers_.push_back(yes);
}

void SessionRecorder::stop() {
  if (!out_) return;
  write_block(m_->now());
  m_->random.record_draws(nullptr);
  std::fclose(out_);
  out_ = nullptr;
  m_ = nullptr;
}

}  // namespace plindle
