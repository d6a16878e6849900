/*
 * Maps phone numbers to contact names. add and nameFor both key the map by normalized, so a number
 * is found however it was punctuated. isBareNumber uses the same reduction to tell whether a
 * member's shown name is only its number.
 */
#include "contacts/CallerNames.h"

namespace dialbridge {

namespace {

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::string CallerNames::normalized(std::string_view number) {
  std::string digits;
  digits.reserve(number.size());
  for (char c : number)
    if (c >= '0' && c <= '9') digits += c;
  // A mainland mobile number is 11 digits beginning with 1.
  for (std::string_view prefix : {"0086", "86"}) {
    // Example: "+86 138-0013-8000" gives the 13 digits "8613800138000". The prefix "86" matches
    // and is followed by '1', so "13800138000" is returned. A 13-digit number whose third digit is
    // not 1 keeps its prefix.
    if (digits.size() == prefix.size() + 11 && digits.compare(0, prefix.size(), prefix) == 0 &&
        digits[prefix.size()] == '1')
      return digits.substr(prefix.size());
  }
  return digits;
}

bool CallerNames::isBareNumber(std::string_view name, std::string_view number) {
  if (isBlank(name)) return true;
  for (char c : name) {
    const bool numberLike = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == ' ' || c == '(' || c == ')';
    if (!numberLike) return false;
  }
  return normalized(name) == normalized(number);
}

void CallerNames::add(const PersonList& entries) {
  for (const auto& entry : entries) {
    if (!entry || isBlank(entry->name)) continue;
    for (const std::string* number : {&entry->phone, &entry->phone1, &entry->phone2})
      if (!number->empty()) add(*number, entry->name);
  }
}

void CallerNames::add(std::string_view number, const std::string& name) {
  std::string key = normalized(number);
  if (key.size() < 3 || isBlank(name)) return;
  names_.emplace(std::move(key), name);
}

std::string CallerNames::nameFor(std::string_view number) const {
  if (names_.empty()) return {};
  auto it = names_.find(normalized(number));
  return it == names_.end() ? std::string() : it->second;
}

}  // namespace dialbridge
