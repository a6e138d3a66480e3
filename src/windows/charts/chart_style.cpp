// The charts' shared look.
#include "windows/charts/chart_style.hpp"

#include <QChart>
#include <QColor>
#include <QLegend>
#include <QMargins>
#include <QPalette>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWidget>

namespace plindle {

// Auto-fill is what makes Qt paint the white Window colour behind the children, including when the
// sheet is rendered to a picture. The returned layout belongs to `sheet`.
QVBoxLayout* white_sheet(QWidget* sheet) {
  sheet->setAutoFillBackground(true);
  QPalette pal = sheet->palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  sheet->setPalette(pal);
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(0);
  return layout;
}

// `f` is taken by value, so the caller's font is left as it was.
QFont sized(QFont f, double points, bool bold) {
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// The chart has no parent. It belongs to the caller until it is handed to a view, as StudyCharts
// does for each panel.
QChart* chart_panel(const QString& title) {
  auto* c = new QChart;
  c->setTitle(title);
  QFont f;
  c->setTitleFont(sized(f, 11.5, true));
  c->legend()->setAlignment(Qt::AlignTop);
  c->legend()->setFont(sized(f, 10));
  c->setMargins(QMargins(6, 2, 10, 4));
  c->setBackgroundRoundness(0);
  return c;
}

QValueAxis* value_axis(const QString& title) {
  auto* a = new QValueAxis;
  a->setTitleText(title);
  QFont f;
  a->setTitleFont(sized(f, 10));
  a->setLabelsFont(sized(f, 9.5));
  a->setGridLineColor(QColor(225, 225, 225));
  return a;
}

}  // namespace plindle
