#pragma once

#include <QAccessibleInterface>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace dialbridge {

// What a screen reader sees of a password field: an editable text named as the field is
// (Accessible.name), in the password state, whose value is what the screen shows (bullets),
// never the typed text. Qt Quick's own node for such a field hands the typed text to any
// program on the accessibility bus and leaves the name empty. install() puts it in place for
// every text input that is a password field when a screen reader first asks for it.
class PasswordAccessible : public QAccessibleInterface {
 public:
  explicit PasswordAccessible(QQuickItem* field) : field_(field) {}

  // Registers the factory with QAccessible (once per process).
  static void install();

  bool isValid() const override { return !field_.isNull(); }
  QObject* object() const override { return field_; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::EditableText; }
  QAccessible::State state() const override;

 private:
  QPointer<QQuickItem> field_;
};

// Qt Quick makes a text input's node as the item is built, before its echo mode is set: when
// the mode changes, the node goes, and the next question makes the right one.
class PasswordEchoWatcher : public QObject {
  Q_OBJECT

 public:
  static PasswordEchoWatcher& shared();
  // Follows the field's echo mode (once per field).
  void watch(QObject* field);

 private slots:
  void echoModeChanged();
};

}  // namespace dialbridge
