// The LED display: its dot font, the UTF-8 cells, and the dots it lights at every zoom.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "windows/art/led_display.hpp"
#include "windows/art/led_font.hpp"

using plindle::LedDisplay;
using plindle::LedGlyph;
using plindle::LedPainter;

namespace {

constexpr std::int32_t kRed = 255;
// Its green and blue bytes are set and the low byte is zero, so by the colour rows below (value
// 255 lights pure red) the low byte is red, and this lights (0, 255, 255).
constexpr std::int32_t kBlue = 16776960;  // cyan-blue: green and blue bytes

// Every text the machine puts on its display, with the money and numbers it writes into them.
const char* const kMachineTexts[] = {
    "£0.00                20", "£1,234.50                3",
    "-£0.20                0", "    *** I LIKE IT ***",
    "    *** BAD HOLD ***",    "      LET 'EM SPIN",
    "     DON'T HOLD ANY",     "     * NUDGE NOW *",
    "     RANDOM NUDGES",      "      SKILL NUDGES",
    "   YOU HAVE 5 NUDGES",    "    YOU HAVE 1 NUDGE",
    "   YOU HAVE WON £1.60",   "     * BONUS WIN *",
    "        *£0.40 * ",       "  £1.60 +£0.40 : £2.00",
    "    -  W I N N E R  -",   "    \\  W I N N E R  \\",
    "    |  W I N N E R  |",   "    /  W I N N E R  /",
    "     * RED STREAK *",     "     * BLUE STREAK *",
    "    * MIXED STREAK *",    "    ** HERE WE GO **",
    "       * REPEAT *",       "       * REPEAT *    NO",
    " YES   * REPEAT *",       " 80.00%",
};

// The display's 390 by 29 unscaled size, scaled by `zoom` and placed at `at`; for example, zoom
// 1.5 gives 585 by 43.5.
QRectF display_rect(double zoom, QPointF at = {0, 0}) {
  return {at, QSizeF(390, 29) * zoom};
}

// The text painted on its own image; `ratio` is the image's device pixel ratio.
QImage render(const std::string& text, std::int32_t colour, double zoom, double ratio = 1.0) {
  // The image has rect × ratio device pixels, for example 780 by 58 at zoom 1 and ratio 2. Setting
  // the device pixel ratio lets the painter keep working in the rect's logical coordinates.
  const QRectF rect = display_rect(zoom);
  QImage image((rect.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  // Magenta is a colour no glyph lights, so any dot the painter leaves untouched shows up as wrong
  // rather than as dark.
  image.fill(Qt::magenta);
  QPainter p(&image);
  LedPainter::paint(p, rect, text, colour);
  return image;
}

// The device pixel under a point in the painter's coordinates.
QColor sample(const QImage& image, QPointF at, const QTransform& to_device = {}) {
  // Maps through the painter's transform first, then scales to device pixels; truncation picks the
  // pixel containing the point. For example, (10.5, 3.25) at ratio 2 becomes (21, 6.5), which is
  // pixel (21, 6).
  const QPointF d = to_device.map(at) * image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(d.x()), static_cast<int>(d.y()));
}

// Each channel may be up to 64 off, which leaves room for antialiasing and glow at the dot
// centres.
bool near(const QColor& seen, const QColor& want) {
  return std::abs(seen.red() - want.red()) <= 64 && std::abs(seen.green() - want.green()) <= 64 &&
         std::abs(seen.blue() - want.blue()) <= 64;
}

// Dark: far below the lit colour's brightest channel, whatever glow the neighbours spill on it.
bool dark(const QColor& seen, const QColor& lit) {
  // For lit red (255, 0, 0) the bar is 255 × 6 / 10 = 153, so a dark dot's brightest channel must
  // stay below 153; the magenta background (255, 0, 255) therefore never passes as dark.
  const int top = std::max({lit.red(), lit.green(), lit.blue()});
  return std::max({seen.red(), seen.green(), seen.blue()}) < top * 6 / 10;
}

// Checks that every dot of every cell is lit exactly where `text`'s glyph has a dot; the first
// wrong dot is reported.
void check_cells(const QImage& image, const QRectF& rect, const std::string& text,
                 std::int32_t colour, const QTransform& to_device = {}) {
  const std::vector<char32_t> cells = plindle::led_cells(text);
  const QColor lit = LedPainter::lit_colour(colour);
  // Every one of the kCells cells is checked, not just those the text fills, so cells past the end
  // of the text must stay wholly dark.
  for (int cell = 0; cell < LedPainter::kCells; ++cell) {
    // A cell beyond the text is compared with the space glyph, which lights nothing.
    const char32_t c = cell < static_cast<int>(cells.size()) ? cells[cell] : U' ';
    const LedGlyph& glyph = plindle::led_glyph(c);
    for (int row = 0; row < plindle::kLedGlyphRows; ++row) {
      for (int column = 0; column < plindle::kLedGlyphColumns; ++column) {
        const QPointF centre = LedPainter::dot_rect(rect, cell, row, column).center();
        const QColor seen = sample(image, centre, to_device);
        const bool on = plindle::led_dot(glyph, row, column);
        // A dot the glyph marks must be near the lit colour; any other dot must be dark. QFAIL
        // leaves this helper at the first mismatch and marks the test failed.
        if (on ? near(seen, lit) : dark(seen, lit)) continue;
        QFAIL(qPrintable(QString("cell %1 ('%2') row %3 column %4 should be %5, is %6")
                             .arg(cell)
                             .arg(QString::fromUcs4(&c, 1))
                             .arg(row)
                             .arg(column)
                             .arg(on ? "lit" : "dark")
                             .arg(seen.name())));
      }
    }
  }
}

}  // namespace

class TestLedDisplay : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyCharacterHasItsOwnGlyph();
  void machineTextsHaveGlyphs();
  void utf8Cells_data();
  void utf8Cells();
  void dotsAreTheGlyphs_data();
  void dotsAreTheGlyphs();
  void colourFollowsTheValue_data();
  void colourFollowsTheValue();
  void longTextIsCutAtTheRight_data();
  void longTextIsCutAtTheRight();
  void unknownCharactersAreBlankCells();
  void turnedPainterStillLightsTheRightDots();
  void widgetShowsTextAndColour();
};

void TestLedDisplay::everyCharacterHasItsOwnGlyph() {
  // A slip in the table (a missing or doubled line) shifts glyphs onto the wrong characters, so
  // no two characters may share a glyph and every glyph keeps within its five columns.
  std::set<LedGlyph> seen;
  std::vector<char32_t> all;
  // The printable ASCII range from space to tilde, plus U+00A3, the pound sign, which the
  // machine's money texts use.
  for (char32_t c = 32; c <= 126; ++c) all.push_back(c);
  all.push_back(0xA3);
  for (char32_t c : all) {
    QVERIFY2(plindle::led_has_glyph(c), qPrintable(QString::number(c)));
    const LedGlyph& glyph = plindle::led_glyph(c);
    // Each row is a bit mask of the lit columns, so it must stay below 2 to the power
    // kLedGlyphColumns.
    for (std::uint8_t row : glyph) QVERIFY2(row < (1 << plindle::kLedGlyphColumns), "too wide");
    const bool blank = glyph == LedGlyph{};
    // Only the space may have an all-blank glyph; a blank anywhere else would be a character the
    // display cannot show.
    QCOMPARE(blank, c == U' ');
    // `insert` reports false when an equal glyph is already in the set, which catches two
    // characters sharing a glyph.
    QVERIFY2(seen.insert(glyph).second, qPrintable(QString("glyph of %1 repeats").arg(c)));
  }
  // Characters outside the font are blank cells.
  for (char32_t c : {U'\t', U'\x7f', char32_t{0xE9}, char32_t{0x20AC}, char32_t{0xFFFD}}) {
    // Each of these is outside the font, and led_glyph must still return a blank glyph for it
    // rather than fail.
    QVERIFY(!plindle::led_has_glyph(c));
    QVERIFY(plindle::led_glyph(c) == LedGlyph{});
  }
}

void TestLedDisplay::machineTextsHaveGlyphs() {
  for (const char* text : kMachineTexts) {
    for (char32_t c : plindle::led_cells(text)) {
      // Spaces are meant to be blank; every other character the machine writes must have a glyph
      // that lights something.
      if (c == U' ') continue;
      QVERIFY2(plindle::led_has_glyph(c) && plindle::led_glyph(c) != LedGlyph{},
               qPrintable(QString("'%1' in \"%2\"").arg(QString::fromUcs4(&c, 1), text)));
    }
    // Each text must fit in the display's cells, so the right-hand cut never hides any of the
    // machine's own words.
    QVERIFY2(plindle::led_cells(text).size() <= LedPainter::kCells, text);
  }
}

void TestLedDisplay::utf8Cells_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QList<uint>>("cells");
  // Empty input gives no cells, not a single blank one.
  QTest::newRow("empty") << QByteArray() << QList<uint>{};
  QTest::newRow("ascii, leading spaces kept") << QByteArray("  A1") << QList<uint>{32, 32, 65, 49};
  // The literal is split so that the hex escape stops after A3; written as one piece, "\xA35"
  // would read as a single escape that swallows the 5.
  QTest::newRow("pound sign is one cell") << QByteArray(
                                                 "\xC2\xA3"
                                                 "5")
                                          << QList<uint>{0xA3, '5'};
  QTest::newRow("euro, three bytes") << QByteArray("\xE2\x82\xAC!") << QList<uint>{0x20AC, '!'};
  QTest::newRow("four bytes") << QByteArray(
                                     "\xF0\x9F\x8E\xB0"
                                     "7")
                              << QList<uint>{0x1F3B0, '7'};
  QTest::newRow("stray continuation byte") << QByteArray(
                                                  "A\xA3"
                                                  "B")
                                           << QList<uint>{'A', 0xFFFD, 'B'};
  QTest::newRow("lead byte cut short at the end")
      << QByteArray("A\xC2") << QList<uint>{'A', 0xFFFD};
  // A sequence cut off by an ASCII byte gives one U+FFFD for each of its bytes, here two, and the
  // B that interrupted it is still decoded.
  QTest::newRow("lead byte followed by ascii") << QByteArray(
                                                      "\xE2\x82"
                                                      "B")
                                               << QList<uint>{0xFFFD, 0xFFFD, 'B'};
  // 0xFF and 0xF8 can never start a sequence, and 0xC0 has no continuation byte after it, so each
  // byte becomes its own replacement cell.
  QTest::newRow("bytes that start nothing")
      << QByteArray("\xFF\xC0\xF8") << QList<uint>{0xFFFD, 0xFFFD, 0xFFFD};
}

void TestLedDisplay::utf8Cells() {
  QFETCH(QByteArray, text);
  QFETCH(QList<uint>, cells);
  // The explicit length passes every byte, high ones included, straight to the decoder.
  const std::vector<char32_t> got = plindle::led_cells(std::string_view(text.data(), text.size()));
  QList<uint> seen(got.begin(), got.end());
  QCOMPARE(seen, cells);
}

void TestLedDisplay::dotsAreTheGlyphs_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("zoom");
  QTest::addColumn<double>("ratio");
  const char* const texts[] = {"£0.00                20",
                               "    *** I LIKE IT ***",
                               "      LET 'EM SPIN",
                               "    \\  W I N N E R  \\",
                               "£1,234.00     £25.00     20",
                               "HERE",
                               "   HERE"};
  // Each text is drawn at 100%, 150% and 200% on a plain image, and once more at 100% on an image
  // with device pixel ratio 2; a row is named, for example, "HERE at 150%".
  for (const char* text : texts) {
    for (double zoom : {1.0, 1.5, 2.0}) {
      QTest::addRow("%s at %d%%", text, static_cast<int>(zoom * 100))
          << QString::fromUtf8(text) << zoom << 1.0;
    }
    QTest::addRow("%s, device pixel ratio 2", text) << QString::fromUtf8(text) << 1.0 << 2.0;
  }
}

void TestLedDisplay::dotsAreTheGlyphs() {
  QFETCH(QString, text);
  QFETCH(double, zoom);
  QFETCH(double, ratio);
  // toStdString gives UTF-8, so £ arrives as two bytes that led_cells turns back into one cell.
  const std::string utf8 = text.toStdString();
  check_cells(render(utf8, kRed, zoom, ratio), display_rect(zoom), utf8, kRed);
}

void TestLedDisplay::colourFollowsTheValue_data() {
  QTest::addColumn<int>("value");
  QTest::addColumn<QColor>("colour");
  QTest::newRow("red") << 255 << QColor(255, 0, 0);
  // 16744703 is 0xFF80FF: 255 in the low byte (red), 128 in the next (green) and 255 in the top
  // byte (blue).
  QTest::newRow("purple") << 16744703 << QColor(255, 128, 255);
  QTest::newRow("pink") << 8421631 << QColor(255, 128, 128);
  QTest::newRow("blue") << 16776960 << QColor(0, 255, 255);
  QTest::newRow("yellow") << 65535 << QColor(255, 255, 0);
  QTest::newRow("green") << 8454016 << QColor(128, 255, 128);
}

void TestLedDisplay::colourFollowsTheValue() {
  QFETCH(int, value);
  QFETCH(QColor, colour);
  QCOMPARE(LedPainter::lit_colour(value), colour);
  // Three spaces put the 8 in cell 3, which the exact-colour probe below relies on.
  const std::string text = "   8 RED STREAK £";
  check_cells(render(text, value, 2.0), display_rect(2.0), text, value);
  // The middle of the 8's cross bar: the colour itself, not merely close to it.
  const QImage image = render(text, value, 2.0);
  // Cell 3, row 3, column 2. Here the tolerance is 8 rather than near()'s 64, so the lit colour
  // must be reproduced almost exactly at a dot's centre.
  const QColor seen = sample(image, LedPainter::dot_rect(display_rect(2.0), 3, 3, 2).center());
  QVERIFY2(std::abs(seen.red() - colour.red()) <= 8 &&
               std::abs(seen.green() - colour.green()) <= 8 &&
               std::abs(seen.blue() - colour.blue()) <= 8,
           qPrintable(seen.name()));
}

void TestLedDisplay::longTextIsCutAtTheRight_data() {
  QTest::addColumn<double>("zoom");
  QTest::addColumn<QPointF>("at");
  QTest::newRow("100%") << 1.0 << QPointF(12, 9);
  // The fractional offsets keep the rect off pixel boundaries, so every edge falls partway across
  // a pixel.
  QTest::newRow("150%, between pixels") << 1.5 << QPointF(10.3, 7.6);
  QTest::newRow("200%, between pixels") << 2.0 << QPointF(5.75, 11.5);
}

void TestLedDisplay::longTextIsCutAtTheRight() {
  QFETCH(double, zoom);
  QFETCH(QPointF, at);
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-*/";
  const QRectF rect = display_rect(zoom, at);
  // A border as wide as the rect's offset on every side.
  const QSize size(static_cast<int>(std::ceil(rect.right() + at.x())),
                   static_cast<int>(std::ceil(rect.bottom() + at.y())));
  auto paint = [&](const std::string& t) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter p(&image);
    LedPainter::paint(p, rect, t, kBlue);
    return image;
  };
  const QImage image = paint(text);
  // Only the first kCells characters can show, so only they are compared dot by dot.
  check_cells(image, rect, text.substr(0, LedPainter::kCells), kBlue);
  // Cut, not squeezed: the same pixels as the first 28 characters alone.
  QCOMPARE(image, paint(text.substr(0, LedPainter::kCells)));
  // Nothing past the rect: every pixel wholly outside it keeps the background.
  const QRect inside = rect.toAlignedRect();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (inside.contains(x, y)) continue;
      QVERIFY2(image.pixel(x, y) == QColor(Qt::magenta).rgb(),
               qPrintable(QString("drawn at %1,%2").arg(x).arg(y)));
    }
  }
}

void TestLedDisplay::unknownCharactersAreBlankCells() {
  // A euro sign, a stray byte and an accented letter each take one cell and light nothing.
  const std::string text =
      "A\xE2\x82\xAC"
      "B\xFF"
      "C\xC3\xA9"
      "D";
  const std::vector<char32_t> cells = plindle::led_cells(text);
  // A, €, B, the 0xFF byte, C, é and D: one cell each, seven in all.
  QCOMPARE(cells.size(), std::size_t{7});
  check_cells(render(text, kRed, 1.0), display_rect(1.0), text, kRed);
  // Arbitrary bytes never upset the painter.
  std::string noise;
  // 73 is odd and so shares no factor with 256, which makes i × 73 mod 256 a permutation; every
  // byte value from 0 to 255 appears exactly once.
  for (int i = 0; i < 256; ++i) noise.push_back(static_cast<char>((i * 73) & 0xFF));
  const QImage image = render(noise, kRed, 1.5);
  // The painter must get through all 256 bytes and return an image; no pixel is checked.
  QVERIFY(!image.isNull());
}

void TestLedDisplay::turnedPainterStillLightsTheRightDots() {
  // Turned half round, the display has no pixel grid to line up with and is drawn directly.
  const QRectF rect = display_rect(1.5);
  QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::magenta);
  QTransform turn;
  // Translating by the full size before the half turn maps (x, y) to (width − x, height − y), so
  // the turned display still fills the image.
  turn.translate(rect.width(), rect.height());
  turn.rotate(180);
  {
    // The painter lives in its own block so that painting is finished before the image is read.
    QPainter p(&image);
    p.setTransform(turn);
    LedPainter::paint(p, rect, "  TURN £9", kRed);
  }
  // Passing `turn` makes check_cells look for each dot where the turned painter actually put it.
  check_cells(image, rect, "  TURN £9", kRed, turn);
}

void TestLedDisplay::widgetShowsTextAndColour() {
  LedDisplay display;
  // At zoom 1 the widget's size hint is the same 390 by 29 as display_rect(1.0), so the grabbed
  // image can be checked with that rect at the origin.
  QCOMPARE(display.sizeHint(), QSize(390, 29));
  display.resize(display.sizeHint());
  display.set_text("    YOU HAVE 1 NUDGE");
  display.set_colour(kBlue);
  QCOMPARE(display.text(), std::string("    YOU HAVE 1 NUDGE"));
  QCOMPARE(display.colour(), kBlue);
  const QImage image = display.grab().toImage();
  check_cells(image, display_rect(1.0), "    YOU HAVE 1 NUDGE", kBlue);
}

QTEST_MAIN(TestLedDisplay)
#include "test_led_display.moc"
