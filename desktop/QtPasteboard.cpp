/*
 * Copies text to and from the window system's clipboard, converting between std::string and
 * QString.
 */
#include "QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace dialbridge {

void QtPasteboard::setString(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string QtPasteboard::string() const { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace dialbridge
