// Options > Keys...: each button and menu command with its key. The player
// selects a row and presses its new key; a key another row has is refused
// with a message saying which row has it.
#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

#include "windows/front/key_map.hpp"

class QKeyEvent;
class QLabel;
class QMessageBox;
class QPushButton;
class QTableWidget;

namespace plindle {

class KeysDialog : public QDialog {
  Q_OBJECT
 public:
  // A key that no row may have, and why: "F11 is the key of View > Full Screen."
  struct Taken {
    QKeySequence key;
    QString why;
  };

  // Starts from `keys`; the caller takes keys() when the dialog is accepted.
  // Enter and Tab are never given (Enter always presses Start); `taken`
  // names the keys the caller's window uses for other things.
  KeysDialog(const KeyMap& keys, std::vector<Taken> taken, QWidget* parent = nullptr);

  const KeyMap& keys() const { return keys_; }

  QTableWidget* table() const { return table_; }
  QPushButton* clear_button() const { return clear_; }
  QPushButton* restore_defaults_button() const { return defaults_; }
  // The box that says why a key was refused (once one was).
  QMessageBox* refusal() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Gives the selected row the key pressed, or says why not.
  void offer(const QKeyEvent* event);
  void refuse(const QString& why);
  void wait_for_key(bool waiting);
  void show_keys();
  int row() const;

  KeyMap keys_;
  std::vector<Taken> taken_;
  QTableWidget* table_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* defaults_ = nullptr;
  QPointer<QMessageBox> refusal_;
  // The row waiting for any key, arrows too, after Enter or a double-click.
  bool waiting_ = false;
};

}  // namespace plindle
