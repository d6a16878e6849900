/*
 * Mirrors the NavigationController's stack as ScreenModel objects for QML, rebuilding only the
 * part of the stack that changed on each observed change. Screens that leave the stack are held in
 * leaving_ until their page calls release(), so a page keeps a live model until it is destroyed.
 */
#include "NavigationModel.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <algorithm>

#include "ScreenModel.h"

namespace dialbridge {

namespace {
NavigationModel* current = nullptr;
}

NavigationModel* NavigationModel::create(QQmlEngine*, QJSEngine*) {
  // The engine gets the model set by setCurrent() with C++ ownership, so the engine never deletes
  // it; setCurrent() must run before QML first asks for the singleton.
  QJSEngine::setObjectOwnership(current, QJSEngine::CppOwnership);
  return current;
}

void NavigationModel::setCurrent(NavigationModel* model) { current = model; }

NavigationModel::NavigationModel(NavigationController& navigation, QObject* parent)
    : QObject(parent), navigation_(navigation) {
  observer_ = navigation_.observe([this](const StackChange& change) { sync(change); });
  sync(StackChange{StackChange::Kind::SetRoot, Transition::none(), navigation_.count()});
}

NavigationModel::~NavigationModel() { navigation_.removeObserver(observer_); }

QObject* NavigationModel::top() const { return screens_.empty() ? nullptr : screens_.back(); }

QObject* NavigationModel::screenAt(int index) const {
  if (index < 0 || index >= depth()) return nullptr;
  return screens_[static_cast<size_t>(index)];
}

void NavigationModel::sync(const StackChange& change) {
  const auto& stack = navigation_.viewControllers();
  // The common bottom of both stacks stays; the rest of the old one leaves.
  size_t keep = 0;
  while (keep < stack.size() && keep < screens_.size() && screens_[keep]->object() == stack[keep].get()) ++keep;
  for (size_t i = keep; i < screens_.size(); ++i) leaving_.push_back(screens_[i]);
  screens_.resize(keep);
  for (size_t i = keep; i < stack.size(); ++i) {
    auto* screen = new ScreenModel(stack[i], this);
    screens_.push_back(screen);
  }

  QString kind = "push";
  if (change.kind == StackChange::Kind::SetRoot) kind = "setRoot";
  if (change.kind == StackChange::Kind::Pop) kind = "pop";
  emit stackChanged(kind, QString::fromStdString(change.transition.name()), change.transition.duration);
}

void NavigationModel::release(QObject* screen) {
  auto it = std::find(leaving_.begin(), leaving_.end(), screen);
  // A screen not in leaving_, such as one still on the stack, is left alone.
  if (it == leaving_.end()) return;
  leaving_.erase(it);
  screen->deleteLater();
}

}  // namespace dialbridge
