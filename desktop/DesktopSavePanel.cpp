/*
 * Backs the QML save dialog. present() stores the request and raises shown; the dialog then reads
 * the title, filters and suggested file from the properties, and save(), saveTyped() or cancel()
 * ends the round. Every ending goes through finish(), which clears the request before the caller's
 * callback is posted to the main loop. Writing goes through writeFile(), so the target is replaced
 * only by a complete file.
 */
#include "DesktopSavePanel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/MainLoop.h"

namespace dialbridge {

DesktopSavePanel::DesktopSavePanel(QObject* parent) : QObject(parent) {}

QString DesktopSavePanel::openingFolder() const {
  // The last folder saved to is used only while it still exists.
  if (!folder_.isEmpty() && QDir(folder_).exists()) return folder_;
  // Documents (made when the account has none yet), else the home folder.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir().mkpath(documents) ? documents : QDir::homePath();
}

QString DesktopSavePanel::targetPath(const QString& typed, const QString& folder, const QString& suffix) {
  QString path = typed.trimmed();
  if (path.isEmpty()) return {};
  // A lone "~" or a leading "~/" becomes the home folder, so "~/notes.ics" gives
  // "<home>/notes.ics"; "~user" is left as typed and joined to the folder as a relative name.
  if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/"))) path = QDir::homePath() + path.mid(1);
  if (QDir::isRelativePath(path)) path = QDir(folder).filePath(path);
  path = QDir::cleanPath(path);
  // A suffix is added only when the name has none: "minutes" with "ics" gives "minutes.ics", while
  // "v1.2" already has suffix "2" and stays as it is.
  if (!suffix.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
  return path;
}

SavePanel::Result DesktopSavePanel::writeFile(const QString& path, const std::string& bytes) {
  const std::string shown = QDir::toNativeSeparators(path).toStdString();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {Outcome::kFailed, shown, file.errorString().toStdString()};
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    const std::string error = file.errorString().toStdString();
    // The error text is read before cancelWriting(), which discards the temporary file so the
    // target is never replaced by a partial one.
    file.cancelWriting();
    return {Outcome::kFailed, shown, error};
  }
  if (!file.commit()) return {Outcome::kFailed, shown, file.errorString().toStdString()};
  return {Outcome::kSaved, shown, {}};
}

void DesktopSavePanel::present(Request request, Finished finished) {
  if (shown_) {
    if (finished) {
      // The refusal is posted rather than called, so the caller never hears back from inside its
      // own present() call; the dialog already showing is untouched.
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
  // Takes the first "*.ext" in the filter, so "iCalendar (*.ics)" gives "ics"; a filter without
  // that pattern gives no suffix.
  static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9]+))"));
  const QRegularExpressionMatch match = pattern.match(QString::fromStdString(request_.filter));
  return match.hasMatch() ? match.captured(1) : QString();
}

QStringList DesktopSavePanel::nameGlobs() const {
  const QString suffix = defaultSuffix();
  return suffix.isEmpty() ? QStringList() : QStringList{QStringLiteral("*.") + suffix};
}

QString DesktopSavePanel::suggestedName() const {
  // Only the name's last part: a suggested name cannot point into another folder.
  const QString name = QFileInfo(QString::fromStdString(request_.suggestedName)).fileName();
  return name.isEmpty() ? QStringLiteral("untitled") : name;
}

QUrl DesktopSavePanel::suggestedFile() const {
  return QUrl::fromLocalFile(QDir(openingFolder()).filePath(suggestedName()));
}

QString DesktopSavePanel::localPath(const QUrl& folder) const {
  return folder.isLocalFile() ? QDir::toNativeSeparators(folder.toLocalFile()) : folder.toString();
}

void DesktopSavePanel::save(const QUrl& file) {
  if (!shown_) return;
  // A non-local URL still ends the dialog, reported as failed with the URL as the path.
  if (!file.isLocalFile() || file.toLocalFile().isEmpty()) {
    finish({Outcome::kFailed, file.toString().toStdString(), "not a file on this computer"});
    return;
  }
  write(file.toLocalFile());
}

void DesktopSavePanel::saveTyped(const QString& typed, const QUrl& shownFolder) {
  if (!shown_) return;
  const QString folder = shownFolder.isLocalFile() ? shownFolder.toLocalFile() : openingFolder();
  const QString path = targetPath(typed, folder, defaultSuffix());
  if (path.isEmpty()) return;  // nothing typed: the dialog stays
  write(path);
}

void DesktopSavePanel::write(const QString& path) {
  if (QFileInfo(path).isDir()) {
    finish({Outcome::kFailed, QDir::toNativeSeparators(path).toStdString(), "a folder, not a file"});
    return;
  }
  Result result = writeFile(path, request_.bytes);
  // The dialog reopens in this folder next time only after a successful save.
  if (result.outcome == Outcome::kSaved) folder_ = QFileInfo(path).absolutePath();
  finish(std::move(result));
}

void DesktopSavePanel::cancel() {
  if (!shown_) return;
  finish({Outcome::kCancelled, {}, {}});
}

void DesktopSavePanel::finish(Result result) {
  // State is cleared and changed emitted before the callback runs, so a callback that presents a
  // new request finds the panel free.
  Finished finished = std::move(finished_);
  finished_ = {};
  request_ = {};
  shown_ = false;
  emit changed();
  if (finished) MainLoop::main().post([finished, result] { finished(result); });
}

}  // namespace dialbridge
