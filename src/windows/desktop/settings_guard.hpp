// Qt's settings looked at before Qt reads them, and left aside when hostile.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace plindle {

// Looks, without opening them, at the files Qt's settings of this program
// would read (its organisation and application names set first) and at the
// lock Qt takes to write them. Qt opens whatever stands there: a named pipe
// hangs the start, a folder at the lock hangs the first setting written, a
// link to a device is written through. So anything there but a regular file
// (or a link to one, or to nothing), or a lock that cannot be taken within a
// second, leaves the settings aside: it is said on standard error, and Qt's
// settings are kept for the program's life in a private folder of ours,
// removed at the end, so the window runs on its defaults and never touches
// those files.
class SettingsGuard {
 public:
  SettingsGuard();
  ~SettingsGuard();
  SettingsGuard(const SettingsGuard&) = delete;
  SettingsGuard& operator=(const SettingsGuard&) = delete;

  // Why the settings were left aside ("the settings file F is not a regular
  // file (a named pipe)"); empty when they are used.
  const QString& why() const { return why_; }

  // The files Qt's settings read, in its order: the user's application and
  // organisation files, then the system's.
  static QStringList files();
  // What is wrong with what stands at `path` ("a named pipe", "a link to a
  // folder"), or empty: nothing there, a regular file, a link to one or to nothing.
  static QString not_plain(const QString& path);

 private:
  QString why_;
  std::unique_ptr<QTemporaryDir> aside_;
};

}  // namespace plindle
