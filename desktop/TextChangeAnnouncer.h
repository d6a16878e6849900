#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace dialbridge {

// Tells screen readers what typing changed in the focused text field or text area (Qt Quick
// only moves the caret for them), so they can echo it: one text-update event per edit, with
// what the field shows (bullets in a password field). Install once per window:
// new TextChangeAnnouncer(window).
class TextChangeAnnouncer : public QObject {
  Q_OBJECT

 public:
  explicit TextChangeAnnouncer(QQuickWindow* window);

 private slots:
  void follow();
  void changed();

 private:
  QString shown() const;

  QPointer<QQuickWindow> window_;
  QPointer<QQuickItem> field_;
  QString last_;
  QMetaObject::Connection connection_;
};

}  // namespace dialbridge
