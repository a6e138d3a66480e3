// The study's chart, drawn with Qt Charts.
#include "windows/charts/study_chart.hpp"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "windows/charts/chart_picture.hpp"
#include "windows/charts/chart_style.hpp"

namespace plindle {

namespace {

const QColor kBarBlue(31, 87, 166);
const QColor kSurvivalGreen(40, 130, 60);

// Fewer decimals as the share grows. Shares of 0.25, 0.005 and 0.0004 give 25.0%, 0.50% and
// 0.040%.
QString share_text(double share) {
  double pc = share * 100;
  return QString::number(pc, 'f', pc >= 10 ? 1 : pc >= 0.1 ? 2 : 3) + "%";
}

}  // namespace

// Stacks the page title, the returns panel and, when the report has sessions, the survival panel,
// in that order, on a white sheet.
StudyCharts::StudyCharts(const StudyReport& report, QWidget* parent) : QWidget(parent) {
  auto* layout = white_sheet(this);
  title_ = new QLabel("Plindle's study: " + report.title(), this);
  title_->setFont(sized(font(), 14, true));
  title_->setAlignment(Qt::AlignCenter);
  layout->addWidget(title_);
  // The stretch of 1 makes the panels split the height equally. The lambda captures `layout` by
  // reference, so it must only be called inside the constructor.
  auto view_of = [&](QChart* c) {
    auto* v = new QChartView(c, this);
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumHeight(200);
    layout->addWidget(v, 1);
  };

  // What one paid game returns: a bar a bucket, each labelled with its share.
  QChart* c = chart_panel("What one paid game returns");
  bars_ = new QBarSet("paid games");
  bars_->setColor(kBarBlue);
  bars_->setBorderColor(kBarBlue);
  bars_->setLabelColor(Qt::black);
  QStringList categories;
  double most = 0;
  // One bar for each bucket, in report order. The share goes on a second line of the category
  // label. `most` tracks the tallest bar so the axis can be sized.
  for (const ReturnBucket& b : report.returns) {
    *bars_ << static_cast<double>(b.count);
    most = std::max(most, static_cast<double>(b.count));
    categories << b.label + "\n" + share_text(b.share);
  }
  auto* series = new QBarSeries(c);
  series->append(bars_);
  series->setLabelsVisible(true);
  series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  series->setLabelsFormat("@value");
  c->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  x->setLabelsFont(sized(QFont(), 9));
  x->setTitleText("returned by the game (and its share of paid games)");
  x->setTitleFont(sized(QFont(), 10));
  QValueAxis* y = value_axis("paid games");
  // The 8% headroom keeps the value labels above the bars inside the plot. The floor of 1 keeps
  // the range valid when every count is 0. applyNiceNumbers may then widen the range further.
  y->setRange(0, std::max(most * 1.08, 1.0));  // room for the labels above the bars
  y->applyNiceNumbers();
  y->setLabelFormat("%.0f");
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  c->legend()->hide();
  view_of(c);

  // With no sessions, the page has the bar panel only and survival_ stays null.
  if (!report.sessions) return;
  // The share of sessions still playing after n paid games, a step a length.
  const SessionLengths& s = *report.sessions;
  c = chart_panel(
      QString("Sessions on a budget of £%1 still playing after n paid games (%2 sessions)")
          .arg(s.budget, 0, 'f', 2)
          .arg(s.played + s.unfinished));
  survival_ = new QLineSeries(c);
  survival_->setName("sessions still playing");
  survival_->setPen(QPen(kSurvivalGreen, 2));
  // The curve can only change at 0, at each finished length, and one game after each cut-off
  // length. survival() counts a cut-off session as playing through its length, so it drops out one
  // game later. Sorting and de-duplicating gives one step for each change.
  std::vector<std::uint64_t> steps = {0};
  for (auto [games, n] : s.lengths) steps.push_back(games);
  for (auto [games, n] : s.unfinished_lengths) steps.push_back(games + 1);
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  std::uint64_t end = s.longest() + 1;
  double before = 0;
  // Draws a staircase: a flat segment at the previous share, then a vertical drop. For steps 0 and
  // 5 with shares 100 and 40, the points are (0,100), (5,100), (5,40).
  for (std::size_t i = 0; i < steps.size(); ++i) {
    double share = s.survival(steps[i]) * 100;
    auto at = static_cast<double>(steps[i]);
    if (i > 0) *survival_ << QPointF(at, before);
    *survival_ << QPointF(at, share);
    before = share;
  }
  *survival_ << QPointF(static_cast<double>(end), before);
  c->addSeries(survival_);
  QValueAxis* games = value_axis("paid games (n)");
  games->setRange(0, static_cast<double>(end));
  games->applyNiceNumbers();
  games->setLabelFormat("%.0f");
  QValueAxis* share = value_axis("still playing (%)");
  share->setRange(0, 100);
  share->setLabelFormat("%.0f");
  c->addAxis(games, Qt::AlignBottom);
  c->addAxis(share, Qt::AlignLeft);
  survival_->attachAxis(games);
  survival_->attachAxis(share);
  view_of(c);
}

QString StudyCharts::title() const {
  return title_->text();
}

std::unique_ptr<StudyCharts> study_chart_of(const StudyReport& report) {
  auto charts = std::make_unique<StudyCharts>(report);
  // WA_DontShowOnScreen lets show() lay out the chart views at picture size without a window
  // appearing. The height allows one panel, or two when there are sessions.
  charts->setAttribute(Qt::WA_DontShowOnScreen);
  charts->resize(kStudyWidth, kStudyPanelHeight * (report.sessions ? 2 : 1));
  charts->show();  // lays the panels out
  return charts;
}

bool save_study_chart(const StudyReport& report, const QString& out, QString& error) {
  std::unique_ptr<StudyCharts> charts = study_chart_of(report);
  // The report's title becomes the picture's description.
  return save_chart_picture(*charts, out, "Plindle's study", report.title(), error);
}

}  // namespace plindle
