#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "conference/MCodeModel.h"

namespace dialbridge {

// The stored meeting codes: the join list (code type 0) and the create (chairperson) list
// (any other code type), newest first, each kept in its own file in Documents
// ("MJoinCodes.dat", "MCreateCodes.dat") and rewritten after every change. Entries are
// shared objects: callers change them in place (selection, password, telephone) and call
// modifyMeetingCodeWithCodeType to save. Main thread only.
class MCodeManager {
 public:
  using Codes = std::vector<std::shared_ptr<MCodeModel>>;

  // The process-wide store; the first call loads both files.
  static MCodeManager& shareStance();
  // Loads the shared store afresh from the current app home, isUpdated cleared (tests).
  static void resetShared();

  static std::filesystem::path filePath(int codeType);

  // Loads both lists (create first, then join); the first entry of each is selected.
  void setTheMCodes();
  // Adds a code at index 0 of the chosen list as its only selected entry, the password
  // enciphered; sets isUpdated and saves. Duplicates are kept.
  void addMeetingCode(const std::string& code, const std::string& password, const std::string& telephone, int codeType);
  // Removes the entry at index and saves; selection flags of the others stay as they are.
  // An index outside the list changes nothing.
  void deleteMeetingCode(int index, int codeType);
  // Saves the chosen list as it stands in memory.
  void modifyMeetingCodeWithCodeType(int codeType);

  Codes& MJoinCodes() { return joinCodes_; }
  Codes& MCreateCodes() { return createCodes_; }
  // The list of a code type: 0 join, anything else create.
  Codes& codes(int codeType) { return codeType == 0 ? joinCodes_ : createCodes_; }

  bool isUpdated() const { return isUpdated_; }
  void setIsUpdated(bool value) { isUpdated_ = value; }

 private:
  MCodeManager();
  void save(int codeType);

  bool isUpdated_ = false;
  Codes createCodes_;
  Codes joinCodes_;
};

}  // namespace dialbridge
