// The machine window's side windows: Statistics, Books, Help, Keys and
// About (System Info), each made when first opened and placed beside it.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ground/machine.hpp"
#include "windows/screens/keys_dialog.hpp"
#include "windows/screens/system_info_window.hpp"

namespace plindle {

class BooksHistory;
class HelpWindow;
class ImageStore;
class KeysDialog;

// What the side windows ask of the machine window they open beside.
struct SideWindowsOwner {
  QWidget* window = nullptr;
  // The machine's reels and buttons on the screen, which they never cover.
  std::function<std::vector<QRect>()> keep_clear;
  // A press of a Statistics button; the keys of an answered Keys dialog.
  std::function<void(Machine::StatsButton)> pressed;
  std::function<void(const KeyMap&)> keys_chosen;
  std::function<SystemFacts()> facts;
  // The machine's scale as drawn now; where the help page is looked for.
  std::function<double()> scale;
  std::function<QString()> help_page;
};

class SideWindows : public QObject {
 public:
  SideWindows(SideWindowsOwner owner, Machine& m, ImageStore& images, const BooksHistory& books);

  // Opened (made the first time), shown and brought to the front.
  void open_statistics();
  void open_books();
  void open_help();
  void open_about();
  // Keys...: open until answered; `taken` are keys it must not give, and
  // an OK hands the keys to the window.
  void open_keys(std::vector<KeysDialog::Taken> taken);
  void close_statistics();
  // All of them closed, with the machine window.
  void close_all();

  QWidget* statistics() const { return statistics_.data(); }
  QWidget* books() const { return books_window_.data(); }
  QWidget* help() const;
  QDialog* keys() const;

  // The Statistics window's pictures at the machine's scale.
  void set_zoom(double scale);
  // The Statistics window drawn again (when the machine says it changed).
  void refresh_statistics();
  // The help page shows the keys in use again.
  void keys_changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SideWindowsOwner owner_;
  QWidget* window_;
  Machine& m_;
  ImageStore& images_;
  const BooksHistory& books_;
  QPointer<QWidget> statistics_;
  QPointer<QWidget> about_;
  QPointer<QWidget> books_window_;
  QPointer<HelpWindow> help_;
  QPointer<KeysDialog> keys_;
};

}  // namespace plindle
