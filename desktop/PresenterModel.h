#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QObject>
#include <QVariantMap>
#include <vector>

#include "platform/ui/Presenter.h"

class QQmlEngine;
class QJSEngine;

namespace dialbridge {

class ScreenModel;

// The overlays on screen (wait view, two-button dialog, date chooser, ...) as a list model
// for a Repeater, in stacking order (last on top). A dismissed overlay stays listed with
// presented = false for a moment so its page can fade out.
class OverlayListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Presenter.overlays")
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
  enum Role { ScreenRole = Qt::UserRole + 1, ClassNameRole, PresentedRole };
  static constexpr int kFadeOutMs = 600;

  explicit OverlayListModel(QObject* parent = nullptr);
  ~OverlayListModel() override;

  // Follows what the presenter shows.
  void sync(const std::vector<std::shared_ptr<Overlay>>& shown);

  int count() const { return static_cast<int>(rows_.size()); }
  int presentedCount() const;
  // The screen model of the newest presented overlay of that class; null when none.
  ScreenModel* top(const QString& className) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  struct Row {
    ScreenModel* screen;
    bool presented;
    quint64 generation;  // bumped on each dismissal, so a stale removal timer does nothing
  };
  int find(const Overlay* overlay) const;
  void removeLater(const Overlay* overlay, quint64 generation);

  std::vector<Row> rows_;
};

// What the screens show above themselves, for QML: the newest alert, the newest choice
// sheet and the overlays. The user's answers go back through it.
class PresenterModel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Presenter)
  QML_SINGLETON
  // {} when no alert shows; else title, message, buttons, cancelButtonIndex, tag,
  // hasTextField, secure, placeholder, text and id (changes with every new alert).
  Q_PROPERTY(QVariantMap alert READ alert NOTIFY alertChanged)
  // {} when no sheet shows; else title, buttons, cancelButtonIndex, tag and id.
  Q_PROPERTY(QVariantMap sheet READ sheet NOTIFY sheetChanged)
  // The "id" of sheet; -1 when no sheet shows.
  Q_PROPERTY(int sheetId READ sheetId NOTIFY sheetChanged)
  Q_PROPERTY(QObject* overlays READ overlays CONSTANT)
  // True while an alert, a sheet or a presented overlay covers the screens.
  Q_PROPERTY(bool covering READ covering NOTIFY coveringChanged)

 public:
  explicit PresenterModel(Presenter& presenter, QObject* parent = nullptr);
  ~PresenterModel() override;

  QVariantMap alert() const { return alert_; }
  QVariantMap sheet() const { return sheet_; }
  int sheetId() const { return sheet_.value("id", -1).toInt(); }
  QObject* overlays() const { return overlays_; }
  bool covering() const { return covering_; }

  // Answers the newest alert with buttonIndex, first putting text into its text field.
  // The engine's singleton: the presenter model of the running app.
  static PresenterModel* create(QQmlEngine* engine, QJSEngine* scripts);
  static void setCurrent(PresenterModel* model);

  Q_INVOKABLE bool answerAlert(int buttonIndex, const QString& text = {});
  // Answer the sheet with that id (the "id" of sheet); false and nothing done when it no
  // longer shows, as for a press on a sheet still sliding out after another replaced it.
  Q_INVOKABLE bool answerSheet(int sheetId, int buttonIndex);
  Q_INVOKABLE bool cancelSheet(int sheetId);

  OverlayListModel* overlayList() const { return overlays_; }

 signals:
  void alertChanged();
  void sheetChanged();
  void coveringChanged();

 private:
  void sync();

  Presenter& presenter_;
  PresenterObserverId observer_ = 0;
  QVariantMap alert_;
  QVariantMap sheet_;
  OverlayListModel* overlays_;
  bool covering_ = false;
  const void* lastAlert_ = nullptr;
  const void* lastSheet_ = nullptr;
  int alertSerial_ = 0;
  int sheetSerial_ = 0;
};

}  // namespace dialbridge
