// The Help window: the real help page with its picture, links within the
// page and Back, links out, Close and Esc, its place beside the machine, and
// a missing page.
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>
#include <set>

#include "windows/desktop/desktop_open.hpp"
#include "windows/screens/help_window.hpp"

using namespace plindle;

namespace {

// The page is read from the source tree by a path fixed at build time, so every case here sees the
// same help file and its picture beside it.
const QString kPage = QStringLiteral(PLINDLE_SOURCE_DIR "/assets/help/help.htm");

// A picture as the document keeps it: the file's bytes, or an image or pixmap
// once drawn.
QImage image_of(const QVariant& r) {
  // A resource can come back in any of three forms; bytes that are not an image decode to a null
  // QImage, which the first case counts as a missing picture.
  switch (r.userType()) {
    case QMetaType::QImage: return r.value<QImage>();
    case QMetaType::QPixmap: return r.value<QPixmap>().toImage();
    default: return QImage::fromData(r.toByteArray());
  }
}

// Every image the document shows, as the browser loads it.
QList<QImage> images_of(QTextBrowser* b) {
  QList<QImage> images;
  // Images are fragments inside blocks, so both levels are walked; a walk over blocks alone would
  // find none.
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextCharFormat f = it.fragment().charFormat();
      if (!f.isImageFormat()) continue;
      // The image is asked for by the name in its format; a name the document cannot resolve gives
      // an empty variant and so a null image.
      QVariant r =
          b->document()->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
      images.append(image_of(r));
    }
  return images;
}

// Where the text of a link to `href` stands in the viewport.
QPoint link_position(QTextBrowser* b, const QString& href) {
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.charFormat().anchorHref() != href) continue;
      QTextCursor c(b->document());
      // The cursor goes to the middle of the link's text, so the point lies inside the link and
      // not on its border with the next fragment. When no fragment links to `href`, {-1, -1} comes
      // back, which no viewport rect contains, so the callers' containment checks fail.
      c.setPosition(f.position() + f.length() / 2);
      return b->cursorRect(c).center();
    }
  return {-1, -1};
}

// The top of the block that carries the anchor `name`, in the viewport.
int anchor_top(QTextBrowser* b, const QString& name) {
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next())
    if (block.charFormat().anchorNames().contains(name)) {
      QTextCursor c(block);
      return b->cursorRect(c).top();
    }
  return -1;
}

// Names are gathered from both the block format and every fragment, since an anchor can sit on
// either; the set drops duplicates.
std::set<QString> anchor_names(QTextDocument* d) {
  std::set<QString> names;
  for (QTextBlock block = d->begin(); block.isValid(); block = block.next()) {
    for (const QString& n : block.charFormat().anchorNames()) names.insert(n);
    for (auto it = block.begin(); !it.atEnd(); ++it)
      for (const QString& n : it.fragment().charFormat().anchorNames()) names.insert(n);
  }
  return names;
}

// Records what would go to the desktop.
struct Desktop {
  explicit Desktop(HelpWindow& w, bool opens = true) : ok(opens) {
    // Each Desktop replaces the window's hook, so a new one made in a loop records only the clicks
    // that follow it. The lambda returns `ok`, which the window takes as whether the desktop
    // opened the URL; false drives the "could not open" messages checked below.
    w.open_url = [this](const QUrl& url) {
      opened.append(url);
      return ok;
    };
  }
  bool ok;
  QList<QUrl> opened;
};

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void showsTheRealPageWithItsPicture() {
    QWidget owner;
    // The window has a parent yet must still be its own top-level window; the owner deletes it.
    auto* w = new HelpWindow(kPage, &owner);
    QCOMPARE(w->parent(), &owner);
    QVERIFY(w->isWindow());
    QCOMPARE(w->objectName(), QString("helpWindow"));
    QCOMPARE(w->windowTitle(), QString("Plindle Help"));
    QCOMPARE(w->browser()->objectName(), QString("helpBrowser"));
    QVERIFY(w->page_found());
    QCOMPARE(w->browser()->documentTitle(), QString("Plindle: how to play"));
    const QString text = w->browser()->toPlainText();
    for (const char* heading : {"Your first game", "The pay table", "Keys"})
      QVERIFY2(text.contains(heading), heading);
    QVERIFY(!text.contains("The help page was not found"));

    const QList<QImage> images = images_of(w->browser());
    // An empty list would let the loop below pass on a page that has lost its picture.
    QVERIFY(!images.isEmpty());
    for (const QImage& image : images) QVERIFY(!image.isNull());

    w->place_beside(&owner);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // PLINDLE_HELP_SHOT=FILE.png keeps a grab for a look.
    const QByteArray shot = qgetenv("PLINDLE_HELP_SHOT");
    // The grab is saved only when the variable is set, and a failed save fails the case.
    if (!shot.isEmpty()) QVERIFY(w->grab().save(QString::fromLocal8Bit(shot)));
  }

  void everyLinkWithinThePageHasItsPlace() {
    HelpWindow w(kPage);
    const std::set<QString> names = anchor_names(w.browser()->document());
    // Counted so that a page without any in-page link fails instead of passing with nothing
    // checked.
    int links = 0;
    for (QTextBlock block = w.browser()->document()->begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QString href = it.fragment().charFormat().anchorHref();
        if (!href.startsWith('#')) continue;
        ++links;
        // `mid(1)` drops the '#'; the set's count is 0 or 1.
        QVERIFY2(names.count(href.mid(1)), qPrintable(href));
      }
    QVERIFY(links > 0);
  }

  void aLinkWithinThePageMovesThereAndBackComesBack() {
    HelpWindow w(kPage);
    Desktop desktop(w);
    // At 680 by 500 the "keys" heading starts below the first screen, which the check two lines
    // down makes sure of, so the click must scroll to reach it.
    w.resize(680, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTextBrowser* b = w.browser();
    QVERIFY(!w.back_button()->isEnabled());
    const int below = b->viewport()->height();
    QVERIFY(anchor_top(b, "keys") > below);

    const QPoint link = link_position(b, "#keys");
    QVERIFY(b->viewport()->rect().contains(link));
    // The browser follows a '#' link itself, so nothing may reach the desktop hook.
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, link);
    const int top = anchor_top(b, "keys");
    QVERIFY2(top >= 0 && top < below, qPrintable(QString::number(top)));
    QCOMPARE(b->source().fragment(), QString("keys"));
    QVERIFY(b->verticalScrollBar()->value() > 0);
    QVERIFY(w.back_button()->isEnabled());
    QVERIFY(desktop.opened.isEmpty());

    // Back undoes the one step: top of the page, no fragment, and nothing left to go back to.
    QTest::mouseClick(w.back_button(), Qt::LeftButton);
    QCOMPARE(b->verticalScrollBar()->value(), 0);
    QVERIFY(b->source().fragment().isEmpty());
    QVERIFY(!w.back_button()->isEnabled());
  }

  void linksOutGoToTheDesktopOnlyForTheWebAndMail() {
    struct Case {
      const char* url;
      bool handed;
    };
    // Only http, https and mailto are handed out; every other scheme must reach neither the hook
    // nor the browser's own history.
    const Case cases[] = {
        {"http://example.org/", true},
        {"https://example.org/plindle?x=1#y", true},
        {"mailto:someone@example.org", true},
        {"javascript:alert(1)", false},
        {"file:///bin/sh", false},
        {"file:///usr/share/applications/plindle.desktop", false},
        {"smb://server/share", false},
        {"x-scheme-handler:run", false},
    };
    // A page of its own with a link of each kind, clicked as a player would.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString html = "<html><body>";
    // Each URL serves as both the href and the shown text; link_position finds it by the href.
    for (const Case& c : cases) html += QString("<p><a href=\"%1\">%1</a></p>").arg(c.url);
    QFile file(dir.filePath("links.htm"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((html + "</body></html>").toUtf8());
    file.close();

    HelpWindow w(file.fileName());
    QVERIFY(w.page_found());
    w.resize(680, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTextBrowser* b = w.browser();
    // Kept so that each click, handed out or not, can be seen to leave the shown page and the
    // history unchanged.
    const QUrl page = b->source();
    for (const Case& c : cases) {
      Desktop desktop(w);
      const QPoint link = link_position(b, c.url);
      QVERIFY2(b->viewport()->rect().contains(link), c.url);
      QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, link);
      QVERIFY2(desktop.opened.size() == (c.handed ? 1 : 0), c.url);
      if (c.handed) QCOMPARE(desktop.opened.front(), QUrl(c.url));
      // Never shown inside, never a step in the history.
      QCOMPARE(b->source(), page);
      QVERIFY(!b->isBackwardAvailable());
    }
    // A hook that returns false stands for a desktop that failed to open the link. The message is
    // checked only up to the path, so how the query and fragment are shown is left open.
    Desktop refusing(w, false);
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {},
                      link_position(b, "https://example.org/plindle?x=1#y"));
    QCOMPARE(refusing.opened.size(), 1);
    QVERIFY2(w.status_line()->text().startsWith("Could not open https://example.org/plindle"),
             qPrintable(w.status_line()->text()));
  }

  void openInBrowserHandsOverThePageOrSaysWhereItIs() {
    HelpWindow w(kPage);
    {
      Desktop desktop(w);
      QTest::mouseClick(w.open_in_browser_button(), Qt::LeftButton);
      QCOMPARE(desktop.opened,
               QList<QUrl>{QUrl::fromLocalFile(QFileInfo(kPage).absoluteFilePath())});
      QVERIFY(w.status_line()->text().isEmpty());
    }
    Desktop none(w, false);
    QTest::mouseClick(w.open_in_browser_button(), Qt::LeftButton);
    QCOMPARE(none.opened.size(), 1);
    // When the desktop refuses, the status line names the file in native separators, so it can be
    // opened by hand.
    QVERIFY(w.status_line()->text().contains(
        QDir::toNativeSeparators(QFileInfo(kPage).absoluteFilePath())));
  }

  // A desktop without a launcher or browser: Open in Browser says so in the
  // help window, and nothing reaches the terminal.
  void noBrowserIsSaidInTheWindowOnly() {
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH"), browser = qgetenv("BROWSER");
    // PATH points to an empty folder and the browser variables are cleared, so no launcher or
    // browser can be found; PATH and BROWSER are saved to be put back.
    qputenv("PATH", empty.path().toLocal8Bit());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    // A message handler must be a plain function, so the lambda captures nothing and writes to a
    // static list; it is cleared in case it still holds lines from an earlier run.
    static QStringList noted;
    noted.clear();
    QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { noted << text; });
    const QUrl page = QUrl::fromLocalFile(QFileInfo(kPage).absoluteFilePath());
    QVERIFY(!desktop_can_open(page));
    QVERIFY(!desktop_can_open(QUrl("https://example.org/")));
    {
      HelpWindow w(kPage);
      QTest::mouseClick(w.open_in_browser_button(), Qt::LeftButton);
      QVERIFY2(w.status_line()->text().startsWith("No browser could be started"),
               qPrintable(w.status_line()->text()));
    }
    // A launcher on the path is enough for the page; a named browser for the web.
    QFile launcher(empty.filePath("xdg-open"));
    QVERIFY(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\n");
    launcher.close();
    // Owner read and execute only; the next check expects an executable named xdg-open on PATH to
    // be enough for a local page.
    launcher.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(desktop_can_open(page));
    launcher.remove();
    qputenv("BROWSER", "a-browser");
    QVERIFY(desktop_can_open(QUrl("https://example.org/")));
    // A named browser opens web links but not the local page.
    QVERIFY(!desktop_can_open(page));
    // Put back before the verdict, because a failing QVERIFY returns at once and would leave the
    // handler and PATH as the case set them.
    qInstallMessageHandler(before);
    qputenv("PATH", path);
    if (browser.isNull())
      qunsetenv("BROWSER");
    else
      qputenv("BROWSER", browser);
    QVERIFY2(noted.isEmpty(), qPrintable(noted.join('\n')));
  }

  // At its narrowest the page still reads without a sideways scroll bar.
  void theNarrowestWindowNeedsNoSidewaysScrolling() {
    HelpWindow w(kPage);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Bounding to 1 by 1 and then expanding to the minimum asks for the smallest size the window
    // allows; for example, with a minimum of 420 by 300 the hint shrinks to 1 by 1 and then grows
    // to 420 by 300.
    w.resize(w.minimumSizeHint().boundedTo(QSize(1, 1)).expandedTo(w.minimumSize()));
    // Lets the layout and the document reflow at the new width before the scroll bar is read.
    QApplication::processEvents();
    QVERIFY2(w.width() < 540, qPrintable(QString::number(w.width())));  // the picture's width
    QCOMPARE(w.browser()->horizontalScrollBar()->maximum(), 0);
    // Wide again, the picture is back at the page's own size.
    w.resize(900, 700);
    QApplication::processEvents();
    QCOMPARE(w.browser()->horizontalScrollBar()->maximum(), 0);
    // Some image must be back at 540 wide, the picture's own width, so it is not left shrunk.
    bool full = false;
    for (QTextBlock b = w.browser()->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
          full = full || it.fragment().charFormat().toImageFormat().width() == 540;
    QVERIFY(full);
  }

  void closeAndEscHideTheWindowForTheNextOpening() {
    QWidget machine;
    machine.setGeometry(40, 40, 300, 300);
    machine.show();
    // QPointer turns to null if closing deletes the window, so the checks below tell hidden from
    // destroyed; the window must survive to be opened again.
    QPointer<HelpWindow> w = new HelpWindow(kPage, &machine);
    w->open_beside(&machine);
    QVERIFY(w->isVisible());
    QTest::mouseClick(w->close_button(), Qt::LeftButton);
    QVERIFY(w && !w->isVisible());

    w->open_beside(&machine);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->isVisible());
    // Esc is sent to the browser, where focus sits, and must still hide the window.
    QTest::keyClick(w->browser(), Qt::Key_Escape);
    QVERIFY(w && !w->isVisible());
  }

  void sitsBesideTheMachineAndWholeOnTheScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect avail = screen->availableGeometry();
    enum Side { right, left, over };
    struct Case {
      const char* name;
      QRect machine;
      Side side;
    };
    // The machines are sized from a quarter of the available width, so the cases hold on any
    // screen: at the left edge help goes right, at the right edge it goes left, a wide machine
    // leaves no room on either side so help may overlap it, and a machine low down must still see
    // help whole on the screen.
    const int quarter = avail.width() / 4;
    const Case cases[] = {
        {"at the left edge", QRect(avail.x(), avail.y() + 20, quarter, avail.height() / 2), right},
        {"at the right edge",
         QRect(avail.x() + avail.width() - quarter, avail.y() + 40, quarter, avail.height() / 2),
         left},
        {"wide, in the middle",
         QRect(avail.x() + quarter / 2, avail.y(), avail.width() - quarter, avail.height() / 2),
         over},
        {"low on the screen", QRect(avail.x(), avail.y() + avail.height() - 100, quarter, 80),
         right},
    };
    for (const Case& c : cases) {
      QWidget machine;
      machine.setGeometry(c.machine);
      machine.show();
      QVERIFY(QTest::qWaitForWindowExposed(&machine));
      HelpWindow w(kPage, &machine);
      w.place_beside(&machine);
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      // The frame's decorations are known only once the window is shown, so the second placing
      // works from the true frame size.
      w.place_beside(&machine);  // again, now that its frame is known
      const QRect m = machine.frameGeometry();
      const QRect h = w.frameGeometry();
      QVERIFY2(avail.contains(h), c.name);
      QVERIFY2(h.height() <= avail.height(), c.name);
      QVERIFY2(h.width() >= 400, c.name);
      switch (c.side) {
        // Each side must leave a gap, but a gap of less than 20 pixels.
        case right: QVERIFY2(h.left() > m.right() && h.left() - m.right() < 20, c.name); break;
        case left: QVERIFY2(h.right() < m.left() && m.left() - h.right() < 20, c.name); break;
        case over: QVERIFY2(h.intersects(m), c.name); break;
      }
      // Only a machine too wide for either side may be overlapped.
      if (c.side != over) QVERIFY2(!h.intersects(m), c.name);
    }
  }

  void aMissingPageSaysWhereItWasLookedFor() {
    for (const QString& page : {QString(), QString("/nowhere/help/help.htm")}) {
      HelpWindow w(page);
      QVERIFY(!w.page_found());
      const QString text = w.browser()->toPlainText();
      QVERIFY2(text.contains("The help page was not found: "), qPrintable(text));
      QVERIFY2(
          text.contains(page.isEmpty() ? QString("help/help.htm") : QDir::toNativeSeparators(page)),
          qPrintable(text));
      // With no page there is nothing to hand out and no history.
      QVERIFY(!w.open_in_browser_button()->isEnabled());
      QVERIFY(!w.back_button()->isEnabled());
    }
  }
};

// QTEST_MAIN provides main with a QApplication, which the widgets need.
QTEST_MAIN(HelpWindowTest)
#include "test_help_window.moc"
