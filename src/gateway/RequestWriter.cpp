/*
 * Writes request objects as flat JSON text, putting a comma before every key but the first and
 * closing the object in text(). Field values are escaped through appendEscaped, while keys and raw
 * values are appended as they are.
 */
#include "gateway/RequestWriter.h"

namespace dialbridge {

namespace {
constexpr char kNull[] = "(null)";
}

void RequestWriter::appendEscaped(std::string& out, std::string_view value) {
  static const char* hex = "0123456789abcdef";
  std::size_t clean = 0;  // start of the span not yet copied
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto c = static_cast<unsigned char>(value[i]);
    // Ordinary bytes, including those from 0x80 up, stay in the pending span and are copied in one
    // append when an escape or the end is reached.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(value.data() + clean, i - clean);
    clean = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
    }
  }
  out.append(value.data() + clean, value.size() - clean);
}

void RequestWriter::key(std::string_view key) {
  // A size above 1 means something follows the opening brace, so only the first key goes without a
  // comma.
  if (out_.size() > 1) out_.push_back(',');
  out_.push_back('"');
  out_.append(key);
  out_ += "\":";
}

RequestWriter& RequestWriter::field(std::string_view name, const Text& value) {
  key(name);
  out_.push_back('"');
  if (value) {
    appendEscaped(out_, *value);
  } else {
    out_ += kNull;
  }
  out_.push_back('"');
  return *this;
}

RequestWriter& RequestWriter::terminateId(const Text& deviceId) {
  key("extData");
  out_.push_back('{');
  RequestWriter inner;
  // The inner text {"terminateId":"D"} loses its opening brace and keeps its closing one, which
  // closes the object opened here.
  out_ += inner.field("terminateId", deviceId).text().substr(1);
  return *this;
}

RequestWriter& RequestWriter::raw(std::string_view name, const Text& objectText) {
  key(name);
  out_ += objectText ? *objectText : std::string(kNull);
  return *this;
}

std::string RequestWriter::text() {
  out_.push_back('}');
  return std::move(out_);
}

}  // namespace dialbridge
