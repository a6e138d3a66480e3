// Charts to PNG or SVG.
#include "windows/charts/chart_picture.hpp"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>

namespace plindle {

bool save_chart_picture(QWidget& w, const QString& out, const QString& title,
                        const QString& description, QString& error) {
  bool saved = false;
  if (out.endsWith(".svg", Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(out);
    svg.setSize(w.size());
    svg.setViewBox(w.rect());
    svg.setTitle(title);
    svg.setDescription(description);
    QPainter painter;
    // The generator opens its file only once drawing starts: check it was written.
    if (painter.begin(&svg)) {
      w.render(&painter);
      saved = painter.end() && QFileInfo(out).size() > 0;
    }
  } else {
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    w.render(&painter);
    painter.end();
    saved = image.save(out);
  }
  if (!saved) error = "cannot write the chart '" + out + "'";
  return saved;
}

}  // namespace plindle
