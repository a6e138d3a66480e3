// The player's guide shown, its pictures fitted to the window, its links followed.
#include "windows/screens/help_window.hpp"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "windows/desktop/desktop_open.hpp"
#include "windows/desktop/placement.hpp"
#include "windows/front/key_map.hpp"

namespace plindle {

namespace {

// The page reads best about this wide (its picture is 540 pixels), and as
// tall as the screen allows.
constexpr int kWidth = 700;
constexpr int kHeight = 820;
// The least it is made beside or over the machine: narrower, the page reads
// badly; over the machine's reels or buttons, the machine cannot be played.
constexpr int kMinWidth = 380;
constexpr int kMinHeight = 320;

bool is_page(const QUrl& url) {
  const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
  return url.isLocalFile() && (suffix == "htm" || suffix == "html");
}

// The page with the player's keys in its keys table, read each time the page
// is shown: the file itself names the defaults.
class KeysBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& name) override {
    QVariant found = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource || !found.isValid()) return found;
    const QString page = found.userType() == QMetaType::QString
                             ? found.toString()
                             : QString::fromUtf8(found.toByteArray());
    return with_keys(page, current_keys());
  }
};

}  // namespace

HelpWindow::HelpWindow(const QString& page, QWidget* parent)
    : QWidget(parent, Qt::Window), open_url(open_on_desktop) {
  setObjectName("helpWindow");
  setWindowTitle("Plindle Help");

  browser_ = new KeysBrowser(this);
  browser_->setObjectName("helpBrowser");
  // Every link comes to follow(): the page's own are shown here, the rest go
  // to the desktop or nowhere.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
    // A move within the page keeps its layout (and where it moved to).
    const QUrl shown = url.adjusted(QUrl::RemoveFragment);
    if (shown == laid_out_) return;
    laid_out_ = shown;
    fit_minimum_width();
    smooth_pictures();
  });
  // A link out shows where it leads while the pointer is on it.
  connect(browser_, &QTextBrowser::highlighted, this, [this](const QUrl& link) {
    const QUrl url = page_url_.resolved(link);
    status_->setText(link.isEmpty() || is_page(url) ? said_ : url.toDisplayString());
  });

  back_ = new QPushButton("&Back", this);
  back_->setObjectName("helpBack");
  back_->setEnabled(false);
  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  open_in_browser_ = new QPushButton("Open in B&rowser", this);
  open_in_browser_->setObjectName("helpOpenInBrowser");
  connect(open_in_browser_, &QPushButton::clicked, this, &HelpWindow::open_in_browser);
  close_ = new QPushButton("&Close", this);
  close_->setObjectName("helpClose");
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  status_ = new QLabel(this);
  status_->setObjectName("helpStatus");
  status_->setTextFormat(Qt::PlainText);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long path wraps rather than widening the window.
  status_->setWordWrap(true);
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(open_in_browser_);
  buttons->addWidget(status_, 1);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(browser_, 1);
  layout->addLayout(buttons);

  const QFileInfo file(page);
  if (!page.isEmpty() && file.isFile()) {
    page_url_ = QUrl::fromLocalFile(file.absoluteFilePath());
    // Pictures beside the page, whatever folder the program runs from.
    browser_->setSearchPaths({file.absolutePath()});
    browser_->setSource(page_url_, QTextDocument::HtmlResource);
    found_ = !browser_->document()->isEmpty();
    smooth_pictures();
  }
  if (!found_) {
    const QString where =
        page.isEmpty() ? QStringLiteral("help/help.htm") : QDir::toNativeSeparators(page);
    browser_->setHtml(
        "<h2>Plindle Help</h2><p>The help page was not found: " + where.toHtmlEscaped() + "</p>");
    open_in_browser_->setEnabled(false);
  }
  resize(kWidth, kHeight);
  // The page's pictures follow the window's width, and the window is never
  // narrower than the page's tables and words: it never scrolls sideways.
  fit_minimum_width();
  browser_->viewport()->installEventFilter(this);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == browser_->viewport() && event->type() == QEvent::Resize) fit_pictures();
  return QWidget::eventFilter(watched, event);
}

void HelpWindow::fit_minimum_width() {
  // The page laid out as narrow as it goes, its pictures small: the width
  // of its widest table or word.
  QTextDocument* doc = browser_->document();
  const qreal text_width = doc->textWidth();
  size_pictures(64);
  doc->setTextWidth(1);
  const int page = static_cast<int>(std::ceil(doc->size().width()));
  doc->setTextWidth(text_width);
  const QMargins m = layout()->contentsMargins();
  const int chrome = 2 * browser_->frameWidth() +
                     browser_->verticalScrollBar()->sizeHint().width() + m.left() + m.right();
  setMinimumSize(std::max(kMinWidth, page + chrome), kMinHeight);
  fit_pictures();
}

void HelpWindow::fit_pictures() {
  QTextDocument* doc = browser_->document();
  const int shown = browser_->viewport()->width();
  // The browser lays the page out at its viewport's width; from a resize,
  // before it has: laid out here at the new width.
  if (shown <= 0) return;
  doc->setTextWidth(shown);
  // The width a picture may take: the page's, less its margins; what the
  // page's own indents take besides is found by laying it out.
  double room = shown - 2 * doc->documentMargin() - 2;
  bool changed = false;
  for (int pass = 0; pass < 3 && room > 40; ++pass) {
    changed = size_pictures(room) || changed;
    const double over = doc->size().width() - shown;
    if (over <= 0) break;
    room -= over;
  }
  if (changed) smooth_pictures();
}

bool HelpWindow::size_pictures(double room) {
  QTextDocument* doc = browser_->document();
  // The width the page gives a picture, kept the first time it is seen.
  constexpr int kNaturalWidth = QTextFormat::UserProperty + 1;
  constexpr int kNaturalHeight = QTextFormat::UserProperty + 2;
  bool changed = false;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat f = fragment.charFormat().toImageFormat();
      if (!f.hasProperty(kNaturalWidth)) {
        if (f.width() <= 0) continue;
        f.setProperty(kNaturalWidth, f.width());
        f.setProperty(kNaturalHeight, f.height());
      }
      const double natural = f.doubleProperty(kNaturalWidth);
      const double width = std::floor(std::min(natural, room));
      if (width == f.width()) continue;
      const double natural_height = f.doubleProperty(kNaturalHeight);
      f.setWidth(width);
      if (natural_height > 0) f.setHeight(natural_height * width / natural);
      QTextCursor c(doc);
      c.setPosition(fragment.position());
      c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      c.setCharFormat(f);
      changed = true;
    }
  return changed;
}

void HelpWindow::keys_changed() {
  if (!found_) return;
  // Where the player was reading stays in view.
  const int at = browser_->verticalScrollBar()->value();
  browser_->reload();
  fit_pictures();
  smooth_pictures();
  browser_->verticalScrollBar()->setValue(at);
}

void HelpWindow::follow(const QUrl& link) {
  const QUrl url = page_url_.resolved(link);
  // The page itself, or another page beside it: shown here, with history.
  if (found_ && is_page(url)) {
    browser_->setSource(url, QTextDocument::HtmlResource);
    return;
  }
  // Out to the web or the mail program, never to anything that runs.
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https" || scheme == "mailto") {
    if (!open_url(url)) say("Could not open " + url.toDisplayString() + ".");
    return;
  }
  say("Not followed: " + url.toDisplayString());
}

void HelpWindow::smooth_pictures() {
  QTextDocument* doc = browser_->document();
  const qreal ratio = devicePixelRatioF();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QTextImageFormat f = format.toImageFormat();
      const QUrl name = doc->baseUrl().resolved(QUrl(f.name()));
      const QVariant stored = doc->resource(QTextDocument::ImageResource, name);
      QImage image = stored.userType() == QMetaType::QImage ? stored.value<QImage>()
                     : stored.userType() == QMetaType::QPixmap
                         ? stored.value<QPixmap>().toImage()
                         : QImage::fromData(stored.toByteArray());
      if (image.isNull() || f.width() <= 0) continue;
      const double height =
          f.height() > 0 ? f.height() : f.width() * image.height() / image.width();
      const QSize size = (QSizeF(f.width(), height) * ratio).toSize();
      if (image.size() == size) continue;
      image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      image.setDevicePixelRatio(ratio);
      doc->addResource(QTextDocument::ImageResource, name, image);
    }
}

void HelpWindow::open_in_browser() {
  if (!found_) return;
  if (!open_url(page_url_))
    say("No browser could be started on this desktop. The page is " +
        QDir::toNativeSeparators(page_url_.toLocalFile()));
}

void HelpWindow::say(const QString& text) {
  said_ = text;
  status_->setText(text);
}

void HelpWindow::open_beside(QWidget* machine, const std::vector<QRect>& keep_clear) {
  if (!isVisible()) place_beside(machine, keep_clear);
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  browser_->setFocus();
}

void HelpWindow::place_beside(QWidget* machine, const std::vector<QRect>& keep_clear) {
  QScreen* screen = machine ? machine->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // Our own frame once the window manager has framed us; until then, the
  // machine's, which the same window manager drew.
  const QMargins frame = expected_frame(frame_margins(this).isNull() && machine ? machine : this);
  const QRect m = machine ? machine->frameGeometry() : QRect(available.center(), QSize(1, 1));
  // Never smaller than the window may be made: a table or a word's width.
  const QSize least = QSize(kMinWidth, kMinHeight).expandedTo(minimumSize());
  const QRect placed = side_place(m, keep_clear, QSize(kWidth, kHeight).grownBy(frame),
                                  least.grownBy(frame), available);
  move(placed.topLeft());
  resize(placed.size().shrunkBy(frame));
}

}  // namespace plindle
