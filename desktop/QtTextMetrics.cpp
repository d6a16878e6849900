#include "QtTextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>
#include <cmath>

namespace dialbridge {

double QtTextMetrics::heightForText(const std::string& text, double fontSize, double width, Wrap wrap) const {
  // The layouts speak of points as the phone does: one point is one logical pixel here.
  QFont font = QGuiApplication::font();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize > 0 ? fontSize : 12))));
  if (text.empty()) return std::ceil(QFontMetricsF(font).height());
  // Line by line as a QML Text lays out plain text: Text.WrapAnywhere, or Text.Wrap (between
  // words, and anywhere in a word wider than the line).
  QString shown = QString::fromStdString(text);
  shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(shown, font);
  QTextOption option;
  option.setWrapMode(wrap == Wrap::Anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  double height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width > 0 ? width : 1e6);
    height += line.height();
  }
  layout.endLayout();
  return std::ceil(height);
}

}  // namespace dialbridge
