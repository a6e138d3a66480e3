// The window program run as `plindle --chart` is: a file to draw written into
// a folder of the test's, and the program run on it with no display at all.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace plindle {

inline QString program() {
  // plindle stands at the top of the build, two folders above the test.
  return QCoreApplication::applicationDirPath() + "/../../plindle";
}

inline QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(text);
  return path;
}

struct Run {
  int status;
  QString err;
};
inline Run run_program(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // No display at all: the chart is drawn offscreen by itself.
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  p.setProcessEnvironment(env);
  p.start(program(), args);
  if (!p.waitForFinished(60000)) return {-1, "did not finish"};
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

}  // namespace plindle
