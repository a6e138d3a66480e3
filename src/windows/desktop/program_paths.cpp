// Program data paths.
#include "windows/desktop/program_paths.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/paths.hpp"

namespace plindle {

// Roots are tried in order: PLINDLE_DATA_DIR when set and non-empty, then the program's folder,
// then the installed data folder. The first root holding `relative` wins, returned as an absolute
// path; finding none gives an empty QString.
QString find_data_file(const QString& relative) {
  QStringList roots;
  if (QString env = qEnvironmentVariable("PLINDLE_DATA_DIR"); !env.isEmpty()) roots << env;
  QString program = QString::fromStdString(program_dir().string());
  roots << program << QString::fromStdString(installed_data_dir().string());
  for (const QString& root : roots) {
    QString path = QDir(root).filePath(relative);
    if (QFileInfo::exists(path)) return QFileInfo(path).absoluteFilePath();
  }
  return {};
}

QString sounds_folder() {
  // An empty PLINDLE_SOUNDS_DIR counts as unset, so the data folders are searched instead.
  if (QString env = qEnvironmentVariable("PLINDLE_SOUNDS_DIR"); !env.isEmpty()) return env;
  return find_data_file("sounds");
}

}  // namespace plindle
