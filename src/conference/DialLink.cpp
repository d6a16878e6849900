/*
 * Parses a tel: link into a DialLink in a single pass. It trims the text, checks its length and
 * scheme, percent-decodes it and checks that it is printable ASCII. It then scans the number into
 * groups split at pauses, then reads the ';' parameters. Every rejection goes through refused,
 * which leaves kind as kInvalid with a reason. kConference needs exactly two groups: an access
 * number without '*' or '#', then a conference number, with no extension. Anything else
 * well-formed is kNumber, with the later groups joined as post-dial text. copyText writes the
 * fields back in dialable form.
 */
#include "conference/DialLink.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace dialbridge {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSeparator(char c) { return c == '-' || c == '.' || c == ' ' || c == '(' || c == ')'; }
// Any of these ends a group in parse. The pause characters themselves are never kept in the output
// fields.
bool isPause(char c) { return c == ',' || c == 'p' || c == 'P' || c == 'w' || c == 'W'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  c = lower(c);
  // Returns -1 for anything that is not a hex digit, which percentDecoded treats as broken
  // encoding.
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

DialLink refused(std::string reason) {
  DialLink link;
  link.reason = std::move(reason);
  return link;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two characters after it. A trailing "%4", or a lone "%", fails the whole link
    // rather than being kept literally.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // A decoded byte may take any value; parse refuses control and non-ASCII bytes afterwards.
    out += static_cast<char>(high * 16 + low);
    // Skips the two hex digits; the loop's ++i then moves past them.
    i += 2;
  }
  return out;
}

std::size_t digitCount(const std::string& group) {
  return static_cast<std::size_t>(std::count_if(group.begin(), group.end(), isDigit));
}

// A conference number as the notice writes it: digits and '*', then at most one '#'.
bool isConferenceNumber(const std::string& group) {
  // Only a trailing '#' is stripped. "1234#" passes; "12#34" does not; "#" alone fails because no
  // digit is left.
  const std::string body = !group.empty() && group.back() == '#' ? group.substr(0, group.size() - 1) : group;
  return digitCount(body) > 0 && body.find('#') == std::string::npos;
}

}  // namespace

bool DialLink::looksLikeLink(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (text.size() < 4) return false;
  return lower(text[0]) == 't' && lower(text[1]) == 'e' && lower(text[2]) == 'l' && text[3] == ':';
}

DialLink DialLink::parse(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // The length is measured on the trimmed but still encoded text, so "%23" counts as three
  // characters.
  if (text.size() > kMaxLength) return refused("the link is longer than 512 characters");
  if (!looksLikeLink(text)) return refused("not a tel: link");
  text.remove_prefix(4);
  if (text.substr(0, 2) == "//") text.remove_prefix(2);

  const auto decoded = percentDecoded(text);
  if (!decoded) return refused("broken percent-encoding");
  const std::string& body = *decoded;
  for (char c : body) {
    const auto byte = static_cast<unsigned char>(c);
    // Checked after decoding, so an encoded control character or non-ASCII byte is refused even
    // though the raw link was printable.
    if (byte < 0x20 || byte >= 0x7f) return refused("characters that are not part of a telephone number");
  }

  // The number: groups of what is dialled, split at pauses; parameters after a ';' that
  // begins with a letter.
  std::vector<std::string> groups(1);
  std::size_t i = 0;
  bool pausing = false;
  for (; i < body.size(); ++i) {
    const char c = body[i];
    // A ';' ends the number only when a letter follows, as in ";ext=12". Before anything else, it
    // is treated as a pause.
    if (c == ';' && i + 1 < body.size() && isLetter(body[i + 1])) break;
    if (isDigit(c) || c == '*' || c == '#') {
      // A new group starts only when a dialled character follows a pause, so a run of pauses makes
      // a single split: "123,,456" gives "123" and "456".
      if (pausing) groups.emplace_back();
      pausing = false;
      groups.back() += c;
    } else if (c == '+') {
      // A '+' is accepted only as the very first dialled character of the first group.
      if (groups.size() != 1 || !groups.front().empty()) return refused("'+' inside the number");
      groups.front() += c;
    } else if (isPause(c) || c == ';') {
      // A pause before any digit, with the first group empty or holding only '+', means there is
      // no number to dial.
      if (groups.size() == 1 && groups.front().find_first_not_of('+') == std::string::npos)
        return refused("no telephone number in the link");
      pausing = true;
    } else if (!isSeparator(c)) {
      return refused(std::string("unexpected character '") + c + "' in the number");
    }
  }

  DialLink link;
  for (; i < body.size(); ++i) {
    // At a ';': one parameter up to the next ';'.
    const std::size_t end = std::min(body.find(';', i + 1), body.size());
    const std::string parameter = body.substr(i + 1, end - i - 1);
    i = end - 1;
    const std::size_t equals = parameter.find('=');
    std::string name = parameter.substr(0, equals);
    // Parameter names match in any case; values are kept as written.
    std::transform(name.begin(), name.end(), name.begin(), lower);
    const std::string value = equals == std::string::npos ? std::string() : parameter.substr(equals + 1);
    if (name == "ext") {
      for (char c : value) {
        if (isDigit(c) || c == '*' || c == '#') {
          link.extension += c;
        } else if (!isSeparator(c)) {
          return refused("the extension is not a number");
        }
      }
      // The extension keeps digits, '*' and '#', drops separators, and must hold between 1 and
      // kMaxDigits digits.
      if (digitCount(link.extension) == 0 || digitCount(link.extension) > kMaxDigits)
        return refused("the extension is not a number");
    } else if (name == "phone-context" && value.empty()) {
      return refused("an empty phone-context");
    }
    // Other parameters (phone-context, isub, ...) do not change what is dialled.
  }

  std::string& first = groups.front();
  // Catches links such as "tel:+" or "tel:*#", whose first group holds no digit.
  if (digitCount(first) == 0) return refused("no telephone number in the link");
  for (const std::string& group : groups)
    if (digitCount(group) > kMaxDigits) return refused("a number longer than 32 digits");

  const bool plainAccess = first.find_first_of("*#") == std::string::npos;
  // Example: "tel:01012345678,,87654321%23" decodes to the groups "01012345678" and "87654321#",
  // so it reads as a conference with code "87654321". The same link with an extension, a third
  // group, or a '*' in the access number reads as kNumber.
  if (groups.size() == 2 && plainAccess && link.extension.empty() && isConferenceNumber(groups[1])) {
    link.kind = Kind::kConference;
    link.access = first;
    link.code = groups[1];
    if (link.code.back() == '#') link.code.pop_back();
    return link;
  }
  link.kind = Kind::kNumber;
  link.access = first;
  // The later groups are rejoined with a single ',' however many pauses stood between them.
  for (std::size_t g = 1; g < groups.size(); ++g) link.postDial += (g > 1 ? "," : "") + groups[g];
  return link;
}

std::string DialLink::copyText() const {
  std::string text = access;
  if (!postDial.empty()) text += "," + postDial;
  // code is set only for kConference, so this branch rebuilds the form "ACCESS,,CODE#".
  if (!code.empty()) text += ",," + code + "#";
  if (!extension.empty()) text += ";ext=" + extension;
  return text;
}

}  // namespace dialbridge
