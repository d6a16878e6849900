/*
 * Holds the process-wide metrics behind a mutex and builds the estimate on the first read. The
 * estimate walks the UTF-8 text, adds an advance per character and counts the lines that the width
 * fills.
 */
#include "platform/TextMetrics.h"

#include <cmath>
#include <mutex>

namespace dialbridge {

namespace {
std::mutex g_mutex;
std::shared_ptr<TextMetrics> g_shared;
}  // namespace

const TextMetrics& TextMetrics::shared() {
  std::lock_guard lock(g_mutex);
  if (!g_shared) g_shared = std::make_shared<EstimatedTextMetrics>();
  return *g_shared;
}

void TextMetrics::setShared(std::shared_ptr<TextMetrics> metrics) {
  std::lock_guard lock(g_mutex);
  g_shared = std::move(metrics);
}

// Breaks at any character either way: an estimate need not know where words end.
double EstimatedTextMetrics::heightForText(const std::string& text, double fontSize, double width, Wrap) const {
  // A line is 1.2 em rounded up: fontSize 14 gives ceil(16.8) = 17 points.
  double lineHeight = std::ceil(fontSize * 1.2);
  if (width <= 0) return lineHeight;
  double lineWidth = 0;
  int lines = 1;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The byte length of the character comes from its lead byte; a stray continuation byte (0x80
    // to 0xBF) is read as a two-byte lead.
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (c == '\n') {
      ++lines;
      lineWidth = 0;
      i += 1;
      continue;
    }
    // Three- and four-byte characters take a full em, others 0.55 em. At fontSize 10 and width 50,
    // nine ASCII letters fill 49.5 and the tenth starts line two.
    double advance = len >= 3 ? fontSize : fontSize * 0.55;
    // The lineWidth > 0 test keeps at least one character on each line, even one wider than width,
    // so a narrow width cannot loop without placing text.
    if (lineWidth + advance > width && lineWidth > 0) {
      ++lines;
      lineWidth = 0;
    }
    lineWidth += advance;
    i += len;
  }
  return lines * lineHeight;
}

}  // namespace dialbridge
