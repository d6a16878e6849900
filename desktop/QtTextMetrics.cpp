#include "QtTextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>

namespace dialbridge {

double QtTextMetrics::heightForText(const std::string& text, double fontSize, double width, Wrap wrap) const {
  // The layouts speak of points as the phone does: one point is one logical pixel here.
  QFont font = QGuiApplication::font();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize > 0 ? fontSize : 12))));
  QFontMetricsF metrics(font);
  if (text.empty()) return std::ceil(metrics.height());
  QRectF box(0, 0, width > 0 ? width : 1e6, 1e6);
  const int flags = wrap == Wrap::Anywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
  return std::ceil(metrics.boundingRect(box, flags, QString::fromStdString(text)).height());
}

}  // namespace dialbridge
