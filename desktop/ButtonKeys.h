#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace dialbridge {

// Return and Enter press the focused button (any Qt Quick AbstractButton: buttons, tabs, list
// rows, choices), as Space does; on any other item they go on as usual (a text field submits
// its form). Install on the window: window->installEventFilter(new ButtonKeys(window)).
class ButtonKeys : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The button the last Return press went to: only it takes the release (a press that opened
  // an alert must not have the release click the alert's button).
  QPointer<QQuickItem> pressed_;
};

}  // namespace dialbridge
