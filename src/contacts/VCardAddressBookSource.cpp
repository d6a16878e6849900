/*
 * Reads an address book from vCard text. files picks the .vcf files, and allPeople reads each one
 * and hands its text to parseText. parseText cuts the text into top-level cards and converts each
 * through libebook's e_contact_new_from_vcard and personFromEContact. Each file's progress is
 * scaled into the book's overall fraction.
 */
#include "contacts/VCardAddressBookSource.h"

#include <fcntl.h>
#include <libebook-contacts/libebook-contacts.h>
#include <unistd.h>

#include <algorithm>

#include "contacts/EContactPerson.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace dialbridge {

namespace fs = std::filesystem;

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // ASCII-only case folding, enough for vCard keywords and file extensions.
           return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
         });
}

// Without the line end and trailing white space; leading white space marks a folded line and stays.
std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
}

// True when the path can be opened for reading (a folder: listed).
bool readable(const fs::path& path, bool folder) {
  // O_NONBLOCK keeps the probe from hanging on a FIFO, and O_DIRECTORY makes a folder probe fail
  // on anything else.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

std::vector<fs::path> VCardAddressBookSource::files() const {
  std::error_code ec;
  // A missing path, or one whose type cannot be read, is returned as a single file; allPeople then
  // finds nothing to read.
  if (!fs::is_directory(path_, ec)) return {path_};
  std::vector<fs::path> found;
  for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string extension = it->path().extension().string();
    if (equalsIgnoringCase(extension, ".vcf") && it->is_regular_file(ec)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool VCardAddressBookSource::requestAccess() {
  std::error_code ec;
  fs::file_status status = fs::status(path_, ec);
  // Checked before ec, since fs::status also reports a missing path through ec.
  if (status.type() == fs::file_type::not_found) {
    Log::debug("address book " + path_.string() + " does not exist; it is empty");
    return true;
  }
  if (ec) return false;
  return readable(path_, fs::is_directory(status));
}

std::vector<AddressBookPerson> VCardAddressBookSource::allPeople(const Progress& progress) {
  std::vector<AddressBookPerson> people;
  std::vector<fs::path> paths = files();
  for (std::size_t n = 0; n < paths.size(); ++n) {
    std::optional<std::string> text = Files::read(paths[n]);
    if (!text) {
      // A missing file is skipped silently; only an existing, unreadable one is logged.
      if (Files::exists(paths[n])) Log::debug("address book file cannot be read: " + paths[n].string());
      continue;
    }
    Progress part;
    if (progress) {
      // File n of N at fraction f reports (n + f) / N: with two files, halfway through the second
      // gives 0.75.
      part = [&, n](double fraction) { progress((static_cast<double>(n) + fraction) / paths.size()); };
    }
    std::vector<AddressBookPerson> found = parseText(*text, part);
    people.insert(people.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  if (progress) progress(1.0);
  return people;
}

std::vector<AddressBookPerson> VCardAddressBookSource::parseText(std::string_view input, const Progress& progress) {
  std::string repaired;
  // Invalid UTF-8 is swapped for a repaired copy, which lives until the function returns, before
  // cards are cut.
  if (!g_utf8_validate(input.data(), static_cast<gssize>(input.size()), nullptr)) {
    gchar* valid = g_utf8_make_valid(input.data(), static_cast<gssize>(input.size()));
    repaired = valid;
    g_free(valid);
    input = repaired;
  }

  std::vector<AddressBookPerson> people;
  std::size_t reported = 0;  // progress in thousandths
  std::string card;
  int depth = 0;
  std::size_t pos = 0;
  while (pos < input.size()) {
    std::size_t end = input.find('\n', pos);
    std::size_t next = end == std::string_view::npos ? input.size() : end + 1;
    std::string_view raw = input.substr(pos, next - pos);
    std::string_view line = trimmed(raw);
    pos = next;
    // A card nested in a card (a vCard 2.1 AGENT) is left out: its fields are not the person's.
    bool keep = depth == 1;
    if (equalsIgnoringCase(line, "BEGIN:VCARD")) {
      if (depth++ == 0) {
        card.clear();
        keep = true;
      }
    } else if (depth > 0 && equalsIgnoringCase(line, "END:VCARD")) {
      if (--depth == 0) {
        // raw keeps its line end, so the card passed to libebook keeps its original line breaks
        // and folding.
        card += raw;
        // A card the parser rejects is skipped; a card never closed by END:VCARD is never parsed.
        if (EContact* contact = e_contact_new_from_vcard(card.c_str())) {
          people.push_back(personFromEContact(contact));
          g_object_unref(contact);
        }
        // Progress is counted in thousandths of bytes consumed and reported only after a card, at
        // most once per 1%: at 25000 of 100000 bytes, done is 250.
        std::size_t done = next * 1000 / input.size();
        if (progress && done >= reported + 10) {
          reported = done;
          progress(static_cast<double>(done) / 1000.0);
        }
        continue;
      }
      keep = false;
    }
    if (keep) card += raw;
  }
  return people;
}

}  // namespace dialbridge
