/*
 * Shows one named table of a UiObject as a flat Qt list model. refresh reads the row skeleton
 * (section, row, key) from the data source, applyRows brings rows_ to it through a keyed RowDiff
 * (removes, inserts, moves) or by position, and reportChanged renumbers every row and emits
 * dataChanged in runs of neighbouring rows. Row content is read lazily by content(), kept with the
 * source's fingerprint, and dropped when no view read it between refreshes. select, deleteRow and
 * the scroll calls go to the owner, naming a row by section, row and key.
 */
#include "TableModel.h"

#include <algorithm>

#include "ScreenModel.h"
#include "platform/Log.h"
#include "platform/ui/RowDiff.h"
#include "platform/ui/UiObject.h"

namespace dialbridge {

TableModel::TableModel(UiObject* owner, std::string name, QObject* parent)
    : QAbstractListModel(parent), owner_(owner), name_(std::move(name)) {
  // The first refresh on an empty rows_ inserts every row, so count is right before any view
  // binds.
  refresh();
}

TableModel::Content TableModel::read(const Row& row) const {
  TableView* table = owner_->table(name_);
  if (table == nullptr || table->dataSource == nullptr) return {};
  TableDataSource& source = *table->dataSource;
  // The shape may have changed since the last refresh: ask only for rows that exist.
  if (row.section >= source.numberOfSections(*table) || row.row >= source.numberOfRows(*table, row.section)) return {};
  return Content{recordToVariantMap(source.rowContent(*table, row.section, row.row)),
                 source.rowHeight(*table, row.section, row.row), source.canDeleteRow(*table, row.section, row.row)};
}

std::uint64_t TableModel::revision(const Row& row) const {
  TableView* table = owner_->table(name_);
  if (table == nullptr || table->dataSource == nullptr) return 0;
  // 0 stands for a row without a fingerprint.
  return table->dataSource->rowRevision(*table, row.section, row.row);
}

const TableModel::Content& TableModel::content(int index) const {
  const Row& row = rows_[static_cast<size_t>(index)];
  // The Row fields are mutable so the const data() can fill this cache.
  if (!row.content) {
    row.revision = revision(row);
    row.content = read(row);
  }
  // Marks the row so the next reportChanged keeps its content instead of dropping it.
  row.viewed = true;
  return *row.content;
}

void TableModel::refresh() {
  TableView* table = owner_->table(name_);
  // A table the owner no longer publishes leaves the model as it was.
  if (table == nullptr) return;

  std::vector<Row> rows;
  QStringList sectionTitles;
  QStringList sectionFooters;
  QStringList indexTitles;
  if (TableDataSource* source = table->dataSource) {
    const int sections = source->numberOfSections(*table);
    for (int s = 0; s < sections; ++s) {
      sectionTitles << QString::fromStdString(source->titleForSection(*table, s));
      sectionFooters << QString::fromStdString(source->titleForFooter(*table, s));
      const int count = source->numberOfRows(*table, s);
      // Content unread and revision 0; reportChanged and content() fill them later.
      for (int r = 0; r < count; ++r) rows.push_back(Row{s, r, source->rowKey(*table, s, r), std::nullopt});
    }
    for (const auto& t : source->sectionIndexTitles(*table)) indexTitles << QString::fromStdString(t);
  }

  // The index titles count here because sectionIndexTitles notifies through propertiesChanged.
  const bool propertiesDiffer = hidden_ != table->hidden || height_ != table->height ||
                                scrollEnabled_ != table->scrollEnabled || contentOffsetY_ != table->contentOffsetY ||
                                tag_ != table->tag || indexTitles_ != indexTitles;
  hidden_ = table->hidden;
  height_ = table->height;
  scrollEnabled_ = table->scrollEnabled;
  contentOffsetY_ = table->contentOffsetY;
  tag_ = table->tag;
  indexTitles_ = indexTitles;
  // New titles or footers make every row report changed, since each row's sectionTitle and
  // sectionFooter roles may differ.
  const bool titlesDiffer = sectionTitles_ != sectionTitles || sectionFooters_ != sectionFooters;
  sectionTitles_ = sectionTitles;
  sectionFooters_ = sectionFooters;

  const int oldCount = count();
  applyRows(std::move(rows), titlesDiffer);
  if (count() != oldCount) emit countChanged();
  if (propertiesDiffer) emit propertiesChanged();
}

void TableModel::applyRows(std::vector<Row> fresh, bool titlesDiffer) {
  // Either side having a key is enough, so a table whose rows lose their keys still goes through
  // the diff first.
  const bool keyed = std::any_of(fresh.begin(), fresh.end(), [](const Row& r) { return !r.key.empty(); }) ||
                     std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return !r.key.empty(); });
  keyError_.clear();
  // When the diff fails, keyError_ keeps its reason and the rows fall back to position.
  if (keyed && applyByKey(fresh)) {
    reportChanged(titlesDiffer);
    return;
  }
  applyByPosition(fresh);
  reportChanged(titlesDiffer);
}

bool TableModel::applyByKey(std::vector<Row>& fresh) {
  std::vector<std::string_view> before;
  std::vector<std::string_view> after;
  before.reserve(rows_.size());
  after.reserve(fresh.size());
  for (const Row& r : rows_) before.push_back(r.key);
  for (const Row& r : fresh) after.push_back(r.key);
  const RowDiff diff = RowDiff::between(before, after);
  if (!diff.error.empty()) {
    keyError_ = diff.error;
    Log::debug("table " + name_ + ": " + diff.error + "; rows compared by position");
    return false;
  }
  // An insert takes fresh's rows at the same indices it inserts at in rows_.
  for (const RowChange& step : diff.steps) {
    switch (step.kind) {
      case RowChange::Remove:
        // first and last are inclusive, as Qt's begin calls expect.
        beginRemoveRows({}, step.first, step.last);
        rows_.erase(rows_.begin() + step.first, rows_.begin() + step.last + 1);
        endRemoveRows();
        break;
      case RowChange::Insert:
        beginInsertRows({}, step.first, step.last);
        rows_.insert(rows_.begin() + step.first, std::make_move_iterator(fresh.begin() + step.first),
                     std::make_move_iterator(fresh.begin() + step.last + 1));
        endInsertRows();
        break;
      case RowChange::Move: {
        // Qt names the destination as the position before the move.
        beginMoveRows({}, step.first, step.first, {}, step.to > step.first ? step.to + 1 : step.to);
        auto at = rows_.begin();
        // Rotating [2, 6) around 3 carries row 2 to index 5, shifting 3 to 5 down by one; the else
        // branch does the reverse.
        if (step.to > step.first)
          std::rotate(at + step.first, at + step.first + 1, at + step.to + 1);
        else
          std::rotate(at + step.to, at + step.first, at + step.first + 1);
        endMoveRows();
        break;
      }
    }
  }
  return true;
}

void TableModel::applyByPosition(std::vector<Row>& fresh) {
  // Rows both lists have stay in place (views keep their scroll position); the tail grows
  // or shrinks.
  const int oldCount = count();
  const int newCount = static_cast<int>(fresh.size());
  if (newCount < oldCount) {
    beginRemoveRows({}, newCount, oldCount - 1);
    // Drops the tail rows.
    rows_.resize(static_cast<size_t>(newCount));
    endRemoveRows();
  }
  if (newCount > oldCount) {
    beginInsertRows({}, oldCount, newCount - 1);
    // Appends fresh's tail rows.
    rows_.insert(rows_.end(), std::make_move_iterator(fresh.begin() + oldCount), std::make_move_iterator(fresh.end()));
    endInsertRows();
  }
  // The places of the rows kept move to the fresh ones; their content is compared below.
  for (int i = 0; i < std::min(oldCount, newCount); ++i) {
    Row& kept = rows_[static_cast<size_t>(i)];
    // Only the key is taken: reportChanged sets section and row, and compares the kept content
    // against the source.
    kept.key = fresh[static_cast<size_t>(i)].key;
  }
}

void TableModel::reportChanged(bool all) {
  // Every row now stands where the data source has it: renumber, and of the rows read
  // before, read again and compare; the others are read fresh when a view asks. A row that
  // only changed its number reports just that role.
  TableView* table = owner_->table(name_);
  // Section sizes from the source give each list row its section and row number; without a source
  // every row falls in section 0.
  std::vector<int> sectionSizes;
  if (table != nullptr && table->dataSource != nullptr) {
    const int sections = table->dataSource->numberOfSections(*table);
    for (int s = 0; s < sections; ++s) sectionSizes.push_back(table->dataSource->numberOfRows(*table, s));
  }
  struct Range {
    int first = -1;
    int last = -1;
  };
  // changed collects rows reported with all roles, renumbered rows reporting only RowRole; each
  // run is flushed when broken, so neighbouring rows share one dataChanged.
  Range changed;
  Range renumbered;
  auto flush = [this](Range& range, const QList<int>& roles) {
    if (range.first >= 0) emit dataChanged(index(range.first), index(range.last), roles);
    range = {};
  };
  auto extend = [](Range& range, int i) {
    if (range.first < 0) range.first = i;
    range.last = i;
  };
  int section = 0;
  int row = 0;
  for (int i = 0; i < count(); ++i) {
    // Skips empty sections: with sizes [2, 0, 1], list row 2 ends at section 2, row 0.
    while (section < static_cast<int>(sectionSizes.size()) && row >= sectionSizes[static_cast<size_t>(section)]) {
      ++section;
      row = 0;
    }
    Row& r = rows_[static_cast<size_t>(i)];
    // An unkeyed row is known only by its place, so a new number counts as a change of what it
    // shows.
    bool differs = all || r.section != section || (r.key.empty() && r.row != row);
    const bool moved = r.row != row;
    r.section = section;
    r.row = row++;
    // A fingerprinted row no view read since the last refresh keeps its fingerprint only, so a
    // long list whose rows come and go does not hold a record for every row once shown.
    if (r.content && !r.viewed && r.revision != 0) r.content.reset();
    if (r.content) {
      // A row whose fingerprint stayed is not built again.
      const std::uint64_t now = revision(r);
      // Without a fingerprint the row is read and compared every time.
      if (now == 0 || now != r.revision) {
        Content fresh = read(r);
        differs = differs || fresh != *r.content;
        r.content = std::move(fresh);
        r.revision = now;
      }
    } else if (r.revision != 0) {
      // A changed fingerprint is reported; a view showing the row reads it again.
      const std::uint64_t now = revision(r);
      if (now != r.revision) {
        differs = true;
        r.revision = now;
      }
    }
    // Cleared so a row no view reads before the next refresh loses its content then.
    r.viewed = false;
    // Each branch closes the other run first, keeping every run to neighbouring rows of one kind.
    if (differs) {
      flush(renumbered, {RowRole});
      extend(changed, i);
    } else if (moved) {
      flush(changed, {});
      extend(renumbered, i);
    } else {
      flush(changed, {});
      flush(renumbered, {RowRole});
    }
  }
  // Runs still open at the end are reported here.
  flush(changed, {});
  flush(renumbered, {RowRole});
}

// A flat list: no index has children.
int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const Row& row = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case RecordRole:
      return content(index.row()).record;
    case SectionRole:
      return row.section;
    case RowRole:
      return row.row;
    case SectionTitleRole:
      // A section without a title yields an empty string.
      return row.section < sectionTitles_.size() ? sectionTitles_[row.section] : QString();
    case RowHeightRole:
      return content(index.row()).height;
    case CanDeleteRole:
      return content(index.row()).canDelete;
    case KeyRole:
      return QString::fromStdString(row.key);
    case SectionFooterRole:
      return row.section < sectionFooters_.size() ? sectionFooters_[row.section] : QString();
    default:
      return {};
  }
}

QHash<int, QByteArray> TableModel::roleNames() const {
  return {{RecordRole, "record"},
          {SectionRole, "section"},
          {RowRole, "row"},
          {SectionTitleRole, "sectionTitle"},
          {RowHeightRole, "rowHeight"},
          {CanDeleteRole, "canDelete"},
          {KeyRole, "key"},
          {SectionFooterRole, "sectionFooter"}};
}

QVariantMap TableModel::get(int index) const {
  // Reading here marks the row viewed, like a delegate's read.
  if (index < 0 || index >= count()) return {};
  return content(index).record;
}

bool TableModel::select(int index) {
  if (index < 0 || index >= count()) return false;
  const Row& r = rows_[static_cast<size_t>(index)];
  // Section and row are those of the last refresh; the key goes along with them.
  return owner_->tableSelectRow(name_, r.section, r.row, r.key);
}

bool TableModel::deleteRow(int index) {
  if (index < 0 || index >= count()) return false;
  const Row& r = rows_[static_cast<size_t>(index)];
  return owner_->tableDeleteRow(name_, r.section, r.row, r.key);
}

bool TableModel::scroll(double offsetY) { return owner_->tableScroll(name_, offsetY); }

bool TableModel::endDragging(double offsetY) { return owner_->tableEndDragging(name_, offsetY); }

// Gives the first list row in or after the section the title jumps to; the last row when none
// follows, -1 for an empty list or no data source. With sections of 2 and 3 rows, section 1 gives
// 2.
int TableModel::listIndexForSectionIndexTitle(const QString& title, int index) const {
  TableView* table = owner_->table(name_);
  if (table == nullptr || table->dataSource == nullptr) return -1;
  const int section = table->dataSource->sectionForSectionIndexTitle(*table, title.toStdString(), index);
  for (int i = 0; i < count(); ++i)
    if (rows_[static_cast<size_t>(i)].section >= section) return i;
  return count() > 0 ? count() - 1 : -1;
}

}  // namespace dialbridge
