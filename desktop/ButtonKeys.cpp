/*
 * Turns Return or Enter, with no modifier other than the keypad, on a focused and enabled Qt Quick
 * button into a Space key event sent to that button, and swallows the original. Any other key or
 * target passes through. pressed_ pairs each release with the button that took the press, and
 * auto-repeats are swallowed so that holding Return clicks only once.
 */
#include "ButtonKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace dialbridge {

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* window = qobject_cast<QQuickWindow*>(watched);
  QQuickItem* item = window != nullptr ? window->activeFocusItem() : nullptr;
  if (item == nullptr || !item->isEnabled() || !item->inherits("QQuickAbstractButton")) return false;
  // The button takes the key as Space: pressed on the press, clicked on the release.
  if (key->isAutoRepeat()) return true;
  if (event->type() == QEvent::KeyPress) {
    pressed_ = item;
  } else if (pressed_ != item) {
    return true;
  } else {
    pressed_ = nullptr;
  }
  QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QCoreApplication::sendEvent(item, &space);
  return true;
}

}  // namespace dialbridge
