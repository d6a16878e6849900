#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "contacts/PersonInfos.h"

namespace dialbridge {

// Names for phone numbers from the user's contacts, for members the gateway shows only by
// number. Numbers are compared after normalisation, so "+86 138-0013-8000" finds
// "13800138000". Build it once per address-book load; a lookup is one hash probe.
class CallerNames {
 public:
  // Digits only; a mobile number's leading "86" (as "+86", "0086" or "86") dropped.
  static std::string normalized(std::string_view number);
  // Whether a member's name says nothing beyond the number: empty, or the same digits.
  static bool isBareNumber(std::string_view name, std::string_view number);

  // Adds every entry's number under its name (entries without a name are skipped; the
  // first name given for a number stays).
  void add(const PersonList& entries);
  void add(std::string_view number, const std::string& name);
  // The contact's name for a number; "" when none.
  std::string nameFor(std::string_view number) const;
  std::size_t size() const { return names_.size(); }
  void clear() { names_.clear(); }

 private:
  std::unordered_map<std::string, std::string> names_;
};

}  // namespace dialbridge
