/*
 * Loads surname readings from UTF-8 text and finds the longest surname a name begins with. parse
 * keeps only lines whose surname is made of BMP ideographs and has one well-formed reading per
 * character. It stores each surname's initials and its '*'-joined syllables in the contacts
 * format, keyed by the surname's text. surnameOf tries the name's leading characters, longest
 * first, up to the longest surname stored.
 */
#include "contacts/SurnameReadingTable.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "contacts/PinyinOutputFormat.h"
#include "contacts/PinyinReadingFormatter.h"
#include "contacts/Utf16.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace dialbridge {

namespace {

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The number of characters of a surname, or 0 when one is not a BMP ideograph that a
// reading can stand for.
std::size_t ideographCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = utf16::next(text, i);
    // Every code point must lie in U+3400..U+FFFF, so each character is one UTF-16 unit and the
    // count equals the surname's unit count.
    if (cp < 0x3400 || cp > 0xFFFF) return 0;
    ++count;
  }
  return count;
}

bool isReading(std::string_view reading) {
  if (reading.empty()) return false;
  for (char c : reading) {
    if (!((c >= 'a' && c <= 'z') || (c >= '1' && c <= '5') || c == ':')) return false;
  }
  return true;
}

}  // namespace

SurnameReadingTable SurnameReadingTable::parse(std::string_view text) {
  SurnameReadingTable table;
  const PinyinOutputFormat format = PinyinOutputFormat::contactsFormat();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> parts = fields(line);
    if (parts.size() < 2) continue;
    const std::size_t units = ideographCount(parts[0]);
    // One reading per character: "尉迟 yu4 chi2" passes, while "曾 zeng1 ceng2" has two readings for
    // one character and is skipped.
    if (units == 0 || parts.size() - 1 != units) continue;
    Surname surname;
    surname.units = units;
    bool valid = true;
    for (std::size_t k = 1; k < parts.size() && valid; ++k) {
      std::string syllable = PinyinReadingFormatter::formatReading(parts[k], format);
      // A part such as "3" passes isReading but formats to nothing, so it is rejected here as
      // well.
      valid = isReading(parts[k]) && !syllable.empty();
      if (!valid) break;
      surname.letters += syllable.front();
      // Example: "尉迟 yu4 chi2" gives letters "yc" and allLetters "yu*chi".
      if (k > 1) surname.allLetters += '*';
      surname.allLetters += syllable;
    }
    if (!valid) continue;
    table.longestUnits_ = std::max(table.longestUnits_, units);
    table.surnames_.insert_or_assign(std::string(parts[0]), std::move(surname));
  }
  return table;
}

SurnameReadingTable SurnameReadingTable::load(const std::filesystem::path& resourceFile) {
  std::optional<std::string> text = Files::read(resourceFile);
  if (!text) {
    Log::debug("surname readings: cannot read " + resourceFile.string());
    return SurnameReadingTable();
  }
  return parse(*text);
}

const SurnameReadingTable& SurnameReadingTable::sharedTable() {
  static const SurnameReadingTable shared = load(Paths::resources() / kResourceName);
  return shared;
}

const SurnameReadingTable::Surname* SurnameReadingTable::surnameOf(std::string_view name) const {
  if (surnames_.empty()) return nullptr;
  // The byte ends of the name's first characters, up to the longest surname.
  std::size_t ends[8] = {};
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size() && count < longestUnits_ && count < std::size(ends);) {
    // A supplementary character cannot be part of any stored surname, so the prefixes stop there.
    if (utf16::next(name, i) > 0xFFFF) break;
    ends[count++] = i;
  }
  // Longest prefix first: for "单于X" with both 单 and 单于 stored, ends is {3, 6} and "单于" is tried
  // first.
  for (std::size_t n = count; n > 0; --n) {
    auto found = surnames_.find(name.substr(0, ends[n - 1]));
    if (found != surnames_.end()) return &found->second;
  }
  return nullptr;
}

}  // namespace dialbridge
