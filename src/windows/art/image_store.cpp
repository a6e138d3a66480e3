// The image store: renders the recipe book at a scale and keeps each scale it has built.
#include "windows/art/image_store.hpp"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <iterator>
#include <vector>

#include "windows/art/art_paint.hpp"
#include "windows/art/art_pieces.hpp"
#include "windows/art/art_recipes.hpp"

namespace plindle {

namespace {

QString name_of(Image image) {
  const std::string_view n = image_name(image);
  return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

// Each side is rounded on its own, so 426 x 309 at zoom 1.5 becomes 639 x 464 (463.5 rounds up).
QSize zoomed(QSize base, double zoom) {
  return {qRound(base.width() * zoom), qRound(base.height() * zoom)};
}

// True when some pixel of the image is not transparent.
bool has_ink(const QImage& image) {
  // Each scanline is read as an array of QRgb, so this scan expects the canvas image to be in a
  // 32-bit format; it stops at the first pixel with any alpha.
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 0) return true;
  }
  return false;
}

// Paints a piece at 100% coordinates into an image of the zoomed size at the device ratio; a
// null pixmap when nothing was painted.
QPixmap render(QSize base, double zoom, qreal ratio, const std::function<void(QPainter&)>& paint) {
  // For example, a 120 x 90 piece at zoom 1.5 and ratio 2 gives 180 x 135 logical and 360 x 270
  // device pixels. The painter is then scaled by 3 on each axis, so recipes always paint in their
  // 100% coordinates.
  const QSize logical = zoomed(base, zoom);
  const QSize device(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
  QImage image = art::canvas(device);
  {
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.scale(static_cast<double>(device.width()) / base.width(),
            static_cast<double>(device.height()) / base.height());
    paint(p);
  }
  // An image with no visible pixel becomes a null pixmap, which build() reports as an empty image.
  if (!has_ink(image)) return {};
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  // Tagging the ratio makes deviceIndependentSize() equal the zoomed logical size, which is what
  // pixmap() promises.
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

}  // namespace

QSize ImageStore::base_size(Image image) {
  const art::Recipe* r = art::find_recipe(image);
  return r ? r->size : QSize();
}

QList<ImageStore::Artwork> ImageStore::artwork() {
  QList<Artwork> list;
  for (const art::Recipe& r : art::recipes()) list.append({r.image, r.sources});
  return list;
}

bool ImageStore::check(QString* error) {
  return check(
      artwork(), [](const QString& s) { return QFile::exists(s); }, error);
}

bool ImageStore::check(const QList<Artwork>& artwork,
                       const std::function<bool(const QString&)>& source_exists, QString* error) {
  // Walks every Image value strictly between none and kCount and reports only the first problem
  // found, so later problems stay hidden until that one is gone.
  for (int i = static_cast<int>(Image::none) + 1; i < static_cast<int>(Image::kCount); ++i) {
    const auto image = static_cast<Image>(i);
    const auto it = std::find_if(artwork.begin(), artwork.end(),
                                 [image](const Artwork& a) { return a.image == image; });
    QString problem;
    if (it == artwork.end()) {
      problem = QString("no artwork for image '%1'").arg(name_of(image));
    } else {
      // Only the first missing source of an image is named; an image whose source list is empty
      // always passes.
      for (const QString& source : it->sources) {
        if (source_exists(source)) continue;
        problem = QString("no artwork for image '%1': its source %2 is missing")
                      .arg(name_of(image), source);
        break;
      }
    }
    if (!problem.isEmpty()) {
      if (error) *error = problem;
      return false;
    }
  }
  return true;
}

// A scale of the store: its pictures, drawn when first asked for (a null
// pixmap that was tried stays null).
struct ImageStore::Scale {
  // The kit is built for device pixels per 100% pixel, for example 3 at zoom 1.5 and ratio 2.
  Scale(double z, qreal ratio) : zoom(z), device_pixel_ratio(ratio), kit(z * ratio) {}
  double zoom;
  qreal device_pixel_ratio;
  art::Kit kit;
  std::array<QPixmap, static_cast<std::size_t>(Image::kCount)> pixmaps;
  // Kept apart from the pixmaps so that a picture which came out null is remembered as tried and
  // is not painted again.
  std::array<bool, static_cast<std::size_t>(Image::kCount)> drawn{};
  QPixmap statistics_background, splash_banner;
  bool statistics_drawn = false, splash_drawn = false;

  const QPixmap& picture(Image image) {
    const auto i = static_cast<std::size_t>(image);
    if (!drawn[i]) {
      // Marked before painting, so an image with no recipe stays null and is never looked up
      // again.
      drawn[i] = true;
      if (const art::Recipe* r = art::find_recipe(image))
        pixmaps[i] =
            render(r->size, zoom, device_pixel_ratio, [&](QPainter& p) { r->paint(p, kit); });
    }
    return pixmaps[i];
  }
};

ImageStore::ImageStore() = default;
ImageStore::~ImageStore() = default;

bool ImageStore::new_scale(double zoom, qreal device_pixel_ratio, QString* error) {
  // Written as negations so that NaN is rejected along with zero and negative values.
  if (!(zoom > 0) || !(device_pixel_ratio > 0)) {
    if (error)
      *error = QString("no scale %1 at device pixel ratio %2").arg(zoom).arg(device_pixel_ratio);
    return false;
  }
  // The key compares doubles exactly, so 1.5 and a computed 1.5000001 make two separate scales.
  const auto key = std::make_pair(zoom, device_pixel_ratio);
  // A scale already kept is reused without repeating the artwork check or the font load.
  if (auto it = scales_.find(key); it != scales_.end()) {
    current_ = it->second.get();
    return true;
  }
  QString problem;
  if (!check(&problem)) {
    if (error) *error = problem;
    return false;
  }
  if (!art::load_fonts()) {
    if (error) *error = "the lettering fonts are missing from the resources";
    return false;
  }
  // The Scale lives on the heap behind a unique_ptr, so current_ stays valid while its map entry
  // exists.
  current_ =
      scales_.emplace(key, std::make_unique<Scale>(zoom, device_pixel_ratio)).first->second.get();
  return true;
}

bool ImageStore::build(double zoom, qreal device_pixel_ratio, QString* error) {
  if (!new_scale(zoom, device_pixel_ratio, error)) return false;
  for (const art::Recipe& r : art::recipes()) {
    // picture() paints any image not tried yet, so this loop is also what renders the whole scale.
    if (current_->picture(r.image).isNull()) {
      if (error) *error = QString("the image '%1' came out empty").arg(name_of(r.image));
      // A scale that did not build whole is not kept.
      scales_.erase(std::make_pair(zoom, device_pixel_ratio));
      current_ = nullptr;
      return false;
    }
  }
  // The side artwork is painted now so later calls are cheap, but a null result here does not fail
  // the build.
  statistics_background();
  splash_banner();
  return true;
}

bool ImageStore::prepare(double zoom, qreal device_pixel_ratio, QString* error) {
  return new_scale(zoom, device_pixel_ratio, error);
}

// count is spent only on images not yet tried. With count 2 and five left, two are drawn and the
// third returns true. When the last images are drawn, the loop ends and returns false.
bool ImageStore::draw_more(int count) {
  if (!current_) return false;
  for (const art::Recipe& r : art::recipes()) {
    if (current_->drawn[static_cast<std::size_t>(r.image)]) continue;
    if (count-- <= 0) return true;
    current_->picture(r.image);
  }
  return false;
}

// Counts images that were tried, including ones that came out null; the side artwork is not
// counted.
std::size_t ImageStore::drawn() const {
  if (!current_) return 0;
  return static_cast<std::size_t>(std::count(current_->drawn.begin(), current_->drawn.end(), true));
}

void ImageStore::forget_other_scales() {
  // erase() returns the next iterator. With no current scale, every scale is removed.
  for (auto it = scales_.begin(); it != scales_.end();)
    it = it->second.get() == current_ ? std::next(it) : scales_.erase(it);
}

const QPixmap& ImageStore::pixmap(Image image) const {
  static const QPixmap none;
  // The static null pixmap gives callers a reference that is valid for every rejected request.
  if (!current_ || image == Image::none || image >= Image::kCount) return none;
  // A const lookup can still paint, because the Scale is reached through a non-const pointer.
  return current_->picture(image);
}

double ImageStore::zoom() const {
  return current_ ? current_->zoom : 1.0;
}

qreal ImageStore::device_pixel_ratio() const {
  return current_ ? current_->device_pixel_ratio : 1.0;
}

// Painted once per scale, on the first call; a null result is kept and returned from then on.
QPixmap ImageStore::statistics_background() const {
  if (!current_) return {};
  Scale& s = *current_;
  if (!s.statistics_drawn) {
    s.statistics_drawn = true;
    s.statistics_background =
        render(kStatisticsBackgroundSize, s.zoom, s.device_pixel_ratio,
               [&](QPainter& p) { art::paint_statistics_background(p, s.kit); });
  }
  return s.statistics_background;
}

QPixmap ImageStore::splash_banner() const {
  if (!current_) return {};
  Scale& s = *current_;
  if (!s.splash_drawn) {
    s.splash_drawn = true;
    s.splash_banner = render(kSplashBannerSize, s.zoom, s.device_pixel_ratio,
                             [&](QPainter& p) { art::paint_splash_banner(p, s.kit); });
  }
  return s.splash_banner;
}

QString lettering_family() {
  // The load result is ignored, so the family name is returned even when the fonts failed to load.
  art::load_fonts();
  return art::narrow_family();
}

QString legend_family() {
  art::load_fonts();
  return art::sans_family();
}

QIcon application_icon() {
  art::load_fonts();
  QIcon icon;
  // Each size is drawn at ratio 1 and added as its own pixmap.
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(art::icon_image(size)));
  return icon;
}

QImage contact_sheet(double zoom) {
  ImageStore store;
  // A private store at ratio 1 is used, so any build failure yields an empty sheet.
  if (!store.build(zoom, 1.0)) return {};
  const double margin = 16 * zoom, gap = 14 * zoom, label = 16 * zoom, title = 30 * zoom;
  const double width = 1100 * zoom;
  QFont title_font(lettering_family());
  title_font.setBold(true);
  title_font.setPixelSize(qRound(18 * zoom));
  QFont label_font(legend_family());
  label_font.setPixelSize(qRound(11 * zoom));

  struct Placed {
    Image image;
    QPointF at;
  };
  struct Heading {
    QString text;
    QPointF at;
  };
  std::vector<Placed> placed;
  std::vector<Heading> headings;
  double y = margin;
  for (const art::ImageGroup& g : art::image_groups()) {
    headings.push_back({g.title, QPointF(margin, y + title * 0.7)});
    y += title;
    double x = margin, row = 0;
    // Each group covers its images from first to last inclusive.
    for (int i = static_cast<int>(g.first); i <= static_cast<int>(g.last); ++i) {
      const auto image = static_cast<Image>(i);
      const QSize s = store.pixmap(image).deviceIndependentSize().toSize();
      // Starts a new row when the image would cross the right margin. The first image of a row is
      // never wrapped, even when it is wider than the sheet.
      if (x > margin && x + s.width() > width - margin) {
        x = margin;
        y += row + label + gap;
        row = 0;
      }
      placed.push_back({image, QPointF(x, y)});
      // Each slot is at least 60 px at 100% wide, which leaves room for the name beneath a narrow
      // image.
      x += std::max<double>(s.width(), 60 * zoom) + gap;
      row = std::max<double>(row, s.height());
    }
    // After each group the layout moves down by its tallest row, one label and one and a half
    // gaps.
    y += row + label + gap * 1.5;
  }
  // The height is known only after the layout pass above, which is why placing and painting are
  // done in two passes.
  QImage sheet(QSize(qRound(width), qRound(y + margin)), QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(255, 224, 192));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(QColor(60, 20, 10));
  p.setFont(title_font);
  for (const Heading& h : headings) p.drawText(h.at, h.text);
  p.setFont(label_font);
  for (const Placed& e : placed) {
    const QPixmap& pm = store.pixmap(e.image);
    p.drawPixmap(e.at, pm);
    // The name's baseline sits 0.8 of a label height below the image's bottom edge.
    p.drawText(e.at + QPointF(0, pm.deviceIndependentSize().height() + label * 0.8),
               name_of(e.image));
  }
  return sheet;
}

}  // namespace plindle
