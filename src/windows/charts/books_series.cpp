// Reading a series a row at a time: a block of bytes in hand, no text per cell.
#include "windows/charts/books_series.hpp"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace plindle {

namespace {

// NaN never equals itself, so two unknown figures are made to compare equal here.
bool same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Negatives become 0 and fractions are truncated. For example, 1234567 gives "1,234,567": a comma
// goes before each digit with a multiple of three digits left after it.
QString with_commas(double n) {
  QString digits = QString::number(static_cast<qulonglong>(std::max(n, 0.0))), out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The columns a chart needs, by their names in the header.
enum Needed { games, payout, ci_low, ci_high, drift, streak_pot, actual, kNeeded };
// The names are in the order of Needed, so kNames[n] names column n.
constexpr std::array<std::string_view, kNeeded> kNames = {
    "games", "payout_percent", "return_ci_low", "return_ci_high",
    "drift", "streak_pot",     "actual_percent"};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // A trailing '\r' is dropped too, so CRLF files read the same.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A figure of a row: empty is unknown; anything but a whole number is a failure.
bool figure(std::string_view s, double& v) {
  s = trimmed(s);
  if (s.empty()) {
    v = kUnknown;
    return true;
  }
  // from_chars takes no leading '+', so one is removed first.
  if (s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole field must be consumed: "12x" fails.
  return ec == std::errc() && end == s.data() + s.size();
}

// The lines of a file, a block at a time.
class Lines {
 public:
  explicit Lines(QFile& file) : file_(file) {}
  // Returned lines exclude the '\n' and point into buffer_, so each stays valid only until the
  // next call. A last line without a newline is returned once the file ends.
  bool next(std::string_view& line) {
    for (;;) {
      std::size_t end = buffer_.find('\n', start_);
      if (end != std::string::npos) {
        line = std::string_view(buffer_).substr(start_, end - start_);
        start_ = end + 1;
        return true;
      }
      if (done_) {
        if (start_ >= buffer_.size()) return false;
        line = std::string_view(buffer_).substr(start_);
        start_ = buffer_.size();
        return true;
      }
      // Consumed bytes are dropped before another block of up to 1 MiB is appended.
      buffer_.erase(0, start_);
      start_ = 0;
      std::size_t had = buffer_.size();
      buffer_.resize(had + kBlock);
      qint64 got = file_.read(buffer_.data() + had, kBlock);
      buffer_.resize(had + static_cast<std::size_t>(std::max<qint64>(got, 0)));
      // End of file and a read error both end reading; the caller tells them apart through
      // file.error().
      done_ = got <= 0;
    }
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  QFile& file_;
  std::string buffer_;
  std::size_t start_ = 0;
  bool done_ = false;
};

}  // namespace

bool BooksPoint::operator==(const BooksPoint& o) const {
  return same(games, o.games) && same(payout, o.payout) && same(band_low, o.band_low) &&
         same(band_high, o.band_high) && same(drift, o.drift) && same(streak_pot, o.streak_pot) &&
         same(actual_percent, o.actual_percent);
}

QString SeriesInfo::title() const {
  QStringList parts;
  if (!strategy.isEmpty()) parts << "strategy " + strategy;
  if (!seed.isEmpty()) parts << "seed " + seed;
  if (!machine.isEmpty()) parts << "machine " + machine;
  parts << with_commas(games) + (games == 1 ? " paid game" : " paid games");
  return parts.join(", ");
}

bool read_series_rows(const QString& path, SeriesInfo& info,
                      const std::function<void(const BooksPoint&)>& row, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = "cannot read the series '" + path + "': " + file.errorString();
    return false;
  }
  // info starts empty on every call, so nothing from an earlier read survives.
  info = {};
  Lines lines(file);
  std::array<int, kNeeded> column{};
  bool header = false;
  std::vector<std::string_view> fields;
  std::string_view text;
  // line_no counts blank and comment lines too, so error messages match the file's line numbers.
  for (long line_no = 1; lines.next(text); ++line_no) {
    if (trimmed(text).empty()) continue;
    if (text.front() == '#') {
      // # plindle simulate strategy=basic seed=1 games=1000000 jobs=1
      QString comment = QString::fromUtf8(text.substr(1).data(), text.size() - 1).trimmed();
      for (const QString& word : comment.split(' ', Qt::SkipEmptyParts)) {
        // "seed=1" gives key "seed" and value "1"; a word without '=' gets an empty value and sets
        // nothing.
        QString key = word.section('=', 0, 0), value = word.section('=', 1);
        if (key == "strategy") info.strategy = value;
        if (key == "seed") info.seed = value;
        if (key == "machine") info.machine = value;
      }
      continue;
    }
    fields.clear();
    // Empty fields are kept: "a,,b" gives three fields.
    for (std::size_t from = 0;;) {
      std::size_t comma = text.find(',', from);
      fields.push_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    if (!header) {
      // The first line that is neither blank nor a comment is the header; with a repeated name,
      // its first column wins.
      column.fill(-1);
      for (std::size_t i = 0; i < fields.size(); ++i)
        for (int n = 0; n < kNeeded; ++n)
          if (column[n] < 0 && trimmed(fields[i]) == kNames[n]) column[n] = static_cast<int>(i);
      for (int n = 0; n < kNeeded; ++n) {
        if (column[n] < 0) {
          error = "the series '" + path + "' has no column " + QString::fromUtf8(kNames[n]);
          return false;
        }
      }
      header = true;
      continue;
    }
    std::array<double, kNeeded> v{};
    bool ok = true;
    for (int n = 0; n < kNeeded; ++n) {
      auto i = static_cast<std::size_t>(column[n]);
      // A short row leaves its last figures unknown.
      ok = ok && (i < fields.size() ? figure(fields[i], v[n]) : (v[n] = kUnknown, true));
    }
    // An empty or unknown games figure fails the row, as does any field that is not a number.
    if (!ok || std::isnan(v[games])) {
      error = QString("%1:%2: a figure that is not a number").arg(path).arg(line_no);
      return false;
    }
    BooksPoint p;
    p.games = v[games];
    p.payout = v[payout];
    // The interval columns are returns per pound: 0.83 becomes 83.
    p.band_low = v[ci_low] * 100;  // the return per pound, as a percentage
    p.band_high = v[ci_high] * 100;
    p.drift = v[drift];
    p.streak_pot = v[streak_pot];
    p.actual_percent = v[actual];
    // info.games is the largest games figure seen, whatever the row order.
    info.games = info.rows == 0 ? p.games : std::max(info.games, p.games);
    ++info.rows;
    row(p);
  }
  if (file.error() != QFileDevice::NoError) {
    error = "cannot read the series '" + path + "': " + file.errorString();
    return false;
  }
  if (!header) {
    error = "the series '" + path + "' has no header line";
    return false;
  }
  if (info.rows == 0) {
    error = "the series '" + path + "' has no rows";
    return false;
  }
  return true;
}

// The points are moved into out even when the read fails, so out holds the rows read before the
// failure.
bool read_series(const QString& path, BooksSeries& out, QString& error) {
  out = {};
  std::vector<BooksPoint> points;
  bool ok = read_series_rows(
      path, out, [&](const BooksPoint& p) { points.push_back(p); }, error);
  out.points = std::move(points);
  return ok;
}

// Each curve receives only finite figures; the band needs both ends, and Actual % needs at least
// one game.
void BooksCurves::add(const BooksPoint& p) {
  games = points == 0 ? p.games : std::max(games, p.games);
  ++points;
  if (std::isfinite(p.payout)) payout.add(p.games, p.payout);
  if (std::isfinite(p.band_low) && std::isfinite(p.band_high)) {
    band_low.add(p.games, p.band_low);
    band_high.add(p.games, p.band_high);
  }
  if (std::isfinite(p.drift)) drift.add(p.games, p.drift);
  if (std::isfinite(p.streak_pot)) streak_pot.add(p.games, p.streak_pot);
  if (std::isfinite(p.actual_percent) && p.games > 0) actual.add(p.games, p.actual_percent);
}

}  // namespace plindle
