#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "conference/MAccountModel.h"

namespace dialbridge {

// The remembered host accounts, most recent login first, names unique, kept in
// Documents/"MAccounts.dat". Safe from any thread: one mutex keeps the list and the file
// consistent (the conference list adds the account from a background thread).
// Where a keyring is installed (SecretStore::shared), a remembered password is kept there and
// the file's is left empty; a password found in the file (written before, or when the keyring
// refused it) moves to the keyring at the next save. The list always holds the passwords.
class MAccountManager {
 public:
  // The process-wide store; the first call loads the file.
  static MAccountManager& shareStance();
  // Loads the shared store afresh from the current app home (tests, a new home).
  static void resetShared();

  // True when the text's last character, as one UTF-16 unit, is in U+4E00..U+9FA5
  // (a common CJK ideograph); logs "it is chinese,<text>" then. Empty text: false.
  static bool isChinese(const std::string& text);

  static std::filesystem::path filePath();

  // Reloads the list from the file.
  void setTheMCodes();
  // Remembers the account at index 0, dropping an entry of the same name (exact
  // comparison), and saves.
  void addAccountAccount(const std::string& account, const std::string& password);
  // Removes the entry at index and saves; an index outside the list changes nothing.
  void deleteAccount(int index);

  // A copy of the list.
  std::vector<MAccountModel> mAccounts() const;
  std::size_t count() const;

 private:
  MAccountManager();
  void save();                              // with mutex_ held
  void forget(const std::string& account);  // its keyring secret; with mutex_ held

  mutable std::mutex mutex_;
  std::vector<MAccountModel> accounts_;
};

}  // namespace dialbridge
