#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Outlets.h"

namespace dialbridge {

class TableDataSource;

// A list on screen. The controller owns it, points it at a data source and publishes it
// by name; the front end asks the data source for its content.
struct TableView {
  std::string name;  // set when published
  TableDataSource* dataSource = nullptr;
  bool hidden = false;
  bool scrollEnabled = true;
  double contentOffsetY = 0;  // the controller may pin it (pull-to-refresh)
  double height = -1;         // negative: the page's own layout decides
  int tag = 0;
};

// Content and behaviour of tables. One object may serve several tables; every call names
// the table it is about. Sections and rows count from 0.
class TableDataSource {
 public:
  virtual ~TableDataSource() = default;

  virtual int numberOfSections(const TableView& table) const;
  virtual int numberOfRows(const TableView& table, int section) const = 0;
  // A stable identity of the row (a member's id, a code's text), unique in the table; empty
  // when rows have none. With keys, the front end follows rows through reloads (inserts,
  // removes and moves instead of repainting by position), and a tap on a row that a reload
  // moved or removed reaches the row it was meant for, or nothing.
  virtual std::string rowKey(const TableView& table, int section, int row) const;
  // The row as a record the front end shows, e.g. {"text": "...", "selected": true}.
  virtual Record rowContent(const TableView& table, int section, int row) const = 0;
  virtual double rowHeight(const TableView& table, int section, int row) const;  // default 44
  // A cheap fingerprint of everything rowContent, rowHeight and canDeleteRow give for the
  // row, for sources whose rows are costly to build: a reload builds again only the rows
  // shown before whose fingerprint changed. 0 (the default): none, every such row is built.
  virtual std::uint64_t rowRevision(const TableView& table, int section, int row) const;
  virtual std::string titleForSection(const TableView& table, int section) const;
  virtual std::string titleForFooter(const TableView& table, int section) const;
  // Titles of the side index ("A" ... "Z", "#"); empty for no index.
  virtual std::vector<std::string> sectionIndexTitles(const TableView& table) const;
  // The section an index title jumps to; by default the title's position.
  virtual int sectionForSectionIndexTitle(const TableView& table, const std::string& title, int index) const;

  virtual void didSelectRow(TableView& table, int section, int row);
  virtual bool canDeleteRow(const TableView& table, int section, int row) const;  // default false
  virtual void deleteRow(TableView& table, int section, int row);

  // Scrolling, for headers that react to the pull (offset y is negative when pulled down).
  virtual void didScroll(TableView& table, double offsetY);
  virtual void didEndDragging(TableView& table, double offsetY);
};

// Where the row with `key` is now, as {section, row}; `hint` is checked first (the place
// the front end last saw it). Nothing when no row has the key.
struct RowPlace {
  int section = 0;
  int row = 0;
};
std::optional<RowPlace> findRowByKey(const TableView& table, const std::string& key, RowPlace hint = {});

}  // namespace dialbridge
