#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dialbridge {

// Fills a format text from the language tables without printf: each placeholder
// ("%@", "%d", "%i", "%u", "%ld", "%lu", "%s") takes the next argument in order, "%%" is
// one "%", placeholders beyond the arguments become empty, anything else stays as written.
// Safe whatever the translated text holds.
std::string formatText(const std::string& format, const std::vector<std::string>& arguments);

// The same with one integer argument.
std::string formatText(const std::string& format, long long number);

// The characters of a UTF-8 text (its code points).
std::size_t characterCount(std::string_view utf8);

}  // namespace dialbridge
