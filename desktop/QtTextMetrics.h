#pragma once

#include "platform/TextMetrics.h"

namespace dialbridge {

// Text heights from the application's real font (Qt font metrics); one point of the
// layouts is one logical pixel. Needs a QGuiApplication.
class QtTextMetrics : public TextMetrics {
 public:
  using TextMetrics::heightForText;
  double heightForText(const std::string& text, double fontSize, double width, Wrap wrap) const override;
};

}  // namespace dialbridge
