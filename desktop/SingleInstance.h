#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace dialbridge {

// One running app per home folder. claim() takes a lock file in the home; the copy that
// holds it listens on a local socket named after the home, and a later start with the same
// home hands its arguments over that socket and exits (the first comes to the front on
// `handedOver`). A lock left by a copy that died is taken over. Needs a QCoreApplication.
//   SingleInstance instance(home);
//   switch (instance.claim(arguments)) { case SingleInstance::Claim::HandedOver: return 0; ... }
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Claim {
    First,       // this copy holds the home; handedOver() will report later starts
    HandedOver,  // another copy holds it and took our arguments
    Failed,      // see error()
  };

  explicit SingleInstance(const QString& home, QObject* parent = nullptr);
  ~SingleInstance() override;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the home, or hands `arguments` to the copy that holds it. Waits at most
  // `patienceMs` for a holder that has not started listening yet.
  Claim claim(const QStringList& arguments, int patienceMs = 5000);
  // Claims the home without offering it to later starts (a screenshot): First or Failed.
  Claim lockOnly();

  const QString& error() const { return error_; }
  // The socket name for a home: the same for every copy of one user on one home.
  static QString serverName(const QString& home);

 signals:
  void handedOver(const QStringList& arguments);

 private:
  bool listen();
  bool handOver(const QStringList& arguments);
  void readHandover(class QLocalSocket* socket);
  QString holder() const;

  QString home_;
  QLockFile lock_;
  std::unique_ptr<QLocalServer> server_;
  QString error_;
};

}  // namespace dialbridge
