#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>

#include "platform/SavePanel.h"

namespace dialbridge {

// The save dialog on the desktop. present() asks QML to show its file dialog (App.savePanel:
// shown, title, nameFilters, nameGlobs, defaultSuffix, folder, suggestedName); the dialog
// answers with saveTyped(name as typed, folder shown), save(file) or cancel(). The dialog
// opens where the last file was saved, else in Documents. The file is written whole or not at
// all (QSaveFile: a temporary file in the same folder, renamed over the target once complete).
class DesktopSavePanel : public QObject, public SavePanel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the save panel comes with the app: App.savePanel")
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY changed)
  // The file type as people read it ("iCalendar (*.ics)").
  Q_PROPERTY(QString filter READ filter NOTIFY changed)
  // The files the dialog lists beside the folders ("*.ics").
  Q_PROPERTY(QStringList nameGlobs READ nameGlobs NOTIFY changed)
  // The suffix added to a name typed without one ("ics" for "iCalendar (*.ics)").
  Q_PROPERTY(QString defaultSuffix READ defaultSuffix NOTIFY changed)
  Q_PROPERTY(QUrl folder READ folder NOTIFY changed)
  Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY changed)
  Q_PROPERTY(QUrl suggestedFile READ suggestedFile NOTIFY changed)

 public:
  explicit DesktopSavePanel(QObject* parent = nullptr);

  // Writes bytes to path atomically: saved with the path, or failed with the reason.
  static Result writeFile(const QString& path, const std::string& bytes);

  // SavePanel. A second request while one shows is refused at once (failed).
  void present(Request request, Finished finished) override;

  bool shown() const { return shown_; }
  QString title() const { return QString::fromStdString(request_.title); }
  QStringList nameFilters() const;
  QString filter() const { return QString::fromStdString(request_.filter); }
  QString defaultSuffix() const;
  QStringList nameGlobs() const;
  QString suggestedName() const;
  QUrl folder() const { return QUrl::fromLocalFile(openingFolder()); }
  QUrl suggestedFile() const;

  // The file a name typed into the dialog stands for: relative to folder, "~" for the home
  // folder, suffix added to a name that has none. Empty when nothing is typed.
  static QString targetPath(const QString& typed, const QString& folder, const QString& suffix);
  // A folder as people read it.
  Q_INVOKABLE QString localPath(const QUrl& folder) const;

  // The user typed a name (or a path) with shownFolder open: writes it and closes. Nothing
  // typed: nothing happens.
  Q_INVOKABLE void saveTyped(const QString& typed, const QUrl& shownFolder);
  // The user chose file (a local file URL): writes it and closes.
  Q_INVOKABLE void save(const QUrl& file);
  Q_INVOKABLE void cancel();

 signals:
  void changed();

 private:
  void write(const QString& path);
  void finish(Result result);
  QString openingFolder() const;

  bool shown_ = false;
  Request request_;
  Finished finished_;
  QString folder_;  // the last folder saved to; until then the dialog opens in Documents
};

}  // namespace dialbridge
