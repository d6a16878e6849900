/*
 * Implements the A-Z contact index: a fixed list of section titles, a lazily built ICU collator
 * and alphabetic index, and the grouping and ordering of people. sortDatas drives the flow: each
 * entry's letters pick a section through sectionForString, which consults ICU only for a non-ASCII
 * first character, and then sortedByName orders each section by ICU sort keys. The ICU objects are
 * built once, under a once_flag, and shared by all later calls.
 */
#include "contacts/IndexedCollation.h"

#include <unicode/alphaindex.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <numeric>

#include "contacts/Utf16.h"
#include "platform/Log.h"

namespace dialbridge {

// Holds the ICU objects. A null index sends every non-ASCII first letter to the catch-all section.
struct IndexedCollation::Icu {
  std::unique_ptr<icu::Collator> collator;
  std::unique_ptr<icu::AlphabeticIndex::ImmutableIndex> index;
};

const IndexedCollation& IndexedCollation::currentCollation() {
  // The function-local static is initialised once, even when several threads make the first call
  // at the same time.
  static const IndexedCollation* collation = new IndexedCollation();  // never destroyed
  return *collation;
}

IndexedCollation::IndexedCollation() {
  // The titles are "A".."Z" at 0..25 and "#" at 26, so a letter's section is its offset from 'A',
  // and catchAllSection is 26.
  for (char c = 'A'; c <= 'Z'; ++c) titles_.emplace_back(1, c);
  titles_.emplace_back("#");
}

const IndexedCollation::Icu& IndexedCollation::icuData() const {
  // call_once makes the first caller build the ICU data while any others wait. icu_ is assigned
  // only at the end, so no reader sees a half-built Icu.
  std::call_once(icuMade_, [this] {
    auto made = std::make_unique<Icu>();
    UErrorCode status = U_ZERO_ERROR;
    // Pinyin collation for Chinese. When it fails, the root locale's collation is used instead;
    // the status is reset first because ICU calls do nothing when given a failed status.
    made->collator.reset(icu::Collator::createInstance(icu::Locale::createFromName("zh@collation=pinyin"), status));
    if (U_FAILURE(status)) {
      Log::debug(std::string("contacts: no Chinese collation: ") + u_errorName(status));
      status = U_ZERO_ERROR;
      made->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }

    status = U_ZERO_ERROR;
    icu::AlphabeticIndex index(icu::Locale::getEnglish(), status);
    // The immutable index is built only from a successfully constructed AlphabeticIndex. Any
    // failure leaves index null, not half-made.
    if (U_SUCCESS(status)) made->index.reset(index.buildImmutableIndex(status));
    if (U_FAILURE(status)) {
      Log::debug(std::string("contacts: no alphabetic index: ") + u_errorName(status));
      made->index.reset();
    }
    icu_ = std::move(made);
  });
  return *icu_;
}

IndexedCollation::~IndexedCollation() = default;

std::size_t IndexedCollation::sectionForString(std::string_view text) const {
  // Examples: "" and "9abc" go to 26; "li" and "Li" go to 11. Non-ASCII text goes through ICU when
  // the index exists, and otherwise to 26.
  if (text.empty()) return catchAllSection();
  unsigned char first = static_cast<unsigned char>(text.front());
  if (first >= 'A' && first <= 'Z') return first - 'A';
  if (first >= 'a' && first <= 'z') return first - 'a';
  if (first < 0x80 || !icuData().index) return catchAllSection();

  // A non-ASCII first character: a Latin letter with a diacritic goes under its base letter.
  std::size_t i = 0;
  // Decodes the whole first code point, so a multi-byte character reaches ICU intact.
  char32_t cp = utf16::next(text, i);
  icu::UnicodeString character(static_cast<UChar32>(cp));
  UErrorCode status = U_ZERO_ERROR;
  int32_t bucketIndex = icuData().index->getBucketIndex(character, status);
  if (U_FAILURE(status)) return catchAllSection();
  const icu::AlphabeticIndex::Bucket* bucket = icuData().index->getBucket(bucketIndex);
  // Only ICU's normal buckets count. Underflow, overflow and inflow buckets, and any label that is
  // not a single letter A-Z, fall to the catch-all. A label "E" gives 4.
  if (bucket == nullptr || bucket->getLabelType() != U_ALPHAINDEX_NORMAL) return catchAllSection();
  const icu::UnicodeString& label = bucket->getLabel();
  if (label.length() != 1 || label[0] < u'A' || label[0] > u'Z') return catchAllSection();
  return static_cast<std::size_t>(label[0] - u'A');
}

PersonList IndexedCollation::sortedByName(const PersonList& entries) const {
  // A list of zero or one entry is returned as is, so ICU is not loaded for it.
  if (entries.size() < 2) return entries;
  // Each call sorts with its own clone, so concurrent sorts never share one collator object.
  std::unique_ptr<icu::Collator> collator(icuData().collator->clone());
  std::vector<std::string> keys(entries.size());
  std::vector<uint8_t> buffer(256);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& name = entries[i]->name;
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    // getSortKey returns the full key length even when the buffer is too short, so a longer key
    // causes one resize and a second call.
    int32_t length = collator->getSortKey(text, buffer.data(), static_cast<int32_t>(buffer.size()));
    if (length > static_cast<int32_t>(buffer.size())) {
      buffer.resize(static_cast<std::size_t>(length));
      length = collator->getSortKey(text, buffer.data(), length);
    }
    keys[i].assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length));
  }
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  // std::string compares bytes as unsigned values, which matches how ICU sort keys compare.
  // Sorting indices with stable_sort keeps equal names in their input order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  PersonList sorted;
  sorted.reserve(entries.size());
  for (std::size_t i : order) sorted.push_back(entries[i]);
  return sorted;
}

SectionedPersons IndexedCollation::sortDatas(const PersonList& entries) const {
  SectionedPersons sections(titles_.size());
  for (const PersonInfosPtr& entry : entries) {
    // Writes sectionNumber into the shared person objects, so every holder of these entries sees
    // the new value.
    entry->sectionNumber = static_cast<std::int64_t>(sectionForString(entry->letters));
    sections[static_cast<std::size_t>(entry->sectionNumber)].push_back(entry);
  }
  for (PersonList& section : sections) section = sortedByName(section);
  return sections;
}

}  // namespace dialbridge
