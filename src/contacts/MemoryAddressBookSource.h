/*
 * An in-memory AddressBookSource that answers access requests with a settable flag and returns its
 * fixed people.
 */
#pragma once

#include <atomic>
#include <vector>

#include "contacts/AddressBookSource.h"

namespace dialbridge {

// A fixed list of people with a fixed access answer (tests, demos).
class MemoryAddressBookSource : public AddressBookSource {
 public:
  explicit MemoryAddressBookSource(std::vector<AddressBookPerson> people, bool granted = true)
      : people_(std::move(people)), granted_(granted) {}

  // Each request is counted, so a test can check how often access was asked for.
  bool requestAccess() override {
    ++accessRequests_;
    return granted_;
  }
  std::vector<AddressBookPerson> allPeople(const Progress& progress) override {
    // When a progress callback is given, it jumps straight to 1.0 before the people are returned.
    if (progress) progress(1.0);
    return people_;
  }

  void setGranted(bool granted) { granted_ = granted; }
  int accessRequests() const { return accessRequests_; }

 private:
  std::vector<AddressBookPerson> people_;
  std::atomic<bool> granted_;
  std::atomic<int> accessRequests_{0};
};

}  // namespace dialbridge
