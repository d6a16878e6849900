/*
 * Allows one running copy per user and home folder: a QLockFile in the home decides the holder,
 * and the holder serves a QLocalServer whose name comes from the user id and the home path. A
 * later start alternates between the lock and the socket until the lock frees or the holder takes
 * its arguments, sent as one compact JSON array line and answered with "ok"; the holder then emits
 * handedOver. lockOnly takes the lock without a server, so nothing can be handed over to it.
 */
#include "SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QThread>

#include "platform/Log.h"

namespace dialbridge {

namespace {
// Each single wait in handOver (connect, write, each read) gives up after this long.
constexpr int kAnswerMs = 3000;
}

SingleInstance::SingleInstance(const QString& home, QObject* parent)
    : QObject(parent), home_(QFileInfo(home).absoluteFilePath()), lock_(QDir(home_).filePath("dialbridge.lock")) {
  // Only a holder that is gone makes the lock stale, however long a copy runs.
  lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

QString SingleInstance::serverName(const QString& home) {
  // canonicalFilePath is empty for a path that does not exist; otherwise it resolves links, so two
  // spellings of one home give the same name.
  const QString canonical = QFileInfo(home).canonicalFilePath().isEmpty() ? QFileInfo(home).absoluteFilePath()
                                                                          : QFileInfo(home).canonicalFilePath();
  // The first 16 hex digits of the digest keep the name short; the user id keeps different users
  // apart.
  const QByteArray digest = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return QStringLiteral("dialbridge-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

QString SingleInstance::holder() const {
  qint64 pid = 0;
  QString host, app;
  // The pid comes from the lock file; when it cannot be read the message stays generic.
  if (lock_.getLockInfo(&pid, &host, &app)) return QStringLiteral("pid %1").arg(pid);
  return QStringLiteral("another program");
}

SingleInstance::Claim SingleInstance::lockOnly() {
  if (!QDir().mkpath(home_)) {
    error_ = "cannot make the home " + home_;
    return Claim::Failed;
  }
  // A timeout of 0 tries once and does not wait.
  if (lock_.tryLock(0)) return Claim::First;
  error_ = "the home " + home_ + " is in use by a running Dialbridge (" + holder() + ")";
  return Claim::Failed;
}

SingleInstance::Claim SingleInstance::claim(const QStringList& arguments, int patienceMs) {
  if (!QDir().mkpath(home_)) {
    error_ = "cannot make the home " + home_;
    return Claim::Failed;
  }
  QElapsedTimer waited;
  waited.start();
  // The holder takes the lock before it listens, and a short-lived holder (a command-line
  // write) lets go soon: try both until one works.
  for (;;) {
    if (lock_.tryLock(0)) {
      if (!listen()) return Claim::Failed;
      return Claim::First;
    }
    // Fails at once while no copy listens, so the loop soon tries the lock again.
    if (handOver(arguments)) return Claim::HandedOver;
    // Checked after a try, so even a patience of 0 makes one attempt of each.
    if (waited.elapsed() >= patienceMs) break;
    QThread::msleep(50);
  }
  error_ = "the home " + home_ + " is held by " + holder() + ", which does not answer";
  return Claim::Failed;
}

bool SingleInstance::listen() {
  const QString name = serverName(home_);
  server_ = std::make_unique<QLocalServer>();
  // Lets only the same user connect to the socket.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // We hold the lock, so a socket of that name is left over from a copy that died.
  QLocalServer::removeServer(name);
  if (!server_->listen(name)) {
    error_ = "cannot listen for later starts on " + name + ": " + server_->errorString();
    server_.reset();
    return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readHandover(socket); });
      // A line may already be buffered when the connection is taken, before readyRead is
      // connected.
      if (socket->canReadLine()) readHandover(socket);
    }
  });
  Log::debug("holding the home " + home_.toStdString() + " (socket " + name.toStdString() + ")");
  return true;
}

void SingleInstance::readHandover(QLocalSocket* socket) {
  // A partial line waits for the next readyRead.
  if (!socket->canReadLine()) return;
  const QJsonDocument message = QJsonDocument::fromJson(socket->readLine());
  QStringList arguments;
  // A line that is not a JSON array gives no arguments; non-string values become empty strings.
  for (const QJsonValue& value : message.array()) arguments << value.toString();
  // This answer is what makes the other copy's handOver return true.
  socket->write("ok\n");
  socket->flush();
  socket->disconnectFromServer();
  Log::debug("a second start handed over: " + arguments.join(' ').toStdString());
  emit handedOver(arguments);
}

bool SingleInstance::handOver(const QStringList& arguments) {
  QLocalSocket socket;
  socket.connectToServer(serverName(home_));
  if (!socket.waitForConnected(kAnswerMs)) return false;
  QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
  message.append('\n');
  socket.write(message);
  if (!socket.waitForBytesWritten(kAnswerMs)) return false;
  // Looped because one readyRead may bring only part of the line.
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(kAnswerMs)) return false;
  }
  // trimmed drops the newline the holder appends.
  return socket.readLine().trimmed() == "ok";
}

}  // namespace dialbridge
