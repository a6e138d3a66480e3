// Program data paths.
#include "windows/program_paths.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/paths.hpp"

#ifndef PLINDLE_INSTALLED_DATA_DIR
// When no installed folder is built in, this stays empty and find_data_file skips it as a root.
#define PLINDLE_INSTALLED_DATA_DIR ""
#endif

namespace plindle {

// Roots are tried in order (PLINDLE_DATA_DIR, the program's folder, then the installed folder);
// the first holding `relative` gives its absolute path, and an empty string means none had it.
QString find_data_file(const QString& relative) {
  QStringList roots;
  if (QString env = qEnvironmentVariable("PLINDLE_DATA_DIR"); !env.isEmpty()) roots << env;
  roots << QString::fromStdString(program_dir().string());
  if (QString installed = PLINDLE_INSTALLED_DATA_DIR; !installed.isEmpty()) roots << installed;
  for (const QString& root : roots) {
    QString path = QDir(root).filePath(relative);
    if (QFileInfo::exists(path)) return QFileInfo(path).absoluteFilePath();
  }
  return {};
}

QString sounds_folder() {
  // A set PLINDLE_SOUNDS_DIR is returned as is, without checking that it exists.
  if (QString env = qEnvironmentVariable("PLINDLE_SOUNDS_DIR"); !env.isEmpty()) return env;
  return find_data_file("sounds");
}

}  // namespace plindle
