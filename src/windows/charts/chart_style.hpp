// The look the charts share: their panels, axes and lettering sizes.
#pragma once

#include <QFont>
#include <QString>

class QChart;
class QValueAxis;
class QVBoxLayout;
class QWidget;

namespace plindle {

// Makes `sheet` black on white, as a chart is printed, and gives it the
// column its title and panels stand in.
QVBoxLayout* white_sheet(QWidget* sheet);
// `f` at `points`, bold or not.
QFont sized(QFont f, double points, bool bold = false);
// A panel under its title, the legend at the top, white without round corners.
QChart* chart_panel(const QString& title);
// A value axis with its title, in the panels' lettering and a light grid.
QValueAxis* value_axis(const QString& title);

}  // namespace plindle
