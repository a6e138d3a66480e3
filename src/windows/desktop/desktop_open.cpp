// Opening pages and links on the desktop.
#include "windows/desktop/desktop_open.hpp"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QStringList>

namespace plindle {

namespace {

bool any_on_path(const QStringList& programs) {
  for (const QString& p : programs)
    if (!QStandardPaths::findExecutable(p).isEmpty()) return true;
  return false;
}

}  // namespace

bool desktop_can_open(const QUrl& url) {
  // The launchers Qt's own desktop services look for, for any document.
  if (any_on_path({"xdg-open", "kde-open5", "kde-open", "gio", "gnome-open", "gvfs-open"}))
    return true;
  const QString scheme = url.scheme().toLower();
  if (scheme != "http" && scheme != "https") return false;
  // For the web, a browser named by the environment or found by name.
  if (!qEnvironmentVariableIsEmpty("DEFAULT_BROWSER") || !qEnvironmentVariableIsEmpty("BROWSER"))
    return true;
  return any_on_path({"x-www-browser", "firefox", "chromium", "google-chrome"});
}

bool open_on_desktop(const QUrl& url) {
  return desktop_can_open(url) && QDesktopServices::openUrl(url);
}

}  // namespace plindle
