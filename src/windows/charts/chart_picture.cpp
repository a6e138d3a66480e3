// Charts to PNG or SVG.
#include "windows/charts/chart_picture.hpp"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/file_save.hpp"

namespace plindle {

bool save_chart_picture(QWidget& w, const QString& out, const QString& title,
                        const QString& description, QString& error) {
  // Drawn whole in memory, then saved whole or not at all: a chart that
  // cannot be written leaves an earlier one of that name as it was.
  QBuffer drawn;
  drawn.open(QIODevice::WriteOnly);
  bool saved = false;
  if (out.endsWith(".svg", Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setOutputDevice(&drawn);
    svg.setSize(w.size());
    svg.setViewBox(w.rect());
    svg.setTitle(title);
    svg.setDescription(description);
    QPainter painter;
    // The generator opens its file only once drawing starts: check it was written.
    if (painter.begin(&svg)) {
      w.render(&painter);
      saved = painter.end() && drawn.size() > 0;
    }
  } else {
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    w.render(&painter);
    painter.end();
    saved = image.save(&drawn, "PNG");
  }
  std::string why;
  if (saved) {
    const QByteArray& bytes = drawn.data();
    saved = replace_file(
        QFile::encodeName(out).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), why);
  }
  if (!saved)
    error = "cannot write the chart '" + out + "'" +
            (why.empty() ? QString() : ": " + QString::fromStdString(why));
  return saved;
}

}  // namespace plindle
