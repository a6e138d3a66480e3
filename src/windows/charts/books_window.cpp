// The Books window and the history it draws.
#include "windows/charts/books_window.hpp"

#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "machine/front_end.hpp"

namespace plindle {

namespace {

// A few repaints a second at most, however fast the games go.
constexpr int kRedrawMs = 250;

// The charts read best at this size; below their least they scroll. The
// window may be lower than the charts, to find room around the machine on a
// small screen, but no narrower: a chart scrolled sideways reads badly.
constexpr QSize kBooksSize(900, 860);
constexpr QSize kChartsLeast(360, 560);
constexpr QSize kWindowLeast(380, 300);

}  // namespace

BooksPoint BooksHistory::point_of(const Machine& m) const {
  BooksPoint p;
  const Tally& t = m.tally;
  p.games = static_cast<double>(t.paid_games);
  p.drift = m.drift;
  p.streak_pot = m.streak_pot;
  p.actual_percent = m.actual_percent;
  if (t.paid_games == 0) return p;
  // The game in hand counts as it stands: the figures are those the
  // simulator would report after this many games.
  ReturnSums all = returns_;
  all.add_game(hand_.so_far(t));
  Ledger l = ledger_of(t, all);
  p.payout = *l.payout_percent;
  if (l.ci_low) {
    p.band_low = *l.ci_low * 100;
    p.band_high = *l.ci_high * 100;
  }
  return p;
}

BooksHistory::Reading BooksHistory::reading_of(const Machine& m) {
  const Tally& t = m.tally;
  return {t.paid_games, GameInHand::totals(t), m.drift, m.streak_pot, m.actual_percent};
}

void BooksHistory::sample(const Machine& m) {
  const Reading read = reading_of(m);
  if (!points_.empty() && read == read_) return;
  const Tally& t = m.tally;
  if (t.paid_games < games_) {  // another machine's counts: start afresh
    std::uint64_t version = version_;
    *this = BooksHistory();
    version_ = version + 1;
  }
  read_ = read;
  if (t.paid_games != games_ || points_.empty()) {
    if (games_ > 0) returns_.add_game(hand_.so_far(t));
    games_ = t.paid_games;
    hand_.begin(t);
    // The last point stays where the stride keeps points, else the new one takes its place.
    if (points_.empty() || static_cast<std::uint64_t>(points_.back().games) % stride_ == 0)
      points_.emplace_back();
    if (points_.size() > kMaxPoints + 1) {
      // Every other point goes: those at a multiple of the doubled stride stay.
      stride_ *= 2;
      std::size_t kept = 0;
      for (std::size_t i = 0; i + 1 < points_.size(); ++i)
        if (static_cast<std::uint64_t>(points_[i].games) % stride_ == 0)
          points_[kept++] = points_[i];
      points_[kept++] = points_.back();
      points_.resize(kept);
    }
  }
  BooksPoint now = point_of(m);
  if (!(now == points_.back())) {
    points_.back() = now;
    ++version_;
  }
}

BooksWindow::BooksWindow(const BooksHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history) {
  setWindowTitle("Plindle: Books");
  setObjectName("frmBooks");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("booksScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  charts_ = new BooksCharts(BooksKind::session, scroll);
  charts_->setMinimumSize(kChartsLeast);
  scroll->setWidget(charts_);
  layout->addWidget(scroll);
  setMinimumSize(kWindowLeast);
  resize(kBooksSize);
  timer_.setInterval(kRedrawMs);
  connect(&timer_, &QTimer::timeout, this, [this] { update_charts(); });
}

void BooksWindow::update_charts() {
  if (history_.version() == drawn_) return;
  drawn_ = history_.version();
  const auto& points = history_.points();
  double games = points.empty() ? 0 : points.back().games;
  charts_->set_title(QString("This session: %1 paid game%2")
                         .arg(static_cast<qulonglong>(games))
                         .arg(games == 1 ? "" : "s"));
  charts_->set_points(points);
}

void BooksWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  update_charts();
  timer_.start();
}

void BooksWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_.stop();
}

QSize BooksWindow::sizeHint() const {
  return kBooksSize;
}

void BooksWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace plindle
