// The window program's data folder.
#include "windows/program/data_folder.hpp"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace plindle {

namespace {

const char* const kTitle = "Plindle";
const char* const kWho = "plindle";
// What the second program says to the holder: the one request there is.
const QByteArray kRequest = "forward\n";

QString qt(const std::string& s) {
  return QString::fromStdString(s);
}

void say(const QString& text) {
  std::fprintf(stderr, "plindle: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

DataFolder::~DataFolder() = default;

QString DataFolder::server_name(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  if (ec) canonical = std::filesystem::absolute(folder, ec);
  QByteArray key = QByteArray::fromStdString(canonical.string());
  QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
  return QString("plindle-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

QString DataFolder::refused_text(const QString& error) {
  return "The machine cannot start: " + error + ".";
}

QString DataFolder::busy_text(const std::filesystem::path& folder, const QString& holder) {
  return "The machine in the data folder " + qt(folder.string()) + " is already open in " + holder +
         ".\n\nOne data folder has one machine at a time, so that no game is lost.";
}

DataFolder::Opened DataFolder::open(const std::filesystem::path& folder, QWidget* parent) {
  switch (lock_.take(folder, kWho)) {
    case FolderLock::Outcome::taken: listen(folder); return Opened::held;
    case FolderLock::Outcome::failed: {
      QString text = refused_text(qt(lock_.error()));
      say(text);
      QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok, parent);
      box.exec();
      return Opened::refused;
    }
    case FolderLock::Outcome::busy: break;
  }
  QString holder = qt(lock_.holder());
  QString text = busy_text(folder, holder);
  say(text.section('\n', 0, 0));
  // A window that holds the folder listens; a console does not.
  QLocalSocket socket;
  socket.connectToServer(server_name(folder));
  bool window = socket.waitForConnected(1000);
  QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::NoButton, parent);
  QPushButton* forward = nullptr;
  if (window) forward = box.addButton("Bring It Forward", QMessageBox::AcceptRole);
  QPushButton* quit = box.addButton("Quit", QMessageBox::RejectRole);
  box.setDefaultButton(forward ? forward : quit);
  box.setEscapeButton(quit);
  box.exec();
  if (!forward || box.clickedButton() != forward) return Opened::quit;
  socket.write(kRequest);
  socket.waitForBytesWritten(1000);
  socket.disconnectFromServer();
  return Opened::brought;
}

void DataFolder::listen(const std::filesystem::path& folder) {
  server_ = new QLocalServer(this);
  // Only this user's programs may ask: the socket is not open to others.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QString name = server_name(folder);
  // This program holds the folder's lock, so a socket left by one that died
  // is no one's: it is removed.
  if (!server_->listen(name)) {
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return;  // no way forward, nothing more
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        QByteArray got = peer->read(kRequest.size());
        if (got == kRequest) Q_EMIT bring_forward();
        peer->disconnectFromServer();
      });
    }
  });
}

}  // namespace plindle
