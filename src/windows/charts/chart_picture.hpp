// A widget of charts drawn to a picture file.
#pragma once

#include <QString>

class QWidget;

namespace plindle {

// Draws `w` at its size to `out`: a PNG, or an SVG when its name ends in .svg.
bool save_chart_picture(QWidget& w, const QString& out, const QString& title,
                        const QString& description, QString& error);

}  // namespace plindle
