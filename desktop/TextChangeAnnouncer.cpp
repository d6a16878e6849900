/*
 * Reports typing in the window's focused text input or text area to the accessibility layer.
 * follow runs on every focus change: it drops the old connection and, for a QQuickTextInput or
 * QQuickTextEdit, connects its displayTextChanged or textChanged signal to changed. changed
 * compares the new text with last_ and sends one update event for the span that differs.
 */
#include "TextChangeAnnouncer.h"

#include <QAccessible>
#include <QMetaMethod>
#include <algorithm>

namespace dialbridge {

TextChangeAnnouncer::TextChangeAnnouncer(QQuickWindow* window) : QObject(window), window_(window) {
  connect(window, &QQuickWindow::activeFocusItemChanged, this, &TextChangeAnnouncer::follow);
}

QString TextChangeAnnouncer::shown() const {
  if (field_.isNull()) return {};
  // A text input shows its text, or bullets for a password; a text area its text.
  const QVariant display = field_->property("displayText");
  return display.isValid() ? display.toString() : field_->property("text").toString();
}

void TextChangeAnnouncer::follow() {
  QQuickItem* item = window_ ? window_->activeFocusItem() : nullptr;
  if (item == field_) return;
  disconnect(connection_);
  field_ = nullptr;
  const bool input = item != nullptr && item->inherits("QQuickTextInput");
  if (!input && (item == nullptr || !item->inherits("QQuickTextEdit"))) return;
  const QMetaObject* meta = item->metaObject();
  const int signal = meta->indexOfSignal(input ? "displayTextChanged()" : "textChanged()");
  if (signal < 0) return;
  field_ = item;
  last_ = shown();
  // Connecting through a QMetaMethod needs the slot as a meta-method too, hence the indexOfSlot
  // lookup.
  connection_ = connect(item, meta->method(signal), this, metaObject()->method(metaObject()->indexOfSlot("changed()")));
}

void TextChangeAnnouncer::changed() {
  const QString now = shown();
  if (now == last_) return;
  // What changed: the part between the common start and the common end.
  qsizetype start = 0;
  const qsizetype shorter = std::min(now.size(), last_.size());
  while (start < shorter && now[start] == last_[start]) ++start;
  qsizetype end = 0;
  while (end < shorter - start && now[now.size() - 1 - end] == last_[last_.size() - 1 - end]) ++end;
  const QString removed = last_.mid(start, last_.size() - start - end);
  const QString inserted = now.mid(start, now.size() - start - end);
  // last_ is updated before the check, so the next comparison starts from this text even when no
  // reader is active.
  last_ = now;
  if (!QAccessible::isActive() || field_.isNull()) return;
  QAccessibleTextUpdateEvent event(field_, static_cast<int>(start), removed, inserted);
  QAccessible::updateAccessibility(&event);
}

}  // namespace dialbridge
