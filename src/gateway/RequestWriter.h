#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dialbridge {

// Writes one request text: a JSON object with the keys in the order they are added, no
// whitespace, every value a quoted string escaped as RFC 8259 requires. An unset value is
// written as the text (null).
class RequestWriter {
 public:
  using Text = std::optional<std::string>;

  RequestWriter() { out_.reserve(512); }

  // "key":"value"
  RequestWriter& field(std::string_view key, const Text& value);
  // "extData":{"terminateId":"value"}
  RequestWriter& terminateId(const Text& deviceId);
  // "key":value, the value inserted as it is (an object text built by the caller)
  RequestWriter& raw(std::string_view key, const Text& objectText);
  // The finished text.
  std::string text();

  // Appends value with '"', '\\' and the control characters escaped.
  static void appendEscaped(std::string& out, std::string_view value);

 private:
  void key(std::string_view key);
  std::string out_ = "{";
};

}  // namespace dialbridge
