#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace dialbridge::test {

// One QGuiApplication for the whole test program: offscreen, software renderer, and every
// Qt warning recorded (QML warnings included).
void ensureGuiApplication();

// The warnings and errors Qt reported since the last call (then forgotten).
std::vector<std::string> takeQtWarnings();

// Runs the event loop until done() holds or timeoutMs passes; returns done().
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for ms milliseconds.
void spin(int ms);

// The visible item with that objectName in the window (popups included); null when none.
QQuickItem* findVisible(QQuickWindow* window, const QString& objectName);
// Clicks the middle of the item; false when it is not there.
bool click(QQuickWindow* window, QQuickItem* item);
// Clicks the visible item with that objectName, waiting for it up to timeoutMs.
bool click(QQuickWindow* window, const QString& objectName, int timeoutMs = 5000);
// Presses and releases a key in the window (to the item with the keyboard focus).
void key(QQuickWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The objectName of the item with the keyboard focus; "" when none has it.
QString focused(QQuickWindow* window);
// Presses Tab (Shift+Tab when backwards) until the item with that objectName has the focus,
// at most maxPresses times; false when it never gets it.
bool tabTo(QQuickWindow* window, const QString& objectName, bool backwards = false, int maxPresses = 40);
// Clicks into the field and types the text.
bool type(QQuickWindow* window, const QString& objectName, const QString& text, int timeoutMs = 5000);

}  // namespace dialbridge::test
