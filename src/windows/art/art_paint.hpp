// Painting helpers shared by the machine's artwork: fonts, lettering, colours, SVG sources,
// chrome trims, glass and lamp light.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QRectF>
#include <QString>

class QSvgRenderer;

namespace plindle::art {

// The font files of the resources, which the recipes list among the sources of the images
// lettered with them.
inline constexpr char kNarrowFont[] = ":/fonts/LiberationSansNarrow-Bold.ttf";
inline constexpr char kSansFont[] = ":/fonts/LiberationSans-Regular.ttf";
inline constexpr char kSansBoldFont[] = ":/fonts/LiberationSans-Bold.ttf";

// The embedded fonts, registered once (needs a QGuiApplication). False when a font file is
// missing from the resources.
bool load_fonts();
QString narrow_family();  // Liberation Sans Narrow: the bold condensed face of the glass
QString sans_family();    // Liberation Sans: the caption face, with Arial's metrics

// A font of the glass (Liberation Sans Narrow Bold) or the captions (Liberation Sans), sized in
// pixels of the artwork at 100%.
QFont glass_font(double pixel_size);
QFont sans_font(double pixel_size, bool bold = false);

// How a legend is lettered: fill, an outline round the letters, an optional drop shadow.
struct Lettering {
  QFont font;
  QBrush fill = Qt::white;
  QColor outline = QColor(20, 12, 8);
  double outline_width = 1.0;  // pixels at 100%, outside the letters
  QColor shadow = Qt::transparent;
  QPointF shadow_offset = {0.0, 1.0};
  double shear = 0.0;  // italic slant, x per y
};

// The outline of a text, its base line at y = 0 and its ink centred on x = 0 (or, uncentred,
// starting at the pen position x = 0).
QPainterPath text_path(const QString& text, const QFont& font, double shear = 0.0,
                       bool centred = true);
// The advance width of a text, in pixels at 100%.
double text_advance(const QString& text, const QFont& font);
// The cap height of the lettering faces for a font size.
double cap_height(double font_size);
// Letters a text centred in a box; the font shrinks (never below 70%) until the text fits.
void letter(QPainter& p, const QString& text, const QRectF& box, const Lettering& style);
// Letters a path already placed.
void letter_path(QPainter& p, const QPainterPath& path, const Lettering& style);

// Colour helpers.
QColor mix(const QColor& a, const QColor& b, double t);  // t = 0 gives a, 1 gives b
// The same colour unlit: brightness and saturation scaled down.
QColor unlit(const QColor& c, double brightness = 0.35, double saturation = 0.7);
QColor lighter(const QColor& c, double t);  // toward white
QColor darker(const QColor& c, double t);   // toward black
QString hex(const QColor& c);               // "#rrggbb"

// An SVG source from the resources, parsed once. `recolour` replaces strings of the source
// (usually its key colours) before parsing, so that one design serves several colours.
using Recolour = QList<QPair<QString, QString>>;
QSvgRenderer& svg(const QString& resource, const Recolour& recolour = {});
// Renders an SVG source over a rectangle of the painter.
void draw_svg(QPainter& p, const QString& resource, const QRectF& box,
              const Recolour& recolour = {});
// Bounds of an element of an SVG source, in the coordinates of `box` it would be drawn into.
QRectF svg_element(const QString& resource, const QString& id, const QRectF& box);
// True when the resource exists.
bool has_source(const QString& resource);

// A chrome trim: a ring of width w just inside `outer`, lit from the top left.
void chrome_ring(QPainter& p, const QRectF& outer, double w, double radius);
// A chrome rule: a thin horizontal bar.
void chrome_bar(QPainter& p, const QRectF& r);
// A glass panel: a vertical gradient with a faint diagonal grain.
void glass(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, double radius,
           double grain = 0.06);
// A faint diagonal grain over a shape, as on printed glass.
void grain(QPainter& p, const QRectF& r, double radius, double alpha);
// The soft halo of a lit lamp round a circle: a few pixels outside it.
void halo_circle(QPainter& p, const QPointF& centre, double radius, const QColor& c, double spread);
// Sunburst rays from a centre, alternating two colours.
void rays(QPainter& p, const QPointF& centre, double length, int count, const QColor& a,
          const QColor& b, double turn = 0.0);

// Draws an image rendered at device resolution so that its top-left corner falls on the
// device pixel nearest to the point of the painter's current coordinates: no resampling.
void blit(QPainter& p, const QPointF& top_left, const QImage& image);
// The device pixels a rectangle of the painter covers.
QRect device_rect(const QPainter& p, const QRectF& r);

// A box blur of a premultiplied image along one direction: each pixel the mean of the 2r + 1
// pixels around it.
QImage box_blur(const QImage& image, int radius, Qt::Orientation direction);

// A transparent image of the given device size, ready to paint on.
QImage canvas(QSize device_size);

}  // namespace plindle::art
