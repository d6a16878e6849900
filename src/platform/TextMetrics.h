#pragma once

#include <memory>
#include <string>

namespace dialbridge {

// Measures text for the few layouts whose height the logic decides (member rows, dialogs).
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Height in points of text wrapped to width in a system font of fontSize.
  virtual double heightForText(const std::string& text, double fontSize, double width) const = 0;

  // The process-wide instance: an estimate until the front end installs real metrics.
  static const TextMetrics& shared();
  static void setShared(std::shared_ptr<TextMetrics> metrics);
};

// Estimates from character counts: CJK characters one em wide, others about half.
class EstimatedTextMetrics : public TextMetrics {
 public:
  double heightForText(const std::string& text, double fontSize, double width) const override;
};

}  // namespace dialbridge
