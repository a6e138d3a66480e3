// The About window laid out: its texts, the icon, OK and System Info.
#include "windows/screens/about_window.hpp"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/art/image_store.hpp"

namespace plindle {

// A null registry becomes a NoRegistry, so registry_ is never null and system_info() can
// dereference it without a check.
AboutWindow::AboutWindow(QWidget* parent, std::unique_ptr<Registry> registry)
    : QDialog(parent), registry_(registry ? std::move(registry) : std::make_unique<NoRegistry>()) {
  setModal(false);
  setObjectName("frmAbout");
  setWindowTitle("About Plindle");
  auto* icon = new QLabel(this);
  icon->setObjectName("picIcon");
  icon->setPixmap(application_icon().pixmap(64, 64));
  title_ = new QLabel("Plindle", this);
  title_->setObjectName("lblTitle");
  QFont big = title_->font();
  // The title is 1.8 times the dialog's font: a 9 point font gives 16.2 points.
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  title_->setFont(big);
  version_ = new QLabel(QStringLiteral("Version ") + PLINDLE_VERSION, this);
  version_->setObjectName("lblVersion");
  auto* description = new QLabel(
      "A three-reel British pub fruit machine: hold and nudge the reels, light the streak "
      "grid, chase the \u00a325 jackpot. The machine keeps its own books and steers its payout "
      "toward 80%.",
      this);
  description->setObjectName("lblDescription");
  description->setWordWrap(true);
  auto* disclaimer = new QLabel(
      "A simulation for amusement only. No real money is staked, won or paid out, and "
      "nothing here is gambling advice.",
      this);
  disclaimer->setObjectName("lblDisclaimer");
  disclaimer->setWordWrap(true);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("cmdOK");
  ok->setDefault(true);
  sysinfo_ = new QPushButton("&System Info...", this);
  sysinfo_->setObjectName("cmdSysInfo");
  // OK only closes the dialog; nothing is accepted or handed back.
  connect(ok, &QPushButton::clicked, this, &QDialog::close);
  connect(sysinfo_, &QPushButton::clicked, this, &AboutWindow::system_info);

  auto* grid = new QGridLayout(this);
  // The icon spans rows 0 and 1, beside the title and the version.
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(title_, 0, 1);
  grid->addWidget(version_, 1, 1);
  grid->addWidget(description, 2, 1);
  grid->addWidget(disclaimer, 3, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(sysinfo_);
  buttons->addStretch();
  // The buttons' column spans all four rows; the stretch keeps OK and System Info at its top.
  grid->addLayout(buttons, 0, 2, 4, 1);
  // Only the width is fixed; the wrapped description and disclaimer set the height.
  setFixedWidth(460);
}

void AboutWindow::system_info() {
  // The callback lets system_info_program check that a path it considers is an existing file.
  auto program = system_info_program(*registry_, [](const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).isFile();
  });
  // Started by path, in a window of its own; no shell, no command line.
  if (program && QProcess::startDetached(QString::fromStdString(*program), {})) {
    // This signal is sent only once the process has started.
    Q_EMIT system_info_started(QString::fromStdString(*program));
    return;
  }
  Q_EMIT system_info_unavailable();
  // With show_messages off, the unavailable signal is all that happens.
  if (!show_messages) return;
  // No tool to start: the facts in a window of our own, never a dead end.
  if (!info_) {
    // info_ is a QPointer: after the window closes and deletes itself it reads null, and the next
    // call builds a new window with facts read afresh; with no `facts` set, an empty SystemFacts
    // is shown.
    info_ = new SystemInfoWindow(facts ? facts() : SystemFacts{}, this);
    info_->setAttribute(Qt::WA_DeleteOnClose);
  }
  // An open facts window is reused and brought to the front rather than duplicated.
  info_->show();
  info_->raise();
  info_->activateWindow();
}

}  // namespace plindle
