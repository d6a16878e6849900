/*
 * Gives password fields in Qt Quick an accessible node of their own. An accessibility factory
 * returns a PasswordAccessible for a text input whose echo mode is not normal, and leaves every
 * other input to Qt's default. Because the echo mode can change later, the factory also has
 * PasswordEchoWatcher follow each text input it sees. A change drops the cached node, so the next
 * query runs the factory again with the new mode.
 */
#include "PasswordAccessible.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>

namespace dialbridge {

namespace {

constexpr int kEchoNormal = 0;  // TextInput.Normal

bool isPasswordField(QObject* object) {
  return object != nullptr && object->inherits("QQuickTextInput") &&
         object->property("echoMode").toInt() != kEchoNormal;
}

QAccessibleInterface* factory(const QString&, QObject* object) {
  if (object == nullptr || !object->inherits("QQuickTextInput")) return nullptr;
  // Every text input is watched, not only password ones, so a field switched to password later
  // still gets the password node.
  PasswordEchoWatcher::shared().watch(object);
  if (!isPasswordField(object)) return nullptr;
  return new PasswordAccessible(static_cast<QQuickItem*>(object));
}

// A property of the item's Accessible attached object ("name", "description").
QString accessibleText(QObject* item, const char* name) {
  QQmlProperty property(item, QStringLiteral("Accessible.") + QLatin1String(name), qmlContext(item));
  return property.isValid() ? property.read().toString() : QString();
}

}  // namespace

PasswordEchoWatcher& PasswordEchoWatcher::shared() {
  static auto* watcher = new PasswordEchoWatcher;  // lives as long as the program
  return *watcher;
}

void PasswordEchoWatcher::watch(QObject* field) {
  // A dynamic property marks the field, so its signal is connected only once however often the
  // factory sees it.
  static const char kWatched[] = "_dialbridgeEchoWatched";
  if (field->property(kWatched).toBool()) return;
  field->setProperty(kWatched, true);
  const QMetaObject* meta = field->metaObject();
  const int echo = meta->indexOfProperty("echoMode");
  if (echo < 0 || !meta->property(echo).hasNotifySignal()) return;
  QMetaObject::connect(field, meta->property(echo).notifySignalIndex(), this,
                       metaObject()->indexOfSlot("echoModeChanged()"));
}

void PasswordEchoWatcher::echoModeChanged() {
  if (QObject* field = sender()) {
    // Deleting the cached interface makes Qt ask the factory again on the next query.
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(node));
  }
}

void PasswordAccessible::install() {
  // The static initialiser installs the factory once, however many times install() is called.
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

QWindow* PasswordAccessible::window() const { return field_ ? field_->window() : nullptr; }

QAccessibleInterface* PasswordAccessible::parent() const {
  if (!field_) return nullptr;
  // The nearest item above that lists this node as its child (the tree skips plain items).
  for (QQuickItem* up = field_->parentItem(); up != nullptr; up = up->parentItem()) {
    // The walk stops at the window's content item and then falls back to the window's own node.
    if (field_->window() && up == field_->window()->contentItem()) break;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(up);
    if (iface != nullptr && iface->indexOfChild(this) >= 0) return iface;
  }
  return field_->window() ? QAccessible::queryAccessibleInterface(field_->window()) : nullptr;
}

QString PasswordAccessible::text(QAccessible::Text t) const {
  if (!field_) return {};
  switch (t) {
    case QAccessible::Name: {
      // Qt Quick empties a password field's Accessible.name: the field's own accessibleName
      // property (as the outlet fields have), else its placeholder.
      for (const QString& name : {accessibleText(field_, "name"), field_->property("accessibleName").toString(),
                                  field_->property("placeholderText").toString()}) {
        if (!name.isEmpty()) return name;
      }
      return {};
    }
    case QAccessible::Description:
      return accessibleText(field_, "description");
    case QAccessible::Value:
      return field_->property("displayText").toString();  // the bullets on the screen
    default:
      return {};
  }
}

QRect PasswordAccessible::rect() const {
  if (!field_ || !field_->window()) return {};
  // The item's rectangle is mapped to scene coordinates, then to screen coordinates through the
  // window.
  const QRectF scene = field_->mapRectToScene(QRectF(0, 0, field_->width(), field_->height()));
  return QRect(field_->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QAccessible::State PasswordAccessible::state() const {
  QAccessible::State s;
  if (!field_) return s;
  // Every live field reports itself as an editable, focusable password edit; the rest of its state
  // follows the item.
  s.passwordEdit = true;
  s.editable = true;
  s.focusable = true;
  s.focused = field_->hasActiveFocus();
  s.invisible = !field_->isVisible();
  s.disabled = !field_->isEnabled();
  s.readOnly = field_->property("readOnly").toBool();
  return s;
}

}  // namespace dialbridge
