#pragma once

#include <memory>
#include <string>

namespace dialbridge {

// Measures text for the few layouts whose height the logic decides (member rows, dialogs).
class TextMetrics {
 public:
  // Where lines may break: between words (a word longer than the width breaks anywhere),
  // or at any character.
  enum class Wrap { Words, Anywhere };

  virtual ~TextMetrics() = default;
  // Height in points of text wrapped to width in a system font of fontSize.
  virtual double heightForText(const std::string& text, double fontSize, double width, Wrap wrap) const = 0;
  double heightForText(const std::string& text, double fontSize, double width) const {
    return heightForText(text, fontSize, width, Wrap::Words);
  }

  // The process-wide instance: an estimate until the front end installs real metrics.
  static const TextMetrics& shared();
  static void setShared(std::shared_ptr<TextMetrics> metrics);
};

// Estimates from character counts: CJK characters one em wide, others about half.
class EstimatedTextMetrics : public TextMetrics {
 public:
  using TextMetrics::heightForText;
  double heightForText(const std::string& text, double fontSize, double width, Wrap wrap) const override;
};

}  // namespace dialbridge
