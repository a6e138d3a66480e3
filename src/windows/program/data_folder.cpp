// The window program's data folder.
#include "windows/program/data_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plindle {

namespace {

const char* const kTitle = "Plindle";
const char* const kWho = "plindle";
// What the second program says to the holder: the one request there is; and
// the holder's answer, once it comes forward.
const QByteArray kRequest = "forward\n";
const QByteArray kAnswer = "ok\n";
// A request comes at once: a connection that says nothing useful within this
// is closed.
constexpr int kPatienceMs = 1000;
// Connections served at once; more are closed at once.
constexpr int kMostPeers = 4;
// How often the holder checks that its socket is still there.
constexpr int kWatchMs = 2000;
// How long a second program keeps asking a holder busy with other connections.
constexpr int kAskingMs = 3000;

QString qt(const std::string& s) {
  return QString::fromStdString(s);
}

void say(const QString& text) {
  std::fprintf(stderr, "plindle: %s\n", text.toLocal8Bit().constData());
}

// Why `path` is not a folder only this user can enter, or empty: a real
// folder (a link could be changed under us), this user's, closed to others.
QString not_private(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
    return path + " cannot be looked at (" + QString::fromLocal8Bit(std::strerror(errno)) + ")";
  if (!S_ISDIR(st.st_mode)) return path + " is not a folder";
  if (st.st_uid != ::getuid()) return path + " belongs to another user";
  if ((st.st_mode & 077) != 0) return path + " is open to other users";
  return {};
}

// Runs the event loop for `ms`: the holder may be this very program.
void rest(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Asks the holder listening at `path` to come forward: true once it said it
// will. A holder busy with other connections closes this one at once, so it
// is asked again for a few seconds.
bool ask_forward(const QString& path) {
  QDeadlineTimer deadline(kAskingMs);
  do {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (socket.waitForConnected(kPatienceMs)) {
      QEventLoop loop;
      QTimer::singleShot(kPatienceMs, &loop, &QEventLoop::quit);
      QObject::connect(&socket, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
      QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
      socket.write(kRequest);
      if (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState)
        loop.exec();
      if (socket.readAll().startsWith(kAnswer)) return true;
    }
    rest(200);
  } while (!deadline.hasExpired());
  return false;
}

// A connection done with, or not wanted.
void drop(QLocalSocket* peer) {
  peer->abort();
  peer->deleteLater();
}

}  // namespace

DataFolder::~DataFolder() = default;

QString DataFolder::socket_folder(QString* why) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const bool runtime_ours = runtime.startsWith('/') && not_private(runtime).isEmpty();
  const QString folder = runtime_ours ? QDir::cleanPath(runtime) + "/plindle"
                                      : QDir::tempPath() + QString("/plindle-%1").arg(::getuid());
  // Made closed to others; what already stands there is looked at as it is.
  QString problem;
  if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
    problem = folder + " cannot be made (" + QString::fromLocal8Bit(std::strerror(errno)) + ")";
  if (problem.isEmpty()) problem = not_private(folder);
  if (!problem.isEmpty()) {
    if (why) *why = "the folder of the window's socket " + problem;
    return {};
  }
  return folder;
}

QString DataFolder::server_name(const std::filesystem::path& folder, QString* why) {
  const QString sockets = socket_folder(why);
  if (sockets.isEmpty()) return {};
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  if (ec) canonical = std::filesystem::absolute(folder, ec);
  QByteArray key = QByteArray::fromStdString(canonical.string());
  QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
  return sockets + "/" + QString::fromLatin1(hash);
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
  QString why;
  const QString server = server_name(folder, &why);
  bool window = false;
  if (server.isEmpty()) {
    say(why + "; the window holding the folder cannot be brought forward");
  } else {
    QLocalSocket probe;
    probe.connectToServer(server);
    window = probe.waitForConnected(kPatienceMs);
    probe.abort();
  }
  QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::NoButton, parent);
  QPushButton* forward = nullptr;
  if (window) forward = box.addButton("Bring It Forward", QMessageBox::AcceptRole);
  QPushButton* quit = box.addButton("Quit", QMessageBox::RejectRole);
  box.setDefaultButton(forward ? forward : quit);
  box.setEscapeButton(quit);
  box.exec();
  if (!forward || box.clickedButton() != forward) return Opened::quit;
  if (ask_forward(server)) return Opened::brought;
  say("the window holding the folder did not answer");
  return Opened::quit;
}

void DataFolder::listen(const std::filesystem::path& folder) {
  folder_ = folder;
  server_ = new QLocalServer(this);
  // Only this user's programs may ask: the socket is not open to others.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &DataFolder::take_peers);
  listen_again();
  if (!server_->isListening()) {
    QString why;
    if (server_name(folder_, &why).isEmpty())
      say(why + "; a second window cannot bring this one forward");
    else
      say("cannot listen for a second window: " + server_->errorString());
  }
  // The socket comes back when it goes: removed from its folder, or closed by
  // the server itself (it does so when it runs out of file descriptors).
  watch_ = new QTimer(this);
  connect(watch_, &QTimer::timeout, this, [this] {
    if (!still_listening()) listen_again();
  });
  watch_->start(kWatchMs);
}

void DataFolder::listen_again() {
  server_->close();
  const QString name = server_name(folder_);
  if (name.isEmpty()) return;
  // This program holds the folder's lock, so a socket left at its name by one
  // that died is no one's: it is removed.
  QLocalServer::removeServer(name);
  if (!server_->listen(name)) return;
  struct stat st {};
  if (::lstat(QFile::encodeName(name).constData(), &st) != 0) return;
  socket_device_ = st.st_dev;
  socket_inode_ = st.st_ino;
}

bool DataFolder::still_listening() const {
  if (!server_->isListening()) return false;
  struct stat st {};
  return ::lstat(QFile::encodeName(server_->fullServerName()).constData(), &st) == 0 &&
         S_ISSOCK(st.st_mode) && st.st_dev == socket_device_ && st.st_ino == socket_inode_;
}

void DataFolder::take_peers() {
  while (QLocalSocket* peer = server_->nextPendingConnection()) {
    if (peers_ >= kMostPeers) {
      drop(peer);
      continue;
    }
    ++peers_;
    connect(peer, &QObject::destroyed, this, [this] { --peers_; });
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    QTimer::singleShot(kPatienceMs, peer, [peer] { drop(peer); });
    connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
      if (peer->bytesAvailable() < kRequest.size()) return;  // the rest is on its way
      if (peer->read(kRequest.size()) == kRequest) {
        peer->write(kAnswer);
        Q_EMIT bring_forward();
      }
      peer->disconnectFromServer();  // once the answer is out
    });
  }
}

}  // namespace plindle
