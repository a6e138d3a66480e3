// The chart of a study: what one paid game returns, and how long sessions on
// a budget last (the share still playing after n paid games).
#pragma once

#include <QWidget>
#include <memory>

#include "windows/charts/study_report.hpp"

class QBarSet;
class QChartView;
class QLabel;
class QLineSeries;

namespace plindle {

class StudyCharts : public QWidget {
 public:
  explicit StudyCharts(const StudyReport& report, QWidget* parent = nullptr);

  // The bars (one a bucket, paid games in each) and the survival curve
  // (none without sessions), for tests.
  QBarSet* bars() const { return bars_; }
  QLineSeries* survival() const { return survival_; }
  QString title() const;

 private:
  QLabel* title_ = nullptr;
  QBarSet* bars_ = nullptr;
  QLineSeries* survival_ = nullptr;
};

constexpr int kStudyWidth = 1200, kStudyPanelHeight = 560;

// The chart of a report laid out at the size of a picture, ready to draw.
std::unique_ptr<StudyCharts> study_chart_of(const StudyReport& report);

// Draws it to `out`: a PNG, or an SVG when its name ends in .svg.
bool save_study_chart(const StudyReport& report, const QString& out, QString& error);

}  // namespace plindle
