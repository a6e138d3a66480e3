// System Info: the facts of the machine Plindle runs on, in a window of our
// own, to read or to copy into a report.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace plindle {

// What the window knows beyond Qt's own facts.
struct SystemFacts {
  QString sound_output;   // the device the cues play through, or why none
  QString data_folder;    // where game.dat is kept
  QString settings_file;  // where the window's own choices are kept
};

// The facts as lines of "Name: value": Plindle's and Qt's versions, the
// operating system, the screens and their scale, then `facts`.
QString system_facts_text(const SystemFacts& facts);

class SystemInfoWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SystemInfoWindow(const SystemFacts& facts, QWidget* parent = nullptr);
  QString text() const;
  // Copy: the facts to the clipboard, as shown.
  void copy();

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace plindle
