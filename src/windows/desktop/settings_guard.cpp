// Qt's settings, looked at before Qt reads them.
#include "windows/desktop/settings_guard.hpp"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace plindle {

namespace {

QString kind(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

// Qt waits for the lock with no end before it writes the user's file; it
// gives up at once only when the lock cannot be made at all.
QString lock_problem(const QString& file) {
  const QString lock = file + ".lock";
  if (QString what = SettingsGuard::not_plain(lock); !what.isEmpty())
    return "the settings file's lock " + lock + " is not a regular file (" + what + ")";
  if (!QFileInfo(QFileInfo(file).path()).isDir()) return {};  // made at the first write
  QLockFile taken(lock);
  if (taken.tryLock(1000)) return {};  // and let go at once
  if (taken.error() != QLockFile::LockFailedError) return {};
  return "the settings file's lock " + lock + " cannot be taken";
}

}  // namespace

QStringList SettingsGuard::files() {
  const QString org = QCoreApplication::organizationName();
  const QString app = QCoreApplication::applicationName();
  // XDG_CONFIG_DIRS when set, else Qt's own folder (/etc/xdg): both are looked at.
  QStringList system = qEnvironmentVariable("XDG_CONFIG_DIRS").split(':', Qt::SkipEmptyParts);
  system << QLibraryInfo::path(QLibraryInfo::SettingsPath);
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  QStringList out;
  for (const QString& folder : QStringList{user} + system)
    out << folder + "/" + org + "/" + app + ".conf" << folder + "/" + org + ".conf";
  out.removeDuplicates();
  return out;
}

QString SettingsGuard::not_plain(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::lstat(name.constData(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (!S_ISLNK(st.st_mode)) return kind(st.st_mode);
  if (::stat(name.constData(), &st) != 0 || S_ISREG(st.st_mode))
    return {};  // to nothing, or a file
  return "a link to " + kind(st.st_mode);
}

SettingsGuard::SettingsGuard() {
  const QStringList read = files();
  for (const QString& file : read)
    if (QString what = not_plain(file); !what.isEmpty()) {
      why_ = "the settings file " + file + " is not a regular file (" + what + ")";
      break;
    }
  if (why_.isEmpty()) why_ = lock_problem(read.first());
  if (why_.isEmpty()) return;
  std::fprintf(stderr, "plindle: %s; the window runs on its defaults this time.\n",
               why_.toLocal8Bit().constData());
  // Every QSettings() of the program reads and writes here from now on
  // (Qt reads the native format's files on Linux from the same folders).
  aside_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/plindle-settings-XXXXXX");
  // Without a temporary folder, a path under a device that no one can make:
  // nothing is read, and writes fail.
  const QString folder = aside_->isValid() ? aside_->path() : QStringLiteral("/dev/null");
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, folder);
}

SettingsGuard::~SettingsGuard() = default;

}  // namespace plindle
