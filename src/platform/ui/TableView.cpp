/*
 * Supplies TableDataSource's defaults (one section, no keys, rows of height 44, no titles or
 * index, no deletion, taps and scrolling ignored) and finds a row by its key.
 */
#include "platform/ui/TableView.h"

namespace dialbridge {

int TableDataSource::numberOfSections(const TableView&) const { return 1; }
std::string TableDataSource::rowKey(const TableView&, int, int) const { return {}; }
double TableDataSource::rowHeight(const TableView&, int, int) const { return 44; }

std::uint64_t TableDataSource::rowRevision(const TableView&, int, int) const { return 0; }
std::string TableDataSource::titleForSection(const TableView&, int) const { return {}; }
std::string TableDataSource::titleForFooter(const TableView&, int) const { return {}; }
std::vector<std::string> TableDataSource::sectionIndexTitles(const TableView&) const { return {}; }
// The title's position is the section, so the third title jumps to section 2.
int TableDataSource::sectionForSectionIndexTitle(const TableView&, const std::string&, int index) const {
  return index;
}
void TableDataSource::didSelectRow(TableView&, int, int) {}
bool TableDataSource::canDeleteRow(const TableView&, int, int) const { return false; }
void TableDataSource::deleteRow(TableView&, int, int) {}
void TableDataSource::didScroll(TableView&, double) {}
void TableDataSource::didEndDragging(TableView&, double) {}

std::optional<RowPlace> findRowByKey(const TableView& table, const std::string& key, RowPlace hint) {
  const TableDataSource* source = table.dataSource;
  // A table with no source, or an empty key (what the default rowKey gives), never matches.
  if (source == nullptr || key.empty()) return std::nullopt;
  const int sections = source->numberOfSections(table);
  auto exists = [&](RowPlace p) {
    return p.section >= 0 && p.section < sections && p.row >= 0 && p.row < source->numberOfRows(table, p.section);
  };
  // The hint is tried only when it names an existing row, so a row that did not move costs one key
  // lookup.
  if (exists(hint) && source->rowKey(table, hint.section, hint.row) == key) return hint;
  // Otherwise all rows are scanned in order and the first match wins; a key at section 1 row 4
  // gives {1, 4}.
  for (int s = 0; s < sections; ++s) {
    const int rows = source->numberOfRows(table, s);
    for (int r = 0; r < rows; ++r)
      if (source->rowKey(table, s, r) == key) return RowPlace{s, r};
  }
  return std::nullopt;
}

}  // namespace dialbridge
