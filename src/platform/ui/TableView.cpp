#include "platform/ui/TableView.h"

namespace dialbridge {

int TableDataSource::numberOfSections(const TableView&) const { return 1; }
double TableDataSource::rowHeight(const TableView&, int, int) const { return 44; }
std::string TableDataSource::titleForSection(const TableView&, int) const { return {}; }
std::string TableDataSource::titleForFooter(const TableView&, int) const { return {}; }
std::vector<std::string> TableDataSource::sectionIndexTitles(const TableView&) const { return {}; }
int TableDataSource::sectionForSectionIndexTitle(const TableView&, const std::string&, int index) const {
  return index;
}
void TableDataSource::didSelectRow(TableView&, int, int) {}
bool TableDataSource::canDeleteRow(const TableView&, int, int) const { return false; }
void TableDataSource::deleteRow(TableView&, int, int) {}
void TableDataSource::didScroll(TableView&, double) {}
void TableDataSource::didEndDragging(TableView&, double) {}

}  // namespace dialbridge
