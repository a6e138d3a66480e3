// Reading the figures of a study from its JSON report.
#include "windows/charts/study_report.hpp"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cmath>

namespace plindle {

namespace {

// Puts a comma before each digit whose remaining count is a multiple of three. For 1234567, commas
// go before index 1 (6 digits left) and index 4 (3 left), giving 1,234,567.
QString with_commas(std::uint64_t n) {
  QString digits = QString::number(n), out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A whole number of at least zero, as JSON numbers are doubles.
bool whole(const QJsonValue& v, std::uint64_t& out) {
  if (!v.isDouble()) return false;
  double d = v.toDouble();
  // The negated test also rejects NaN. The 9e15 cap stays below 2^53, so every value accepted
  // converts to an exact integer.
  if (!(d >= 0) || d != std::floor(d) || d > 9.0e15) return false;
  out = static_cast<std::uint64_t>(d);
  return true;
}

// [[games, sessions], ...] in order of games.
bool lengths_of(const QJsonValue& v, std::vector<std::pair<std::uint64_t, std::uint64_t>>& out) {
  // An absent or null list reads as empty. Any entry that is not a two-element array of whole
  // numbers fails. Games must strictly rise, so a repeated length fails too.
  if (v.isUndefined() || v.isNull()) return true;
  if (!v.isArray()) return false;
  for (const QJsonValue& pair : v.toArray()) {
    QJsonArray a = pair.toArray();
    std::uint64_t games = 0, sessions = 0;
    if (a.size() != 2 || !whole(a[0], games) || !whole(a[1], sessions)) return false;
    if (!out.empty() && games <= out.back().first) return false;
    out.emplace_back(games, sessions);
  }
  return true;
}

}  // namespace

// A finished session counts as still playing only if it ended after n games. A cut-off one counts
// at n equal to its length too. With played 2 at length 3, and unfinished 1 at length 5,
// survival(3) is 1/3 and survival(2) is 3/3. The denominator comes from the totals, not from the
// list sums. Zero sessions gives 0 rather than dividing by zero.
double SessionLengths::survival(std::uint64_t n) const {
  std::uint64_t all = played + unfinished;
  if (all == 0) return 0;
  std::uint64_t playing = 0;
  for (auto [games, sessions] : lengths) playing += games > n ? sessions : 0;
  for (auto [games, sessions] : unfinished_lengths) playing += games >= n ? sessions : 0;
  return static_cast<double>(playing) / static_cast<double>(all);
}

// Relies on both lists being in rising order of games, as lengths_of requires, so each last entry
// is its longest.
std::uint64_t SessionLengths::longest() const {
  std::uint64_t most = 0;
  if (!lengths.empty()) most = lengths.back().first;
  if (!unfinished_lengths.empty()) most = std::max(most, unfinished_lengths.back().first);
  return most;
}

QString StudyReport::title() const {
  QStringList parts;
  if (!strategy.isEmpty()) parts << "strategy " + strategy;
  if (!seed.isEmpty()) parts << "seed " + seed;
  parts << with_commas(games) + (games == 1 ? " paid game" : " paid games");
  if (sessions) parts << QString("sessions on a budget of £%1").arg(sessions->budget, 0, 'f', 2);
  return parts.join(", ");
}

// Skips ASCII whitespace and judges by the first other byte. An unreadable, empty or
// all-whitespace file gives false, so draw_chart reads it as a series.
bool looks_like_json(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  char c = 0;
  while (file.getChar(&c)) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c == '{' || c == '[';
  }
  return false;
}

bool read_study(const QString& path, StudyReport& out, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = "cannot read the report '" + path + "': " + file.errorString();
    return false;
  }
  QJsonParseError parsed;
  QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parsed);
  auto bad = [&](const QString& why) {
    error = "the report '" + path + "' " + why;
    return false;
  };
  if (parsed.error != QJsonParseError::NoError)
    return bad(
        QString("is not whole JSON: %1 at byte %2").arg(parsed.errorString()).arg(parsed.offset));
  if (!doc.isObject()) return bad("is not a report: a JSON object was expected");
  QJsonObject o = doc.object();
  // Clears anything from an earlier report. On failure, `out` keeps whatever was read before the
  // fault.
  out = {};
  out.strategy = o["strategy"].toString();
  QJsonValue seed = o["seed"];
  // A numeric seed is written as a whole number. Any value that is neither a number nor a string
  // leaves the seed empty.
  out.seed =
      seed.isDouble() ? QString::number(static_cast<qulonglong>(seed.toDouble())) : seed.toString();
  if (!whole(o["games"], out.games)) return bad("has no number of games");

  QJsonValue dist = o["return_distribution"];
  if (!dist.isArray()) return bad("has no return_distribution");
  for (const QJsonValue& v : dist.toArray()) {
    QJsonObject b = v.toObject();
    ReturnBucket r;
    // `to` may be null, meaning an open-ended bucket. The bucket named in the error is counted
    // from 1.
    if (!b["from"].isDouble() || !(b["to"].isDouble() || b["to"].isNull()) ||
        !whole(b["count"], r.count))
      return bad(QString("has a return_distribution bucket without from, to and count (the %1)")
                     .arg(out.returns.size() + 1));
    r.from = b["from"].toDouble();
    if (b["to"].isDouble()) r.to = b["to"].toDouble();
    r.label = b["label"].toString();
    if (r.label.isEmpty())
      r.label = r.to ? QString("£%1 to £%2").arg(r.from, 0, 'f', 2).arg(*r.to, 0, 'f', 2)
                     : QString("£%1 and more").arg(r.from, 0, 'f', 2);
    // Without a share in the file, it is worked out as count over games: 50 of 200 games gives
    // 0.25. When there are no games, it is 0.
    r.share = b["share"].isDouble() ? b["share"].toDouble()
              : out.games > 0       ? static_cast<double>(r.count) / static_cast<double>(out.games)
                                    : 0;
    out.returns.push_back(r);
  }
  if (out.returns.empty()) return bad("has an empty return_distribution");

  QJsonValue sessions = o["sessions"];
  if (!sessions.isUndefined() && !sessions.isNull()) {
    QJsonObject s = sessions.toObject();
    SessionLengths l;
    // toObject on a non-object yields an empty object, so the isObject test is what rejects it. A
    // missing `unfinished` stays 0, and missing length lists stay empty.
    if (!sessions.isObject() || !s["budget"].isDouble() || !whole(s["played"], l.played) ||
        !(s["unfinished"].isUndefined() || whole(s["unfinished"], l.unfinished)) ||
        !lengths_of(s["lengths"], l.lengths) ||
        !lengths_of(s["unfinished_lengths"], l.unfinished_lengths))
      return bad("has sessions without budget, played and lengths in order of games");
    l.budget = s["budget"].toDouble();
    out.sessions = l;
  }
  return true;
}

}  // namespace plindle
