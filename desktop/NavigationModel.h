#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <map>
#include <vector>

#include "platform/ui/NavigationController.h"

class QQmlEngine;
class QJSEngine;

namespace dialbridge {

class ScreenModel;

// The navigation stack for QML: one ScreenModel per screen on the stack, and a signal for
// every change with its named transition. The StackView in Main.qml follows it; a page
// hands its ScreenModel back with release() when the StackView destroys it.
class NavigationModel : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Navigation)
  QML_SINGLETON
  Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
  Q_PROPERTY(QObject* top READ top NOTIFY stackChanged)

 public:
  explicit NavigationModel(NavigationController& navigation, QObject* parent = nullptr);
  ~NavigationModel() override;

  int depth() const { return static_cast<int>(screens_.size()); }
  QObject* top() const;
  Q_INVOKABLE QObject* screenAt(int index) const;
  // The engine's singleton: the navigation model of the running app.
  static NavigationModel* create(QQmlEngine* engine, QJSEngine* scripts);
  static void setCurrent(NavigationModel* model);
  // The page showing screen is gone: its model goes unless the screen is still on the stack.
  Q_INVOKABLE void release(QObject* screen);

  NavigationController& controller() const { return navigation_; }

 signals:
  // kind: "setRoot", "push" or "pop"; transition: "standard", "none", "pushFromTop",
  // "reveal" or "fade".
  void stackChanged(const QString& kind, const QString& transition, double duration);

 private:
  void sync(const StackChange& change);

  NavigationController& navigation_;
  StackObserverId observer_ = 0;
  std::vector<ScreenModel*> screens_;
  std::vector<ScreenModel*> leaving_;  // off the stack, page not yet released
};

}  // namespace dialbridge
