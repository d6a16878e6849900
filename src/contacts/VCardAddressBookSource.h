#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "contacts/AddressBookSource.h"

namespace dialbridge {

// An address book kept as vCard text: one .vcf file, or a folder of them read in name order.
// Cards are parsed with Evolution's EVCard parser (libebook-contacts, no service needed).
// Access is granted when the file or folder can be read (or does not exist: an empty book),
// and denied when it exists but cannot be read.
class VCardAddressBookSource : public AddressBookSource {
 public:
  explicit VCardAddressBookSource(std::filesystem::path path) : path_(std::move(path)) {}

  bool requestAccess() override;
  std::vector<AddressBookPerson> allPeople(const Progress& progress) override;

  // The people of a vCard text holding any number of cards. A card's name is its N field's
  // family (last) and given (first) names; a card without them takes its FN as first name.
  static std::vector<AddressBookPerson> parseText(std::string_view text, const Progress& progress = {});

  // The .vcf files that make up the book, in reading order.
  std::vector<std::filesystem::path> files() const;

 private:
  std::filesystem::path path_;
};

}  // namespace dialbridge
