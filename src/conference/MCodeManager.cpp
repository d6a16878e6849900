/*
 * Holds the join and create meeting-code lists as shared entries loaded from their two archive
 * files. Each change edits the chosen list in memory and then rewrites that list's whole file
 * through MCodeArchive. The selection flag is not saved: loading selects the first entry, and
 * adding selects only the new one.
 */
#include "conference/MCodeManager.h"

#include "conference/MCodeArchive.h"
#include "platform/Paths.h"

namespace dialbridge {

namespace {
const std::vector<std::string> kKeys = {"mCode", "mPassword", "mTelephone"};

MCodeManager::Codes load(int codeType) {
  MCodeManager::Codes codes;
  // Each archive row holds three values, one per key, so row[0] to row[2] are always present.
  for (auto& row : MCodeArchive::load(MCodeManager::filePath(codeType), kKeys)) {
    auto code = std::make_shared<MCodeModel>();
    // The stored password is kept as read, still enciphered; setThePassword is not applied again.
    code->mCode = std::move(row[0]);
    code->mPassword = std::move(row[1]);
    code->mTelephone = std::move(row[2]);
    codes.push_back(std::move(code));
  }
  if (!codes.empty()) codes.front()->isSelected = true;
  return codes;
}
}  // namespace

MCodeManager::MCodeManager() { setTheMCodes(); }

MCodeManager& MCodeManager::shareStance() {
  static MCodeManager manager;
  return manager;
}

void MCodeManager::resetShared() {
  MCodeManager& manager = shareStance();
  // The reload itself leaves isUpdated_ alone, so it is cleared here first.
  manager.isUpdated_ = false;
  manager.setTheMCodes();
}

std::filesystem::path MCodeManager::filePath(int codeType) {
  return Paths::documents() / (codeType == 0 ? "MJoinCodes.dat" : "MCreateCodes.dat");
}

void MCodeManager::setTheMCodes() {
  createCodes_ = load(1);
  joinCodes_ = load(0);
}

void MCodeManager::addMeetingCode(const std::string& code, const std::string& password, const std::string& telephone,
                                  int codeType) {
  auto entry = std::make_shared<MCodeModel>();
  entry->isSelected = true;
  entry->mCode = code;
  // Stores the enciphered form; a failed encipher leaves the password empty.
  entry->setThePassword(password);
  entry->mTelephone = telephone;
  Codes& list = codes(codeType);
  for (auto& other : list) other->isSelected = false;
  list.insert(list.begin(), std::move(entry));
  isUpdated_ = true;
  save(codeType);
}

void MCodeManager::deleteMeetingCode(int index, int codeType) {
  Codes& list = codes(codeType);
  // Rejects negative and past-the-end indexes, e.g. -1 or size().
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  list.erase(list.begin() + index);
  save(codeType);
}

void MCodeManager::modifyMeetingCodeWithCodeType(int codeType) { save(codeType); }

void MCodeManager::save(int codeType) {
  std::vector<MCodeArchive::Row> rows;
  for (const auto& code : codes(codeType)) rows.push_back({code->mCode, code->mPassword, code->mTelephone});
  MCodeArchive::save(filePath(codeType), kKeys, rows);
}

}  // namespace dialbridge
