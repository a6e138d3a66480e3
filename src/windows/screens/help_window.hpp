// The Help window: the player's guide in a browser of our own, beside the
// machine, with Back, Open in Browser and Close.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace plindle {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  // `page` is the help page's file (an empty or missing one shows a message
  // in its place). A top-level window owned by `parent`; Close only hides it.
  explicit HelpWindow(const QString& page, QWidget* parent = nullptr);

  // Shows it and brings it to the front; placed beside `machine` whenever it
  // opens from hidden, so a window the player moved stays while it is open.
  void open_beside(QWidget* machine, const std::vector<QRect>& keep_clear = {});
  // Moves and sizes it next to `machine`: to its right when the screen has
  // room, else to its left (narrower if need be), else over it where it
  // covers least of it and none of `keep_clear` (the machine's reels and
  // buttons, on the screen); always whole on the screen. Esc closes it.
  void place_beside(QWidget* machine, const std::vector<QRect>& keep_clear = {});

  // Shows the page again with the keys in use (key_map.hpp) in its keys table.
  void keys_changed();

  // Hands the page file to the desktop's own browser.
  void open_in_browser();

  // Whether the page was found and shown.
  bool page_found() const { return found_; }
  QTextBrowser* browser() const { return browser_; }
  QPushButton* back_button() const { return back_; }
  QPushButton* open_in_browser_button() const { return open_in_browser_; }
  QPushButton* close_button() const { return close_; }
  // What the window has to say: a link's target under the pointer, or why
  // something did not open.
  QLabel* status_line() const { return status_; }

  // Opens a URL outside (the desktop's browser or mail program); tests put
  // their own in its place.
  std::function<bool(const QUrl&)> open_url;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(const QUrl& url);
  // QTextBrowser draws a picture at another size than its own without
  // smoothing: each is scaled here once, smoothly, to the size it is shown.
  void smooth_pictures();
  void say(const QString& text);

  QUrl page_url_;
  bool found_ = false;
  // The page's pictures no wider than the page shows: never a sideways scroll.
  void fit_pictures();
  // The window no narrower than the page's widest table or word.
  void fit_minimum_width();
  // Every picture at most `room` wide; true when one changed.
  bool size_pictures(double room);
  QTextBrowser* browser_ = nullptr;
  QUrl laid_out_;  // the page whose pictures and width were last fitted
  QPushButton* back_ = nullptr;
  QPushButton* open_in_browser_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* status_ = nullptr;
  QString said_;
};

}  // namespace plindle
