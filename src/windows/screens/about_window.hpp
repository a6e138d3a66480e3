// The About window: title, version, a description and disclaimer of ours,
// the icon, OK and System Info.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/system_info.hpp"
#include "windows/screens/system_info_window.hpp"

class QLabel;
class QPushButton;

namespace plindle {

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  // Modeless; `registry` is the platform's (none on this one).
  explicit AboutWindow(QWidget* parent = nullptr, std::unique_ptr<Registry> registry = nullptr);

  QLabel* title_label() const { return title_; }
  QLabel* version_label() const { return version_; }
  QPushButton* system_info_button() const { return sysinfo_; }

  // System Info: starts the tool the registry names; without one (as on
  // this platform) shows this machine's facts in a window of our own.
  void system_info();
  // Whether System Info shows its window (tests watch the signal instead).
  bool show_messages = true;
  // The facts the window shows beyond Qt's own (set by the machine window).
  std::function<SystemFacts()> facts;
  // The facts window, once shown.
  SystemInfoWindow* system_info_window() const { return info_.data(); }

 Q_SIGNALS:
  // For tests: what System Info did.
  void system_info_started(const QString& program);
  void system_info_unavailable();

 private:
  std::unique_ptr<Registry> registry_;
  QLabel* title_ = nullptr;
  QLabel* version_ = nullptr;
  QPushButton* sysinfo_ = nullptr;
  QPointer<SystemInfoWindow> info_;
};

}  // namespace plindle
