// The image store: every named image of the machine, drawn by the program at the window's zoom
// and device pixel ratio, plus the artwork of the side screens.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "ground/images.hpp"

namespace plindle {

class ImageStore {
 public:
  ImageStore();
  ~ImageStore();
  ImageStore(const ImageStore&) = delete;
  ImageStore& operator=(const ImageStore&) = delete;

  // The size of a named image at 100% zoom (an empty size for Image::none).
  static QSize base_size(Image image);

  // Checks the engine's image table against the artwork: true when every named image has a way
  // to be made; otherwise false and *error names the first that has none
  // ("no artwork for image 'cash7dark'").
  static bool check(QString* error);

  // What the check reads: the images that have artwork, each with the resources (SVG sources
  // and fonts) it is drawn from.
  struct Artwork {
    Image image;
    QStringList sources;
  };
  static QList<Artwork> artwork();
  // The check against a given list of artwork and a given test for resources, so that a test
  // can take an image or a source away.
  static bool check(const QList<Artwork>& artwork,
                    const std::function<bool(const QString&)>& source_exists, QString* error);

  // Renders every named image for a scale (a zoom of 1, 1.5 or 2, or the one that fits a full
  // screen) and device pixel ratio, cached by scale
  // (building the same zoom and ratio again is free). False with *error naming the image that
  // failed.
  bool build(double zoom, qreal device_pixel_ratio, QString* error = nullptr);

  // Makes a scale current without drawing anything yet: each image is drawn when it is first
  // asked for, and draw_more() draws those not asked for yet. The window program opens on this,
  // so its first frame waits only for the pictures it shows. False with *error when the
  // artwork's resources or fonts are missing.
  bool prepare(double zoom, qreal device_pixel_ratio, QString* error = nullptr);
  // Draws up to `count` images of the current scale not drawn yet; true while some are left.
  bool draw_more(int count);
  // Lets go of every scale but the current one (a zoom no longer shown).
  void forget_other_scales();
  // The scales kept, and how many pictures of the current one are drawn.
  std::size_t scales() const { return scales_.size(); }
  std::size_t drawn() const;

  // The image at the built scale: devicePixelRatio() == device_pixel_ratio and its
  // device-independent size == round(base_size * zoom), so that the window draws it 1:1 at
  // zoomed slot rectangles. A null pixmap for Image::none or before a build.
  const QPixmap& pixmap(Image image) const;
  double zoom() const;
  qreal device_pixel_ratio() const;

  // Extra artwork of the side screens, at the same scale: the Statistics window background
  // (426 x 309 at 100%, heading "Statistics") and the splash banner (480 x 300: the name
  // Plindle in the logo's chrome letters, a line of symbols and a line of lamps).
  QPixmap statistics_background() const;
  QPixmap splash_banner() const;

  static constexpr QSize kStatisticsBackgroundSize{426, 309};
  static constexpr QSize kSplashBannerSize{480, 300};

 private:
  struct Scale;
  bool new_scale(double zoom, qreal device_pixel_ratio, QString* error);
  std::map<std::pair<double, qreal>, std::unique_ptr<Scale>> scales_;
  Scale* current_ = nullptr;
};

// The lettering fonts, loaded once from the resources: family names.
QString lettering_family();  // Liberation Sans Narrow (bold)
QString legend_family();     // Liberation Sans (Arial metrics)

// The application icon drawn from the logo (several sizes).
QIcon application_icon();

// Every named image at its size with its name beneath, grouped as in the image table, at a zoom.
QImage contact_sheet(double zoom);

}  // namespace plindle
