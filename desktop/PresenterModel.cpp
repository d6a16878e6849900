/*
 * Exposes the presenter's newest alert, newest choice sheet and overlays to QML, and carries the
 * user's answers back. PresenterModel observes the presenter; on each notification sync() rebuilds
 * the alert and sheet maps, emitting a signal only when a map differs, then hands the overlays to
 * OverlayListModel::sync. The QML singleton is whatever setCurrent last stored, so setCurrent must
 * run before the engine first asks for it. After each answer every live ScreenModel is refreshed.
 */
#include "PresenterModel.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QTimer>

#include "ScreenModel.h"

namespace dialbridge {

namespace {
PresenterModel* current = nullptr;
}

// Returns null if setCurrent has not run yet. C++ ownership keeps the QML engine from deleting the
// model.
PresenterModel* PresenterModel::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(current, QJSEngine::CppOwnership);
  return current;
}

void PresenterModel::setCurrent(PresenterModel* model) { current = model; }

// --- OverlayListModel ---

OverlayListModel::OverlayListModel(QObject* parent) : QAbstractListModel(parent) {}

OverlayListModel::~OverlayListModel() = default;

// Linear search comparing each row's UI object with the overlay pointer; -1 once its removal timer
// has erased the row.
int OverlayListModel::find(const Overlay* overlay) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].screen->object() == overlay) return static_cast<int>(i);
  return -1;
}

int OverlayListModel::presentedCount() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.presented; }));
}

ScreenModel* OverlayListModel::top(const QString& className) const {
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
    if (it->presented && it->screen->className() == className) return it->screen;
  return nullptr;
}

// Three passes: rows missing from shown are dismissed, rows for shown overlays are added or
// re-presented, then each shown row moves to the end in shown's order. Example: rows [A,B], shown
// [B,C]: A is dismissed, C is appended ([A,B,C]), B moves to the end ([A,C,B]), then C does
// ([A,B,C]).
void OverlayListModel::sync(const std::vector<std::shared_ptr<Overlay>>& shown) {
  const int before = count();
  // Dismissed ones fade out, then go.
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    const bool stillShown =
        std::any_of(shown.begin(), shown.end(), [&](const auto& o) { return o.get() == row.screen->object(); });
    if (row.presented && !stillShown) {
      row.presented = false;
      // A removal timer started before this bump finds a different generation and does nothing.
      ++row.generation;
      emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)), {PresentedRole});
      removeLater(static_cast<const Overlay*>(row.screen->object()), row.generation);
    }
  }
  // Shown ones are listed in the presenter's order (the newest last, on top).
  for (size_t want = 0; want < shown.size(); ++want) {
    const Overlay* overlay = shown[want].get();
    int at = find(overlay);
    if (at < 0) {
      auto* screen = new ScreenModel(shown[want], this);
      const int end = count();
      beginInsertRows({}, end, end);
      rows_.push_back(Row{screen, true, 0});
      endInsertRows();
      at = end;
    } else if (!rows_[static_cast<size_t>(at)].presented) {
      rows_[static_cast<size_t>(at)].presented = true;
      // Re-presenting bumps the generation too, so the pending removal from the earlier dismissal
      // is dropped.
      ++rows_[static_cast<size_t>(at)].generation;
      emit dataChanged(index(at), index(at), {PresentedRole});
    }
  }
  // Keep the presented rows in the presenter's order: move each to the end in turn.
  for (const auto& overlay : shown) {
    const int at = find(overlay.get());
    const int last = count() - 1;
    if (at < 0 || at == last) continue;
    // Destination count() means after the last row; the row already last is skipped above, as that
    // move would not change anything.
    beginMoveRows({}, at, at, {}, count());
    Row row = rows_[static_cast<size_t>(at)];
    rows_.erase(rows_.begin() + at);
    rows_.push_back(row);
    endMoveRows();
  }
  // Only additions change the count here; removeLater emits countChanged for removals.
  if (count() != before) emit countChanged();
}

void OverlayListModel::removeLater(const Overlay* overlay, quint64 generation) {
  // Example: dismissed at generation 1, shown again (2), dismissed again (3): the first timer sees
  // 3 and returns, and only the timer started with 3 removes the row.
  QTimer::singleShot(kFadeOutMs, this, [this, overlay, generation] {
    const int at = find(overlay);
    if (at < 0) return;
    Row row = rows_[static_cast<size_t>(at)];
    if (row.presented || row.generation != generation) return;
    beginRemoveRows({}, at, at);
    rows_.erase(rows_.begin() + at);
    endRemoveRows();
    emit countChanged();
    // The page that showed it is gone by the next turn of the loop.
    QTimer::singleShot(0, row.screen, &QObject::deleteLater);
  });
}

int OverlayListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant OverlayListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const Row& row = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case ScreenRole:
      return QVariant::fromValue<QObject*>(row.screen);
    case ClassNameRole:
      return row.screen->className();
    case PresentedRole:
      return row.presented;
    default:
      return {};
  }
}

QHash<int, QByteArray> OverlayListModel::roleNames() const {
  return {{ScreenRole, "screen"}, {ClassNameRole, "className"}, {PresentedRole, "presented"}};
}

// --- PresenterModel ---

namespace {
QStringList toStringList(const std::vector<std::string>& items) {
  QStringList list;
  for (const auto& item : items) list << QString::fromStdString(item);
  return list;
}
}  // namespace

PresenterModel::PresenterModel(Presenter& presenter, QObject* parent)
    : QObject(parent), presenter_(presenter), overlays_(new OverlayListModel(this)) {
  QQmlEngine::setObjectOwnership(overlays_, QQmlEngine::CppOwnership);
  // The first sync runs after the observer is registered; the destructor removes it by this id.
  observer_ = presenter_.observe([this] { sync(); });
  sync();
}

PresenterModel::~PresenterModel() { presenter_.removeObserver(observer_); }

// The serial changes whenever the top alert object changes, including to none, so QML can tell a
// new alert with the same text from the old one. Example: an alert gets id 1, hiding it makes the
// serial 2, the next alert shows with id 3.
void PresenterModel::sync() {
  QVariantMap alert;
  const AlertView* a = presenter_.topAlert();
  if (a != lastAlert_) {
    lastAlert_ = a;
    ++alertSerial_;
  }
  if (a != nullptr) {
    alert.insert("id", alertSerial_);
    alert.insert("title", QString::fromStdString(a->title()));
    alert.insert("message", QString::fromStdString(a->message()));
    alert.insert("buttons", toStringList(a->buttonTitles()));
    alert.insert("cancelButtonIndex", a->cancelButtonIndex());
    alert.insert("cancelPreferred", a->cancelPreferred());
    alert.insert("tag", a->tag());
    alert.insert("hasTextField", a->hasTextField());
    alert.insert("secure", a->style() == AlertView::Style::SecureTextInput);
    alert.insert("placeholder", QString::fromStdString(a->textField().placeholder));
    alert.insert("text", QString::fromStdString(a->textField().text));
  }
  if (alert != alert_) {
    alert_ = alert;
    emit alertChanged();
  }

  QVariantMap sheet;
  const ActionSheet* s = presenter_.topActionSheet();
  if (s != lastSheet_) {
    lastSheet_ = s;
    ++sheetSerial_;
  }
  if (s != nullptr) {
    sheet.insert("id", sheetSerial_);
    sheet.insert("title", QString::fromStdString(s->title()));
    sheet.insert("buttons", toStringList(s->buttonTitles()));
    sheet.insert("cancelButtonIndex", s->cancelButtonIndex());
    sheet.insert("checkedIndex", s->checkedIndex());
    sheet.insert("tag", s->tag());
  }
  if (sheet != sheet_) {
    sheet_ = sheet;
    emit sheetChanged();
  }

  // Overlays sync before covering is worked out, since covering reads their presented count.
  overlays_->sync(presenter_.overlays());

  const bool covering = !alert_.isEmpty() || !sheet_.isEmpty() || overlays_->presentedCount() > 0;
  if (covering != covering_) {
    covering_ = covering;
    emit coveringChanged();
  }
}

bool PresenterModel::answerAlert(int buttonIndex, const QString& text) {
  AlertView* alert = presenter_.topAlert();
  if (alert == nullptr) return false;
  if (alert->hasTextField()) alert->textField().text = text.toStdString();
  const bool answered = alert->answer(buttonIndex);
  // An answer may change any screen, so every live screen model rereads its object.
  ScreenModel::refreshAll();
  return answered;
}

bool PresenterModel::answerSheet(int sheetId, int buttonIndex) {
  // A press from a sheet that has since been replaced carries an old serial and does nothing.
  if (presenter_.topActionSheet() == nullptr || sheetId != sheetSerial_) return false;
  const bool answered = presenter_.answerActionSheet(buttonIndex);
  ScreenModel::refreshAll();
  return answered;
}

bool PresenterModel::cancelSheet(int sheetId) {
  ActionSheet* sheet = presenter_.topActionSheet();
  if (sheet == nullptr || sheetId != sheetSerial_) return false;
  const bool answered = sheet->cancel();
  ScreenModel::refreshAll();
  return answered;
}

}  // namespace dialbridge
