// Contacts: search per keystroke, pinyin beside ICU's Han-Latin, vCard loading, reading table.
#include <benchmark/benchmark.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "contacts/CallerNames.h"
#include "contacts/ContactSearch.h"
#include "contacts/IndexedCollation.h"
#include "contacts/PersonalAddressBook.h"
#include "contacts/PinyinConverter.h"
#include "contacts/PinyinReadingTable.h"
#include "contacts/Utf16.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/VirtualLoop.h"

namespace dialbridge {
namespace {

namespace fs = std::filesystem;

// Common surnames and given-name characters, so names read like real ones.
const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱",
                           "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯"};
// There are 42 given-name characters, and makeNames draws one or two per name. Changing the length
// of this table changes which characters the fixed seeds pick, so the match counts shift.
const char* kGiven[] = {"伟", "芳", "娜", "秀", "英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳",
                        "杰", "娟", "涛", "明", "超", "兰", "霞", "平", "刚", "桂", "小", "文", "华", "红",
                        "建", "国", "志", "晓", "海", "玉", "春", "立", "新", "宇", "子", "欣", "绿", "吕"};

// Surnames read otherwise than their characters (resources/pinyin_surnames.txt): names with
// them carry extra search keys.
const char* kReadOtherwise[] = {"曾", "单", "区", "仇", "覃", "解", "查", "乐", "翟", "尉迟", "万俟", "澹台"};

// One name in four with a surname of kReadOtherwise when readOtherwise is set.
std::vector<std::string> makeNames(std::size_t count, unsigned seed = 7, bool readOtherwise = false) {
  // A fixed seed gives the same name list on every run, which keeps match counts and timings
  // comparable between runs.
  std::mt19937 random(seed);
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = kSurnames[random() % std::size(kSurnames)];
    // The % 4 test draws a number for every name when readOtherwise is set. That moves all later
    // draws, so the same seed gives different given names than with readOtherwise off. The
    // replacement surname may have two characters, such as 尉迟.
    if (readOtherwise && random() % 4 == 0) name = kReadOtherwise[random() % std::size(kReadOtherwise)];
    name += kGiven[random() % std::size(kGiven)];
    if (random() % 2) name += kGiven[random() % std::size(kGiven)];
    // About one name in twenty becomes a Latin "Tom" plus its index. The earlier draws still
    // happen, so the names that follow keep their place in the seeded sequence.
    if (random() % 20 == 0) name = "Tom" + std::to_string(i);
    names.push_back(std::move(name));
  }
  return names;
}

// The result is 11 digits: "1", then 3 + random() % 7 (a digit from 3 to 9), then nine random
// digits, for example "13" followed by "812345670".
std::string makePhone(std::mt19937& random) {
  std::string phone = "1" + std::to_string(3 + random() % 7);
  for (int i = 0; i < 9; ++i) phone += static_cast<char>('0' + random() % 10);
  return phone;
}

// Phones use seed 11 and names use seed 7, so the two sequences do not disturb each other. The
// sorted sections are what ContactSearch::search walks, and its IndexPath results point into them.
SectionedPersons makeLists(bool readOtherwise) {
  std::mt19937 random(11);
  PersonList entries;
  for (const std::string& name : makeNames(50000, 7, readOtherwise)) {
    PersonInfosPtr person = PersonInfos::withName(name);
    person->phone = makePhone(random);
    entries.push_back(person);
  }
  return IndexedCollation::currentCollation().sortDatas(entries);
}

void searchKeystroke(benchmark::State& state, const SectionedPersons& lists, const char* query) {
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<IndexPath> results = ContactSearch::search(lists, query);
    found = results.size();
    benchmark::DoNotOptimize(results.data());
  }
  // The match count comes from the last iteration. Every iteration runs the same query on the same
  // data, so it is the same for all of them.
  state.counters["matches"] = static_cast<double>(found);
}

void BM_SearchKeystroke50k(benchmark::State& state, const char* query) {
  // The function-local static builds and sorts the 50,000 contacts once, on first use and outside
  // timing. All captured queries of this benchmark then share it.
  static const SectionedPersons lists = makeLists(false);
  searchKeystroke(state, lists, query);
}
// Caller names: the index over 50,000 contacts (built once per address-book load), and
// one poll's lookups for 200 members shown only by number, as live control does.
PersonList makeEntries() {
  // This uses the same seeds as makeLists(false), so it gives the same names and phones, but
  // unsorted, as CallerNames::add takes them.
  std::mt19937 random(11);
  PersonList entries;
  for (const std::string& name : makeNames(50000)) {
    PersonInfosPtr person = PersonInfos::withName(name);
    person->phone = makePhone(random);
    entries.push_back(person);
  }
  return entries;
}

void BM_CallerNamesBuild50k(benchmark::State& state) {
  const PersonList entries = makeEntries();
  for (auto _ : state) {
    // A fresh CallerNames in each iteration means only building the index is timed.
    CallerNames names;
    names.add(entries);
    benchmark::DoNotOptimize(names.size());
  }
}
BENCHMARK(BM_CallerNamesBuild50k)->Unit(benchmark::kMillisecond);

void BM_CallerNamesPoll200(benchmark::State& state) {
  const PersonList entries = makeEntries();
  CallerNames names;
  names.add(entries);
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < 200; ++i)
    numbers.push_back(i % 2 ? "+86 " + entries[i * 97]->phone : "139" + std::to_string(10000000 + i));
  std::size_t found = 0;
  for (auto _ : state) {
    // Resetting each iteration makes the found counter report the hits of one poll of 200 lookups.
    found = 0;
    for (const std::string& number : numbers) found += names.nameFor(number).empty() ? 0 : 1;
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_CallerNamesPoll200)->Unit(benchmark::kMicrosecond);

// Each capture times one query on the shared list: growing prefixes ("z", "zh", "zhangw"),
// initials ("zw"), digits ("1385") and Han characters ("张伟").
BENCHMARK_CAPTURE(BM_SearchKeystroke50k, z, "z")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke50k, zh, "zh")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke50k, zhangw, "zhangw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke50k, zw, "zw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke50k, 1385, "1385")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke50k, chinese, "张伟")->Unit(benchmark::kMillisecond);

// The same with one name in four under a surname read otherwise, so a quarter of the entries
// are searched under two readings.
void BM_SearchKeystroke50kSurnames(benchmark::State& state, const char* query) {
  // This is its own static list, built with readOtherwise set, so its entries differ from the
  // plain list and it is also built only once.
  static const SectionedPersons lists = makeLists(true);
  searchKeystroke(state, lists, query);
}
BENCHMARK_CAPTURE(BM_SearchKeystroke50kSurnames, z, "z")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke50kSurnames, zh, "zh")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke50kSurnames, zengw, "zengw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke50kSurnames, zw, "zw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke50kSurnames, 1385, "1385")->Unit(benchmark::kMillisecond);

const std::vector<std::string>& names100k() {
  // The 100,000 names are built once and shared, so the pinyin and ICU benchmarks convert exactly
  // the same input.
  static const std::vector<std::string> names = makeNames(100000);
  return names;
}

void BM_Pinyin100kNames(benchmark::State& state) {
  // The shared table is fetched before the loop so its loading stays out of the timing.
  const PinyinReadingTable& table = PinyinReadingTable::sharedTable();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& name : names100k()) bytes += PinyinConverter::allLettersOfName(name, table).size();
    benchmark::DoNotOptimize(bytes);
  }
  // Items are counted as iterations × 100,000 names, so the names-per-second rate can be set
  // beside the ICU figure.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names100k().size()));
}
BENCHMARK(BM_Pinyin100kNames)->Unit(benchmark::kMillisecond);

void BM_IcuHanLatin100kNames(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  // The transliterator is created once. If creation fails the benchmark is skipped, because
  // hanLatin cannot be used.
  std::unique_ptr<icu::Transliterator> hanLatin(
      icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status));
  if (U_FAILURE(status)) {
    state.SkipWithError("no Han-Latin transliterator");
    return;
  }
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& name : names100k()) {
      // The UTF-8 to UTF-16 conversion and back is timed too, because the names are held as UTF-8,
      // as for the pinyin converter.
      icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
      hanLatin->transliterate(text);
      std::string out;
      text.toUTF8String(out);
      bytes += out.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names100k().size()));
}
BENCHMARK(BM_IcuHanLatin100kNames)->Unit(benchmark::kMillisecond);

void BM_LoadVCard10k(benchmark::State& state) {
  // The vCard file lives in the temporary home and is generated only when missing, so runs in the
  // same home reuse it and generation is never timed.
  fs::path file = Paths::home() / "bench-10k.vcf";
  if (!Files::exists(file)) {
    std::mt19937 random(3);
    std::string text;
    std::vector<std::string> names = makeNames(10000, 5);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The surname is the first 3 bytes when the name is longer than 3 bytes and starts with a
      // non-ASCII byte, since a Han character takes 3 bytes in UTF-8; otherwise it is 0. For
      // example, "王伟" gives N:王;伟, while "Tom12" goes whole into the given part.
      std::size_t surname = names[i].size() > 3 && static_cast<unsigned char>(names[i][0]) >= 0x80 ? 3 : 0;
      text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + names[i].substr(0, surname) + ";" + names[i].substr(surname) +
              ";;;\r\nFN:" + names[i] + "\r\nTEL;TYPE=CELL:" + makePhone(random) + "\r\n";
      // Every third card gets a work number and every fourth an email, so cards have two to four
      // properties. The work suffix is 1000 + i % 9000.
      if (i % 3 == 0) text += "TEL;TYPE=WORK:(010) 6552-" + std::to_string(1000 + i % 9000) + "\r\n";
      if (i % 4 == 0) text += "EMAIL:user" + std::to_string(i) + "@example.com\r\n";
      text += "END:VCARD\r\n";
    }
    Files::writeAtomically(file, text);
  }
  // The source is set once. Each iteration resets the shared instance, so shareInstance() reads
  // and parses the file again, and the entries counter reports the size of the last load.
  PersonalAddressBook::setSource(AddressBookSource::fromPath(file));
  std::size_t entries = 0;
  for (auto _ : state) {
    PersonalAddressBook::resetSharedInstance();
    entries = PersonalAddressBook::shareInstance()->datas().size();
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LoadVCard10k)->Unit(benchmark::kMillisecond);

void BM_ReadingTableCold(benchmark::State& state) {
  fs::path resource = Paths::resources() / PinyinReadingTable::kResourceName;
  // Nothing writes this directory here, so every timed load has to build the table from the
  // resource.
  fs::path empty = Paths::home() / "no-cache";
  for (auto _ : state) {
    auto loaded = PinyinReadingTable::load(resource, empty);
    benchmark::DoNotOptimize(loaded.table->size());
  }
}
BENCHMARK(BM_ReadingTableCold)->Unit(benchmark::kMillisecond);

void BM_ReadingTableFromCache(benchmark::State& state) {
  fs::path resource = Paths::resources() / PinyinReadingTable::kResourceName;
  fs::path directory = Paths::home() / "cache";
  // This first load is untimed. If it did not come from a cache, its archive is written so that
  // the timed loads can take the cache path.
  auto first = PinyinReadingTable::load(resource, directory);
  if (!first.fromCache) PinyinReadingTable::writeCache(directory, first.cacheArchive);
  bool fromCache = false;
  for (auto _ : state) {
    auto loaded = PinyinReadingTable::load(resource, directory);
    fromCache = loaded.fromCache;
    benchmark::DoNotOptimize(loaded.table->size());
  }
  // This is checked on the last iteration only. If the cache was not used, the result is marked as
  // an error instead of reporting cold-load times under this name.
  if (!fromCache) state.SkipWithError("the cache was not used");
}
BENCHMARK(BM_ReadingTableFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dialbridge

int main(int argc, char** argv) {
  using namespace dialbridge;
  // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of pattern, and it
  // returns the created directory.
  std::string pattern = (fs::temp_directory_path() / "dialbridge-bench-XXXXXX").string();
  fs::path home = ::mkdtemp(pattern.data());
  Paths::setHome(home);
  VirtualLoop loop;
  // The virtual loop is installed as the main loop for every benchmark and cleared before the home
  // is removed.
  MainLoop::setMain(&loop);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  MainLoop::setMain(nullptr);
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing at exit.
  fs::remove_all(home, ec);
  return 0;
}
