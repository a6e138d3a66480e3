// The machine's facts gathered into the System Info window, and Copy.
#include "windows/screens/system_info_window.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSysInfo>
#include <QVBoxLayout>

namespace plindle {

namespace {

// An empty value shows as "unknown", so no line ends in a bare colon.
QString or_unknown(const QString& s) {
  return s.isEmpty() ? QStringLiteral("unknown") : s;
}

}  // namespace

QString system_facts_text(const SystemFacts& facts) {
  // The lines are built in a fixed order: versions, operating system, window system, one line per
  // screen, then the three facts passed in.
  QStringList lines;
  lines << QStringLiteral("Plindle: ") + PLINDLE_VERSION;
  lines << QStringLiteral("Qt: ") + qVersion() + " (built with " + QT_VERSION_STR + ")";
  lines << "Operating system: " + QSysInfo::prettyProductName() + ", " + QSysInfo::kernelType() +
               " " + QSysInfo::kernelVersion() + ", " + QSysInfo::currentCpuArchitecture();
  lines << "Window system: " + QGuiApplication::platformName();
  const QList<QScreen*> screens = QGuiApplication::screens();
  // With no screens a single line says so; otherwise the loop below adds one line each.
  if (screens.isEmpty()) lines << "Screens: none";
  for (QScreen* s : screens) {
    const QRect g = s->geometry(), free = s->availableGeometry();
    // For example, a screen 1920 by 1080 at 0,0 with 1920 by 1040 free and scale 2 gives "1920 by
    // 1080 at 0,0, 1920 by 1040 free, scale 2". It gets ", primary" only when it is the primary
    // screen, and nothing is added otherwise.
    lines << QString("Screen %1: %2 by %3 at %4,%5, %6 by %7 free, scale %8%9")
                 .arg(or_unknown(s->name()))
                 .arg(g.width())
                 .arg(g.height())
                 .arg(g.x())
                 .arg(g.y())
                 .arg(free.width())
                 .arg(free.height())
                 .arg(s->devicePixelRatio())
                 .arg(s == QGuiApplication::primaryScreen() ? ", primary" : "");
  }
  lines << "Sound output: " + or_unknown(facts.sound_output);
  lines << "Data folder: " + or_unknown(facts.data_folder);
  lines << "Settings file: " + or_unknown(facts.settings_file);
  // The text ends with a newline, so it pastes as complete lines.
  return lines.join('\n') + '\n';
}

SystemInfoWindow::SystemInfoWindow(const SystemFacts& facts, QWidget* parent) : QDialog(parent) {
  setObjectName("systemInfo");
  setWindowTitle("System Information");
  // The dialog is not modal, so the other windows stay usable while it is open.
  setModal(false);
  text_ = new QPlainTextEdit(system_facts_text(facts), this);
  text_->setObjectName("systemInfoText");
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* copy_button = new QPushButton("&Copy", this);
  copy_button->setObjectName("systemInfoCopy");
  connect(copy_button, &QPushButton::clicked, this, &SystemInfoWindow::copy);
  auto* close = new QPushButton("Close", this);
  close->setObjectName("systemInfoClose");
  // As the default button, Close is pressed by Enter.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy_button);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  resize(560, 320);
}

QString SystemInfoWindow::text() const {
  return text_->toPlainText();
}

void SystemInfoWindow::copy() {
  // The text is read back from the edit, so Copy takes exactly what the window shows.
  QGuiApplication::clipboard()->setText(text());
}

}  // namespace plindle
