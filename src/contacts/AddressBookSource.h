#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dialbridge {

// One person of an address book: name parts and ordered lists of numbers and addresses.
struct AddressBookPerson {
  std::string firstName;
  std::string lastName;
  std::vector<std::string> phones;
  std::vector<std::string> emails;
  std::string fullName{};  // the name as its owner chose to be shown (a vCard's FN); "" when none
};

// Where the device address book comes from, and its access answer.
class AddressBookSource {
 public:
  // Called now and then while reading, with the fraction read so far (0 to 1).
  using Progress = std::function<void(double fraction)>;

  virtual ~AddressBookSource() = default;

  // The access answer: true when the book can be read. May block until it is known.
  virtual bool requestAccess() = 0;

  // Every person, in the book's order. Only called after access was granted.
  virtual std::vector<AddressBookPerson> allPeople(const Progress& progress) = 0;

  // The vCard (.vcf) file, or every .vcf file of the folder (in name order).
  static std::shared_ptr<AddressBookSource> fromPath(const std::filesystem::path& path);

  // The user's Evolution Data Server address books when that service answers, else an empty book.
  static std::shared_ptr<AddressBookSource> systemDefault();
};

}  // namespace dialbridge
