// The About window: title, version, a description and disclaimer of ours,
// the icon, OK and System Info.
#pragma once

#include <QDialog>
#include <memory>

#include "platform/system_info.hpp"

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

  // System Info: starts the tool the registry names, or says it is unavailable.
  void system_info();
  // Whether System Info shows its message box (tests watch the signal instead).
  bool show_messages = true;

 Q_SIGNALS:
  // For tests: what System Info did.
  void system_info_started(const QString& program);
  void system_info_unavailable();

 private:
  std::unique_ptr<Registry> registry_;
  QLabel* title_ = nullptr;
  QLabel* version_ = nullptr;
  QPushButton* sysinfo_ = nullptr;
};

}  // namespace plindle
