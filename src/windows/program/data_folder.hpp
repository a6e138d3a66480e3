// The window program's data folder: held for the program's life, so that one
// folder has one machine, with a way for a second program started on it to
// bring this one's window forward.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>

#include "platform/folder_lock.hpp"

class QLocalServer;
class QTimer;
class QWidget;

namespace plindle {

class DataFolder : public QObject {
  Q_OBJECT
 public:
  enum class Opened {
    held,     // this program holds the folder: play
    refused,  // the folder cannot be one (a file, or it cannot be made): said, status 1
    brought,  // another program holds it and was asked to come forward: status 0
    quit      // another program holds it and the player quit: status 1
  };

  DataFolder() = default;
  ~DataFolder() override;

  // Makes and takes the folder. What stops it is said on standard error and
  // in a message box over `parent`; when another window holds it, the box
  // offers to bring that window forward.
  Opened open(const std::filesystem::path& folder, QWidget* parent = nullptr);

  // The exit status of a program that did not get its folder.
  static int status(Opened opened) { return opened == Opened::brought ? 0 : 1; }

  // The local socket through which a second program on `folder` reaches the
  // holder: a path in socket_folder(), or empty (with `why`) when there is
  // none to be trusted.
  static QString server_name(const std::filesystem::path& folder, QString* why = nullptr);
  // The folder of this user's sockets, which only this user can enter:
  // $XDG_RUNTIME_DIR/plindle when that runtime folder is the user's own and
  // closed to others, else plindle-UID in the temporary folder; made when
  // missing. Empty, with `why`, when what stands there is not a real folder
  // of this user's closed to others: then nothing listens and nothing is
  // sent, since a socket in it could be someone else's.
  static QString socket_folder(QString* why = nullptr);

  // The folder's lock, for the machine's file to know who holds the folder.
  const FolderLock& lock() const { return lock_; }

  // The texts of the two boxes, for what a user reads.
  static QString refused_text(const QString& error);
  static QString busy_text(const std::filesystem::path& folder, const QString& holder);

 Q_SIGNALS:
  // A second program on this folder asks for this program's window.
  void bring_forward();

 private:
  void listen(const std::filesystem::path& folder);
  // Listens afresh at the folder's socket, whatever stood there (this
  // program holds the folder, so a socket left there is no one's).
  void listen_again();
  // Whether the server still listens at its socket, the socket it made.
  bool still_listening() const;
  void take_peers();

  FolderLock lock_;
  std::filesystem::path folder_;
  QLocalServer* server_ = nullptr;
  QTimer* watch_ = nullptr;
  // The socket file listened at, as the file system names it.
  unsigned long long socket_device_ = 0, socket_inode_ = 0;
  int peers_ = 0;
};

}  // namespace plindle
