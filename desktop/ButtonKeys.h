#pragma once

#include <QObject>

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
};

}  // namespace dialbridge
