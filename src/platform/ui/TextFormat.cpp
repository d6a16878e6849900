/*
 * Replaces printf-style placeholders in a format text with string arguments taken strictly in
 * order, with no type checking. It also counts the code points of a UTF-8 text by skipping
 * continuation bytes.
 */
#include "platform/ui/TextFormat.h"

namespace dialbridge {

std::string formatText(const std::string& format, const std::vector<std::string>& arguments) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' at the very end has nothing to pair with, so it is copied as an ordinary character.
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    char c = format[i + 1];
    std::size_t length = 0;
    if (c == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (c == '@' || c == 'd' || c == 'i' || c == 'u' || c == 's') {
      length = 1;
    } else if (c == 'l' && i + 2 < format.size() && (format[i + 2] == 'd' || format[i + 2] == 'u')) {
      length = 2;
    }
    if (length == 0) {
      // An unknown pair such as "%x" keeps its '%', and the 'x' is copied on the next pass,
      // because i was not advanced.
      out += '%';
      continue;
    }
    if (next < arguments.size()) out += arguments[next];
    // next advances even past the end of arguments, so "%d %d" with one argument fills only the
    // first placeholder.
    ++next;
    i += length;
  }
  return out;
}

std::string formatText(const std::string& format, long long number) {
  return formatText(format, std::vector<std::string>{std::to_string(number)});
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  // Bytes of the form 10xxxxxx continue a sequence and are not counted: "é" (0xC3 0xA9) counts as
  // one.
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

}  // namespace dialbridge
