/*
 * Keeps the user's dial-in access numbers in an archive file, plus a separate in-memory list of
 * the built-in numbers labelled in the interface language. Construction loads the file through
 * setTheMCodes, which seeds the built-in rows when the setting is unset and the file yields
 * nothing. Every shareStance call then relabels each stored record against the built-in table.
 * addJCodeCode and deleteAccount rewrite the whole file through save, while addCode only appends
 * in memory. Whatever labels are in memory at that moment are what a save writes.
 */
#include "booking/MJCodeManager.h"

#include <algorithm>

#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "conference/MCodeArchive.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

namespace dialbridge {

namespace {
// Field names of each archive row; load and save both read and write them in this order, number
// first and label second.
const std::vector<std::string> kKeys = {"mJCode", "mJCountry"};
}  // namespace

// Built on the first call and shared for the life of the process; its order decides both the order
// of seeded rows and the order of mJSources.
const std::vector<MJCodeManager::BuiltIn>& MJCodeManager::builtInRows() {
  // Fictitious numbers of the service; the simulator answers on them.
  static const std::vector<BuiltIn> rows = {
      {service::kDefaultAccessNumber, "中国大陆(4008)", "China（4008）"},
      {"02160910000", "中国大陆(普号)", "China（common number）"},
      {"85230080000", "香港", "Hong Kong"},
      {"18885550100", "美国", "USA"},
      {"18665550100", "加拿大", "Canada"},
      {"551130040000", "巴西", "Brazil"},
      {"60380000100", "马来西亚", "Malaysia"},
      {"81345000100", "日本", "Japan"},
      {"82234000100", "韩国", "Korea"},
      {"622130000100", "印度尼西亚", "Indonesia"},
      {"63284000100", "菲律宾", "Philippine"},
      {"6621000100", "泰国", "Thailand"},
      {"33170000100", "法国", "France"},
      {"442030000100", "英国", "Britain"},
      {"3228000100", "比利时", "Belgium"},
      {"358930000100", "芬兰", "Finland"},
      {"4969200000100", "德国", "Germany"},
      {"34910000100", "西班牙", "Spain"},
      {"31200000100", "荷兰", "Holland"},
      {"41440000100", "瑞士", "Switzerland"},
      {"46850000100", "瑞典", "Sweden"},
      {"61280000100", "澳大利亚", "Australia"},
      {"6494000100", "新西兰", "New Zealand"},
      {"27110000100", "南非", "South Africa"},
  };
  return rows;
}

MJCodeManager::MJCodeManager() { setTheMCodes(); }

MJCodeManager& MJCodeManager::shareStance() {
  // The constructor runs only once, on the first call, but the relabelling below runs on every
  // call, so a language change shows at the next access.
  static MJCodeManager manager;
  manager.reloadDatas();
  return manager;
}

void MJCodeManager::resetShared() {
  MJCodeManager& manager = shareStance();
  // setTheMCodes replaces the records with the labels read from the file, so they are relabelled
  // again right after.
  manager.setTheMCodes();
  manager.reloadDatas();
}

std::filesystem::path MJCodeManager::filePath() { return Paths::documents() / "MJCodes.dat"; }

void MJCodeManager::setTheMCodes() {
  // Kept as a lambda so that seeding can read the file again; fields are taken in kKeys order.
  auto load = [] {
    std::vector<MJCodeModel> loaded;
    for (auto& row : MCodeArchive::load(filePath(), kKeys)) loaded.push_back({row[0], row[1]});
    return loaded;
  };
  mJCodes_ = load();
  SettingsStore& settings = SettingsStore::standard();
  std::optional<std::string> first = settings.get(settings::kFirest);
  if (!first || first->empty()) {
    // The setting is marked before any seeding, so a file that already holds numbers is left
    // untouched and the setting still gets set.
    settings.set(settings::kFirest, "NO");
    // Seeding writes the whole file: only when there are no numbers to lose.
    if (mJCodes_.empty()) {
      firestUse();
      // Read back so the memory holds what the archive wrote.
      mJCodes_ = load();
    }
  }
}

void MJCodeManager::firestUse() {
  // Appends after any records already present, using Chinese labels; reloadDatas relabels them
  // later.
  for (const BuiltIn& row : builtInRows()) addCode(row.number, row.chineseLabel);
  save();
}

void MJCodeManager::reloadDatas() {
  bool english = LocalizationManager::shareManager().language() == "en";
  // Cleared first so that repeated calls don't pile up duplicate sources.
  mJSources_.clear();
  for (const BuiltIn& row : builtInRows()) addToSourceCode(row.number, english ? row.englishLabel : row.chineseLabel);
  for (MJCodeModel& record : mJCodes_) {
    auto source = std::find_if(mJSources_.begin(), mJSources_.end(),
                               [&](const MJCodeModel& s) { return s.mJCode == record.mJCode; });
    // The first built-in with the same number wins. For example, "85230080000" becomes "Hong Kong"
    // in English; a number that is not built in gets "access_note2".
    record.mJCountry = source != mJSources_.end() ? source->mJCountry : localized("access_note2");
  }
}

void MJCodeManager::addJCodeCode(const std::string& code, const std::string& country) {
  MJCodeModel record{code, country};  // copied first: the arguments may name a stored record
  auto same =
      std::find_if(mJCodes_.begin(), mJCodes_.end(), [&](const MJCodeModel& r) { return r.mJCode == record.mJCode; });
  // Only the first match is removed, and the record is then inserted at the front. Adding a number
  // that is already stored therefore moves it to the top.
  if (same != mJCodes_.end()) mJCodes_.erase(same);
  mJCodes_.insert(mJCodes_.begin(), std::move(record));
  save();
}

void MJCodeManager::deleteAccount(int index) {
  if (index < 0 || index >= static_cast<int>(mJCodes_.size())) return;
  mJCodes_.erase(mJCodes_.begin() + index);
  save();
}

void MJCodeManager::addCode(const std::string& code, const std::string& country) {
  mJCodes_.push_back({code, country});
}

void MJCodeManager::addToSourceCode(const std::string& code, const std::string& country) {
  mJSources_.push_back({code, country});
}

bool MJCodeManager::contains(const std::string& code) const {
  // Exact string comparison, with no normalising of the number.
  return std::any_of(mJCodes_.begin(), mJCodes_.end(), [&](const MJCodeModel& r) { return r.mJCode == code; });
}

void MJCodeManager::save() {
  std::vector<MCodeArchive::Row> rows;
  // The file is rewritten in full from the current list and its current labels.
  for (const auto& record : mJCodes_) rows.push_back({record.mJCode, record.mJCountry});
  MCodeArchive::save(filePath(), kKeys, rows);
}

}  // namespace dialbridge
