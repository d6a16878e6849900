#include "DesktopSavePanel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/MainLoop.h"

namespace dialbridge {

DesktopSavePanel::DesktopSavePanel(QObject* parent) : QObject(parent) {
  folder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder_.isEmpty() || !QDir(folder_).exists()) folder_ = QDir::homePath();
}

SavePanel::Result DesktopSavePanel::writeFile(const QString& path, const std::string& bytes) {
  const std::string shown = QDir::toNativeSeparators(path).toStdString();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {Outcome::kFailed, shown, file.errorString().toStdString()};
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    const std::string error = file.errorString().toStdString();
    file.cancelWriting();
    return {Outcome::kFailed, shown, error};
  }
  if (!file.commit()) return {Outcome::kFailed, shown, file.errorString().toStdString()};
  return {Outcome::kSaved, shown, {}};
}

void DesktopSavePanel::present(Request request, Finished finished) {
  if (shown_) {
    if (finished) {
      MainLoop::main().post([finished] { finished(Result{Outcome::kFailed, {}, "another file is being saved"}); });
    }
    return;
  }
  request_ = std::move(request);
  finished_ = std::move(finished);
  shown_ = true;
  emit changed();
}

QStringList DesktopSavePanel::nameFilters() const {
  if (request_.filter.empty()) return {};
  return {QString::fromStdString(request_.filter)};
}

QString DesktopSavePanel::defaultSuffix() const {
  static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9]+))"));
  const QRegularExpressionMatch match = pattern.match(QString::fromStdString(request_.filter));
  return match.hasMatch() ? match.captured(1) : QString();
}

QUrl DesktopSavePanel::suggestedFile() const {
  // Only the name's last part: a suggested name cannot point into another folder.
  const QString name = QFileInfo(QString::fromStdString(request_.suggestedName)).fileName();
  return QUrl::fromLocalFile(QDir(folder_).filePath(name.isEmpty() ? QStringLiteral("untitled") : name));
}

void DesktopSavePanel::save(const QUrl& file) {
  if (!shown_) return;
  if (!file.isLocalFile() || file.toLocalFile().isEmpty()) {
    finish({Outcome::kFailed, file.toString().toStdString(), "not a file on this computer"});
    return;
  }
  const QString path = file.toLocalFile();
  Result result = writeFile(path, request_.bytes);
  if (result.outcome == Outcome::kSaved) folder_ = QFileInfo(path).absolutePath();
  finish(std::move(result));
}

void DesktopSavePanel::cancel() {
  if (!shown_) return;
  finish({Outcome::kCancelled, {}, {}});
}

void DesktopSavePanel::finish(Result result) {
  Finished finished = std::move(finished_);
  finished_ = {};
  request_ = {};
  shown_ = false;
  emit changed();
  if (finished) MainLoop::main().post([finished, result] { finished(result); });
}

}  // namespace dialbridge
