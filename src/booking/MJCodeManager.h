#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "booking/MJCodeModel.h"

namespace dialbridge {

// The dial-in access numbers: the user's own numbers (newest first) above the 24 built-in
// ones, which are seeded once per installation (guarded by the setting "firest"). Kept in
// Documents/"MJCodes.dat". Labels follow the interface language in memory only. Main
// thread only.
class MJCodeManager {
 public:
  struct BuiltIn {
    const char* number;
    const char* chineseLabel;
    const char* englishLabel;
  };
  // The built-in table in its fixed order; row 1 (index 0) is the default access number.
  static const std::vector<BuiltIn>& builtInRows();

  // The process-wide store: made and loaded on the first call; every call relabels.
  static MJCodeManager& shareStance();
  // Loads the shared store afresh from the current app home and settings (tests).
  static void resetShared();

  static std::filesystem::path filePath();

  // Seeds once per installation, then loads the file.
  void setTheMCodes();
  // Appends the built-in rows with their Chinese labels and saves.
  void firestUse();
  // Rebuilds mJSources in the current language and relabels every stored number: the
  // built-in label of the same number, else the text of "access_note2".
  void reloadDatas();
  // Stores number first (dropping an older record of the same number) and saves.
  void addJCodeCode(const std::string& code, const std::string& country);
  // Removes the record at index and saves; an index outside the list changes nothing.
  void deleteAccount(int index);
  // Append without saving.
  void addCode(const std::string& code, const std::string& country);
  void addToSourceCode(const std::string& code, const std::string& country);

  const std::vector<MJCodeModel>& mJCodes() const { return mJCodes_; }
  const std::vector<MJCodeModel>& mJSources() const { return mJSources_; }
  // Whether a stored record has exactly this number.
  bool contains(const std::string& code) const;

 private:
  MJCodeManager();
  void save();

  std::vector<MJCodeModel> mJCodes_;
  std::vector<MJCodeModel> mJSources_;
};

}  // namespace dialbridge
