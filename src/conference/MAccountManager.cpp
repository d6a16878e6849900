/*
 * Keeps the remembered host accounts in one process-wide list guarded by a mutex and mirrored to a
 * JSON archive file. Where a keyring exists, passwords live there instead. Loading reads the
 * archive, then fills each empty password from the keyring. Every change edits the list under the
 * lock and then saves: each non-empty password goes to the keyring, and the archive gets those
 * passwords blanked.
 */
#include "conference/MAccountManager.h"

#include <optional>

#include "conference/MCodeArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"

namespace dialbridge {

namespace {
const std::vector<std::string> kKeys = {"strAccount", "strPassword"};

// The last code point of UTF-8 text; nothing when the text is empty or ends badly.
std::optional<char32_t> lastCodePoint(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // The loop below walks back over at most three continuation bytes (10xxxxxx) to the lead byte;
  // text made only of continuation bytes stops on one and fails below.
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && text.size() - start < 4) --start;
  auto lead = static_cast<unsigned char>(text[start]);
  std::size_t length = text.size() - start;
  std::size_t expected = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
  // A cut-off sequence fails here: a lone E4 at the end gives expected 3 but length 1, and "a"
  // followed by a stray 0x80 gives expected 1 but length 2.
  if (expected == 0 || expected != length) return std::nullopt;
  char32_t cp = expected == 1 ? lead : expected == 2 ? (lead & 0x1F) : expected == 3 ? (lead & 0x0F) : (lead & 0x07);
  // Example: bytes E4 B8 AD give 0x4 from the lead, then (0x4<<6)|0x38 = 0x138, then
  // (0x138<<6)|0x2D = 0x4E2D.
  for (std::size_t i = start + 1; i < text.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return cp;
}
}  // namespace

MAccountManager::MAccountManager() { setTheMCodes(); }

MAccountManager& MAccountManager::shareStance() {
  static MAccountManager manager;
  return manager;
}

void MAccountManager::resetShared() { shareStance().setTheMCodes(); }

bool MAccountManager::isChinese(const std::string& text) {
  std::optional<char32_t> last = lastCodePoint(text);
  // A character beyond U+FFFF ends in a low surrogate, outside the range.
  bool chinese = last && *last >= 0x4E00 && *last <= 0x9FA5;
  if (chinese) Log::debug("it is chinese," + text);
  return chinese;
}

std::filesystem::path MAccountManager::filePath() { return Paths::documents() / "MAccounts.dat"; }

void MAccountManager::setTheMCodes() {
  std::vector<MAccountModel> loaded;
  for (auto& row : MCodeArchive::load(filePath(), kKeys)) loaded.push_back({row[0], row[1]});
  if (auto keyring = SecretStore::shared()) {
    for (auto& account : loaded) {
      // Only a blank file password is looked up; a password still in the file is kept over the
      // keyring's.
      if (!account.strPassword.empty()) continue;
      SecretOutcome found = keyring->lookup(account.strAccount);
      if (found.secret) account.strPassword = *found.secret;
    }
  }
  // The file and keyring are read without the lock; only the swap is guarded, so readers never see
  // a half-built list.
  std::lock_guard lock(mutex_);
  accounts_ = std::move(loaded);
}

void MAccountManager::addAccountAccount(const std::string& account, const std::string& password) {
  std::lock_guard lock(mutex_);
  for (auto it = accounts_.begin(); it != accounts_.end(); ++it) {
    if (it->strAccount == account) {
      accounts_.erase(it);
      break;
    }
  }
  accounts_.insert(accounts_.begin(), MAccountModel{account, password});
  // An empty password clears the keyring entry; otherwise setTheMCodes would fill the old secret
  // back in on the next load.
  if (password.empty()) forget(account);
  save();
}

void MAccountManager::deleteAccount(int index) {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int>(accounts_.size())) return;
  // Forget before erasing, while the reference into accounts_ is still valid.
  forget(accounts_[static_cast<std::size_t>(index)].strAccount);
  accounts_.erase(accounts_.begin() + index);
  save();
}

std::vector<MAccountModel> MAccountManager::mAccounts() const {
  std::lock_guard lock(mutex_);
  return accounts_;
}

std::size_t MAccountManager::count() const {
  std::lock_guard lock(mutex_);
  return accounts_.size();
}

void MAccountManager::save() {
  auto keyring = SecretStore::shared();
  std::vector<MCodeArchive::Row> rows;
  for (const auto& a : accounts_) {
    std::string inFile = a.strPassword;
    // Every save stores each non-empty password again; a row's file field is blanked only when
    // that store succeeded.
    if (keyring && !inFile.empty()) {
      SecretOutcome stored = keyring->store(a.strAccount, a.strPassword);
      if (stored.done) {
        inFile.clear();
      } else {
        Log::debug("password of " + a.strAccount + " stays in the accounts file: " + stored.reason);
      }
    }
    rows.push_back({a.strAccount, inFile});
  }
  MCodeArchive::save(filePath(), kKeys, rows);
}

void MAccountManager::forget(const std::string& account) {
  auto keyring = SecretStore::shared();
  if (!keyring) return;
  SecretOutcome cleared = keyring->clear(account);
  if (!cleared.done) Log::debug("password of " + account + " could not be removed from the keyring: " + cleared.reason);
}

}  // namespace dialbridge
