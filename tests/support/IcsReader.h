#pragma once

#include <libical/ical.h>

#include <string>

namespace dialbridge::test {

// Reads an iCalendar text back with libical, to check what the app wrote field by field.
class IcsReader {
 public:
  explicit IcsReader(const std::string& text) : calendar_(icalparser_parse_string(text.c_str())) {}
  ~IcsReader() {
    if (calendar_ != nullptr) icalcomponent_free(calendar_);
  }
  IcsReader(const IcsReader&) = delete;
  IcsReader& operator=(const IcsReader&) = delete;

  icalcomponent* calendar() const { return calendar_; }
  int count(icalcomponent_kind kind) const {
    return calendar_ != nullptr ? icalcomponent_count_components(calendar_, kind) : 0;
  }
  icalcomponent* first(icalcomponent_kind kind) const {
    return calendar_ != nullptr ? icalcomponent_get_first_component(calendar_, kind) : nullptr;
  }
  icalcomponent* event() const { return first(ICAL_VEVENT_COMPONENT); }

  // A property's value as the reader sees it (TEXT unescaped); "<absent>" when missing.
  static std::string value(icalcomponent* component, icalproperty_kind kind) {
    icalproperty* property = component != nullptr ? icalcomponent_get_first_property(component, kind) : nullptr;
    if (property == nullptr) return "<absent>";
    icalvalue* value = icalproperty_get_value(property);
    switch (icalvalue_isa(value)) {
      case ICAL_TEXT_VALUE:
        return icalvalue_get_text(value);
      case ICAL_URI_VALUE:
        return icalvalue_get_uri(value);
      default:
        return icalproperty_get_value_as_string(property);
    }
  }
  std::string event(icalproperty_kind kind) const { return value(event(), kind); }
  // A date-time property's TZID; "<none>" when it has none.
  std::string tzid(icalproperty_kind kind) const {
    icalproperty* property = event() != nullptr ? icalcomponent_get_first_property(event(), kind) : nullptr;
    icalparameter* zone =
        property != nullptr ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    return zone != nullptr ? icalparameter_get_tzid(zone) : "<none>";
  }

 private:
  icalcomponent* calendar_;
};

}  // namespace dialbridge::test
