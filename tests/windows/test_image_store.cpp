// Tests of the image store: the artwork check, the sizes and scales of every named image, lit
// against dark lamps, the reel windows and the nudge panel against their tables.
//
// With PLINDLE_ART_DIR set, the test also writes contact sheets, a mock of the machine window
// and the side screens' artwork at 100%, 150% and 200% there, to look at.
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "ground/shared.hpp"
#include "ground/slots.hpp"
#include "reels/strip.hpp"
#include "windows/art/art_paint.hpp"
#include "windows/art/art_pieces.hpp"
#include "windows/art/image_store.hpp"
#include "windows/art/led_display.hpp"
#include "windows/art/led_font.hpp"
#include "windows/machine/machine_view.hpp"

using namespace plindle;

Q_DECLARE_METATYPE(plindle::Image)

namespace {

QString name_of(Image image) {
  const std::string_view n = image_name(image);
  return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

std::vector<Image> all_images() {
  std::vector<Image> v;
  for (int i = static_cast<int>(Image::none) + 1; i < static_cast<int>(Image::kCount); ++i)
    v.push_back(static_cast<Image>(i));
  return v;
}

QImage rgb(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Mean luminance (0..255) of a region, the image seen over black.
double luminance(const QImage& image, QRect region = {}) {
  if (region.isNull()) region = image.rect();
  double sum = 0;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = region.left(); x <= region.right(); ++x)
      sum += 0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
  }
  return sum / (static_cast<double>(region.width()) * region.height());
}

// The start-up picture of each slot of the machine window.
Image startup_image(SlotId s) {
  switch (s) {
    case SlotId::toplogo: return Image::title;
    case SlotId::Picture1: return Image::coins;
    case SlotId::Image1: return Image::gridframe;
    case SlotId::reel1: return Image::bcm;
    case SlotId::reel2: return Image::cbp;
    case SlotId::reel3: return Image::sms;
    case SlotId::nudgepanel: return Image::nudge0;
    case SlotId::Label1: return Image::legend;
    case SlotId::nudgenow: return Image::nudgenowpiclight;
    case SlotId::image3: return Image::paytable;
    case SlotId::Image2: return Image::blueband;
    case SlotId::cancelbutton: return Image::cancelpicdark;
    case SlotId::stopper: return Image::stoppicdark;
    case SlotId::start: return Image::startpicdark;
    default: break;
  }
  const int i = static_cast<int>(s);
  if (i >= static_cast<int>(SlotId::grid1) && i <= static_cast<int>(SlotId::grid9))
    return Image::slight;
  if (i >= static_cast<int>(SlotId::hold1) && i <= static_cast<int>(SlotId::hold3))
    return Image::holdpicdark;
  if (s == SlotId::cash11) return cash_light(11);
  return cash_light(i - static_cast<int>(SlotId::cash1) + 1);
}

// The machine window as it looks at start-up: every slot's picture at its place over the
// window's background colour, later slots over earlier ones; the display as a black box.
QImage mock_window(const ImageStore& store, double zoom, bool lit) {
  QImage window(QSize(qRound(792 * zoom), qRound(554 * zoom)), QImage::Format_ARGB32_Premultiplied);
  window.fill(QColor(255, 224, 192));
  QPainter p(&window);
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const auto slot = static_cast<SlotId>(i);
    Image image = startup_image(slot);
    if (lit) {
      if (image == Image::startpicdark) image = Image::startpiclight;
      if (image == Image::holdpicdark) image = Image::nudgepiclight;
      if (image == Image::nudge0) image = Image::nudge123;
      if (slot == SlotId::grid2 || slot == SlotId::grid6) image = Image::sblue;
      if (slot == SlotId::grid7) image = Image::sred;
      if (slot == SlotId::reel2) image = Image::effect2;
      if (slot == SlotId::cash3 || slot == SlotId::cash7)
        image = cash_dark(static_cast<int>(i) - static_cast<int>(SlotId::cash1) + 1);
    }
    const SlotRect r = slot_rect(slot);
    p.drawPixmap(QPointF(qRound(r.left * zoom), qRound(r.top * zoom)), store.pixmap(image));
    if (slot == SlotId::toplogo)
      p.fillRect(QRectF(192 * zoom, 72 * zoom, 390 * zoom, 29 * zoom), QColor(8, 8, 8));
  }
  return window;
}

}  // namespace

class TestImageStore : public QObject {
  Q_OBJECT

 private:
  std::map<int, ImageStore> stores_;  // by zoom x 10

  const ImageStore& store(double zoom) { return stores_.at(qRound(zoom * 10)); }

 private Q_SLOTS:
  void initTestCase() {
    for (double zoom : {1.0, 1.5, 2.0}) {
      QString error;
      QVERIFY2(stores_[qRound(zoom * 10)].build(zoom, 1.0, &error), qPrintable(error));
    }
    const QByteArray dir = qgetenv("PLINDLE_ART_DIR");
    if (dir.isEmpty()) return;
    for (double zoom : {1.0, 1.5, 2.0}) {
      const QString suffix = QString("%1.png").arg(qRound(zoom * 100));
      QVERIFY(contact_sheet(zoom).save(QString("%1/contact-sheet-%2").arg(dir, suffix)));
      QVERIFY(mock_window(store(zoom), zoom, false).save(QString("%1/window-%2").arg(dir, suffix)));
      QVERIFY(
          mock_window(store(zoom), zoom, true).save(QString("%1/window-lit-%2").arg(dir, suffix)));
      QVERIFY(store(zoom).splash_banner().save(QString("%1/splash-%2").arg(dir, suffix)));
      QVERIFY(
          store(zoom).statistics_background().save(QString("%1/statistics-%2").arg(dir, suffix)));
    }
    QVERIFY(application_icon().pixmap(256).save(QString("%1/icon-256.png").arg(dir)));
    QVERIFY(application_icon().pixmap(32).save(QString("%1/icon-32.png").arg(dir)));
    QVERIFY(application_icon().pixmap(16).save(QString("%1/icon-16.png").arg(dir)));
  }

  // The artwork is compiled into the library and found in a program that links it statically.
  void resourcesAreFound() {
    QVERIFY(art::load_fonts());
    QVERIFY(QFile::exists(":/symbols/cherry.svg"));
    QVERIFY(QFile::exists(":/lamp.svg"));
    QVERIFY(QFile::exists(":/fonts/LiberationSansNarrow-Bold.ttf"));
    QCOMPARE(lettering_family(), QString("Liberation Sans Narrow"));
    QCOMPARE(legend_family(), QString("Liberation Sans"));
  }

  void checkFindsEveryImage() {
    QString error;
    QVERIFY2(ImageStore::check(&error), qPrintable(error));
  }

  // The piece files list their own recipes: an image listed twice would be painted twice, the
  // later picture over the earlier, and the check would read the sources of only one.
  void everyImageHasOneRecipe() {
    std::map<Image, int> recipes;
    for (const ImageStore::Artwork& a : ImageStore::artwork()) ++recipes[a.image];
    QVERIFY(!recipes.contains(Image::none));
    for (Image image : all_images())
      QVERIFY2(recipes[image] == 1,
               qPrintable(QString("%1: %2 recipes").arg(name_of(image)).arg(recipes[image])));
  }

  void checkNamesAnImageWithoutArtwork() {
    QList<ImageStore::Artwork> artwork = ImageStore::artwork();
    artwork.removeIf([](const ImageStore::Artwork& a) { return a.image == Image::cash7dark; });
    QString error;
    QVERIFY(!ImageStore::check(
        artwork, [](const QString&) { return true; }, &error));
    QCOMPARE(error, QString("no artwork for image 'cash7dark'"));
  }

  void checkNamesAnImageWhoseSourceIsMissing() {
    // bps is the first image of the image table that shows a bell.
    QString error;
    QVERIFY(!ImageStore::check(
        ImageStore::artwork(), [](const QString& s) { return !s.endsWith("bell.svg"); }, &error));
    QVERIFY2(error.startsWith("no artwork for image 'bps'"), qPrintable(error));
    QVERIFY2(error.contains("bell.svg"), qPrintable(error));
  }

  void everyImageRenders_data() {
    QTest::addColumn<Image>("image");
    QTest::addColumn<double>("zoom");
    for (double zoom : {1.0, 1.5, 2.0})
      for (Image image : all_images())
        QTest::addRow("%s@%d", image_name(image).data(), qRound(zoom * 100)) << image << zoom;
  }
  void everyImageRenders() {
    QFETCH(Image, image);
    QFETCH(double, zoom);
    const QSize base = ImageStore::base_size(image);
    QVERIFY(!base.isEmpty());
    const QPixmap& pm = store(zoom).pixmap(image);
    QCOMPARE(pm.devicePixelRatio(), 1.0);
    QCOMPARE(pm.size(), QSize(qRound(base.width() * zoom), qRound(base.height() * zoom)));
    // Not blank, not one flat colour: count the distinct colours of a sample.
    const QImage im = rgb(pm);
    QSet<QRgb> colours;
    for (int y = 0; y < im.height(); y += 3)
      for (int x = 0; x < im.width(); x += 3) colours.insert(im.pixel(x, y));
    QVERIFY2(colours.size() > 20, qPrintable(QString("%1 colours").arg(colours.size())));
  }

  void imageNoneHasNoPicture() {
    QVERIFY(store(1).pixmap(Image::none).isNull());
    QVERIFY(ImageStore().pixmap(Image::bcm).isNull());
  }

  void scalesAndRatios_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("ratio");
    QTest::newRow("150% at ratio 1") << 1.5 << 1.0;
    QTest::newRow("100% at ratio 2") << 1.0 << 2.0;
    QTest::newRow("full screen on 1280 x 1024") << 1280.0 / 792 << 1.0;
  }
  void scalesAndRatios() {
    QFETCH(double, zoom);
    QFETCH(double, ratio);
    ImageStore s;
    QVERIFY(s.build(zoom, ratio));
    QCOMPARE(s.zoom(), zoom);
    QCOMPARE(s.device_pixel_ratio(), ratio);
    for (Image image : {Image::bcm, Image::cash11light, Image::title, Image::legend}) {
      const QSize logical(qRound(ImageStore::base_size(image).width() * zoom),
                          qRound(ImageStore::base_size(image).height() * zoom));
      const QPixmap& pm = s.pixmap(image);
      QCOMPARE(pm.devicePixelRatio(), ratio);
      QCOMPARE(pm.deviceIndependentSize().toSize(), logical);
      QCOMPARE(pm.size(), logical * ratio);
    }
    const QPixmap stats = s.statistics_background();
    QCOMPARE(stats.deviceIndependentSize().toSize(), QSize(qRound(426 * zoom), qRound(309 * zoom)));
    QCOMPARE(s.splash_banner().deviceIndependentSize().toSize(),
             QSize(qRound(480 * zoom), qRound(300 * zoom)));
  }

  // A scale built once is kept: building it again hands back the same pictures.
  // The window opens on a prepared scale: nothing is drawn until asked for,
  // each picture is the one a whole build draws, the rest follow a few at a
  // time, and a zoom no longer shown is let go.
  void aPreparedScaleDrawsWhatIsAskedFirst() {
    ImageStore built;
    QVERIFY(built.build(1.5, 1.0));
    ImageStore s;
    QVERIFY(s.prepare(1.5, 1.0));
    QCOMPARE(s.drawn(), std::size_t{0});
    QCOMPARE(s.pixmap(Image::bcm).toImage(), built.pixmap(Image::bcm).toImage());
    QCOMPARE(s.drawn(), std::size_t{1});
    QCOMPARE(s.statistics_background().toImage(), built.statistics_background().toImage());
    int rounds = 0;
    while (s.draw_more(10)) ++rounds;
    QVERIFY(rounds > 5);
    for (int i = static_cast<int>(Image::none) + 1; i < static_cast<int>(Image::kCount); ++i) {
      const auto image = static_cast<Image>(i);
      QCOMPARE(s.pixmap(image).toImage(), built.pixmap(image).toImage());
    }
    QVERIFY(s.prepare(2.0, 1.0));
    QCOMPARE(s.scales(), std::size_t{2});
    s.forget_other_scales();
    QCOMPARE(s.scales(), std::size_t{1});
    QCOMPARE(s.zoom(), 2.0);
    QCOMPARE(s.pixmap(Image::bcm).width(), 230);
  }

  void buildingAScaleAgainIsFree() {
    ImageStore s;
    QVERIFY(s.build(1.0, 1.0));
    const qint64 first = s.pixmap(Image::bcm).cacheKey();
    QVERIFY(s.build(2.0, 1.0));
    QCOMPARE(s.pixmap(Image::bcm).width(), 230);
    QVERIFY(s.build(1.0, 1.0));
    QCOMPARE(s.pixmap(Image::bcm).cacheKey(), first);
    QVERIFY(!s.build(0.0, 1.0));
  }

  void litIsBrighterThanDark_data() {
    QTest::addColumn<Image>("lit");
    QTest::addColumn<Image>("dark");
    for (int k = 1; k <= 11; ++k) QTest::addRow("cash%d", k) << cash_light(k) << cash_dark(k);
    const std::pair<Image, Image> pairs[] = {
        {Image::startpiclight, Image::startpicdark},
        {Image::holdpiclight, Image::holdpicdark},
        {Image::stoppiclight, Image::stoppicdark},
        {Image::cancelpiclight, Image::cancelpicdark},
        {Image::nudgepiclight, Image::nudgepicdark},
        {Image::nudgenowpiclight, Image::nudgenowpicdark},
        {Image::backlight, Image::backdark},
        {Image::resetlight, Image::resetdark},
        {Image::sblue, Image::slight},
        {Image::sred, Image::slight},
    };
    for (const auto& [lit, dark] : pairs)
      QTest::addRow("%s", image_name(lit).data()) << lit << dark;
  }
  void litIsBrighterThanDark() {
    QFETCH(Image, lit);
    QFETCH(Image, dark);
    const double l = luminance(rgb(store(1).pixmap(lit)));
    const double d = luminance(rgb(store(1).pixmap(dark)));
    QVERIFY2(l > d * 1.4 && l - d > 25,
             qPrintable(QString("lit %1, dark %2").arg(l, 0, 'f', 1).arg(d, 0, 'f', 1)));
  }

  // Windows with the same symbol on the win line share their middle row; different symbols
  // make different middle rows.
  void reelWindowsShowTheirLineSymbol() {
    std::map<StripSymbol, QImage> middles;
    for (const ReelWindow& w : kWindows) {
      const QImage im = rgb(store(1).pixmap(w.picture));
      const QImage middle = im.copy(0, im.height() / 3, im.width(), im.height() / 3);
      auto [it, fresh] = middles.emplace(w.middle, middle);
      if (!fresh) QVERIFY2(it->second == middle, qPrintable(name_of(w.picture)));
    }
    QCOMPARE(middles.size(), std::size_t{11});  // every symbol stands on the line somewhere
    for (auto a = middles.begin(); a != middles.end(); ++a)
      for (auto b = std::next(a); b != middles.end(); ++b) QVERIFY(a->second != b->second);
  }

  // Four different frames, each smeared along the reel.
  void blurFramesAreFourPhases() {
    std::vector<QImage> frames;
    for (Image e : {Image::effect1, Image::effect2, Image::effect3, Image::effect4})
      frames.push_back(rgb(store(1).pixmap(e)));
    for (std::size_t i = 0; i < frames.size(); ++i)
      for (std::size_t j = i + 1; j < frames.size(); ++j) QVERIFY(frames[i] != frames[j]);
    // Smeared: the frame changes less from row to row than a sharp window does.
    auto roughness = [](const QImage& im) {
      double sum = 0;
      for (int y = 1; y < im.height(); ++y)
        for (int x = 10; x < im.width() - 10; ++x)
          sum += std::abs(qGray(im.pixel(x, y)) - qGray(im.pixel(x, y - 1)));
      return sum;
    };
    const double sharp = roughness(rgb(store(1).pixmap(Image::bcm)));
    for (const QImage& f : frames) QVERIFY(roughness(f) < sharp * 0.6);
  }

  // Each nudge image lights exactly the lamps its name lists.
  void nudgePanelsLightTheirLamps_data() {
    QTest::addColumn<Image>("image");
    for (int i = static_cast<int>(Image::nudge1); i <= static_cast<int>(Image::nudge12345); ++i)
      QTest::addRow("%s", image_name(static_cast<Image>(i)).data()) << static_cast<Image>(i);
  }
  void nudgePanelsLightTheirLamps() {
    QFETCH(Image, image);
    const QString lit = name_of(image).mid(5);
    const QImage panel = rgb(store(1).pixmap(image));
    const QImage none = rgb(store(1).pixmap(Image::nudge0));
    for (int lamp = 1; lamp <= 5; ++lamp) {
      // The middle of the lamp: its neighbours' glow does not reach there.
      const QPointF c =
          art::svg_element(":/nudge_panel.svg", QString("lamp%1").arg(lamp), QRectF(0, 0, 214, 192))
              .center();
      const QRect r = QRectF(c - QPointF(12, 12), QSizeF(24, 24)).toAlignedRect();
      const double here = luminance(panel, r), dark = luminance(none, r);
      if (lit.contains(QChar('0' + lamp)))
        QVERIFY2(here > dark + 30,
                 qPrintable(QString("lamp %1: %2 vs %3").arg(lamp).arg(here).arg(dark)));
      else
        QCOMPARE(here, dark);
    }
  }

  // On the pay-table strip each BAR symbol shows its colour and its number of bars: down the
  // middle of its picture, one run of its colour for each bar and none of the other two.
  void payStripBarsShowColourAndCount_data() {
    QTest::addColumn<double>("zoom");
    for (double zoom : {1.0, 1.5, 2.0}) QTest::addRow("%d%%", qRound(zoom * 100)) << zoom;
  }
  void payStripBarsShowColourAndCount() {
    QFETCH(double, zoom);
    enum Colour { green, yellow, red, other };
    auto colour_of = [](QRgb c) {
      const int r = qRed(c), g = qGreen(c), b = qBlue(c);
      if (r > 180 && g < 110 && b < 110) return red;
      if (r > 180 && g > 160 && b < 110) return yellow;
      if (g > 160 && r < 140 && b < 140) return green;
      return other;
    };
    const std::map<StripSymbol, std::pair<Colour, int>> bars = {{StripSymbol::gbar, {green, 1}},
                                                                {StripSymbol::ybar, {yellow, 2}},
                                                                {StripSymbol::rbar, {red, 3}}};
    const QImage strip = rgb(store(zoom).pixmap(Image::paytable));
    art::Kit kit(zoom);
    std::set<StripSymbol> seen;
    for (const art::PayStripLine& line : art::pay_strip_layout(kit)) {
      for (std::size_t k = 0; k < 3; ++k) {
        const auto expected = bars.find(line.symbols[k]);
        if (expected == bars.end()) continue;
        seen.insert(line.symbols[k]);
        const QRectF box = line.pictures[k];
        const QRect r = QRectF(box.topLeft() * zoom, box.size() * zoom).toAlignedRect();
        QVERIFY(strip.rect().contains(r));
        std::map<Colour, int> runs;
        Colour before = other;
        for (int y = r.top(); y <= r.bottom(); ++y) {
          const Colour c = colour_of(strip.pixel(r.center().x(), y));
          if (c != other && c != before) ++runs[c];
          before = c;
        }
        const auto [colour, count] = expected->second;
        QVERIFY2(runs.size() == 1 && runs[colour] == count,
                 qPrintable(QString("%1, symbol %2: %3 runs of its colour, %4 colours")
                                .arg(line.prize)
                                .arg(k + 1)
                                .arg(runs[colour])
                                .arg(runs.size())));
      }
    }
    QCOMPARE(seen.size(), bars.size());
  }

  // Both logos print BANK and CREDITS under the display, each starting under the cell where the
  // display line puts the bank or the credits; the display does not cover them.
  void displayCaptions_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<Image>("logo");
    for (double zoom : {1.0, 1.5, 2.0})
      for (Image logo : {Image::title, Image::title2})
        QTest::addRow("%s@%d", image_name(logo).data(), qRound(zoom * 100)) << zoom << logo;
  }
  void displayCaptions() {
    QFETCH(double, zoom);
    QFETCH(Image, logo);
    Machine m;
    m.bank = 0;
    m.credits = 20;
    show_bank_and_credits(m);
    const std::vector<char32_t> cells = led_cells(m.display().text);
    const int credits_cell =
        static_cast<int>(cells.rend() - std::find(cells.rbegin(), cells.rend(), U' '));

    const QImage image = rgb(store(zoom).pixmap(logo));
    const QRectF display(kDisplayRect.left, kDisplayRect.top, kDisplayRect.width,
                         kDisplayRect.height);
    const double pitch = LedPainter::dot_rect(display, 1, 0, 0).left() -
                         LedPainter::dot_rect(display, 0, 0, 0).left();
    // The band under the display, above the well's lower rim.
    const int top = qCeil(display.bottom() * zoom), bottom = qFloor((display.bottom() + 11) * zoom);
    for (const int cell : {0, credits_cell}) {
      const double start = LedPainter::dot_rect(display, cell, 0, 0).left();
      // The first column with bright ink from most of a cell before the caption's (clear of the
      // well's rim) to three cells after; none where the search starts.
      const int first = qFloor((start - 0.75 * pitch) * zoom);
      int ink = -1;
      for (int x = first; x < qCeil((start + 3 * pitch) * zoom) && ink < 0; ++x)
        for (int y = top; y <= bottom; ++y)
          if (qGray(image.pixel(x, y)) > 150) {
            ink = x;
            break;
          }
      QVERIFY2(ink > first, qPrintable(QString("no caption starts under cell %1").arg(cell)));
      QVERIFY2(std::abs(ink / zoom - start) < pitch / 2,
               qPrintable(QString("cell %1: caption at %2, the cell at %3")
                              .arg(cell)
                              .arg(ink / zoom)
                              .arg(start)));
    }
  }

  void sideScreensAndIcon() {
    QVERIFY(!store(1).statistics_background().isNull());
    QCOMPARE(store(2).splash_banner().size(), QSize(960, 600));
    const QIcon icon = application_icon();
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
    const QImage sheet = contact_sheet(1.0);
    QVERIFY(sheet.width() >= 800 && sheet.height() > 800);
  }
};

QTEST_MAIN(TestImageStore)
#include "test_image_store.moc"
