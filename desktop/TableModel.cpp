#include "TableModel.h"

#include "ScreenModel.h"
#include "platform/ui/UiObject.h"

namespace dialbridge {

TableModel::TableModel(UiObject* owner, std::string name, QObject* parent)
    : QAbstractListModel(parent), owner_(owner), name_(std::move(name)) {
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

const TableModel::Content& TableModel::content(int index) const {
  const Row& row = rows_[static_cast<size_t>(index)];
  if (!row.content) row.content = read(row);
  return *row.content;
}

void TableModel::refresh() {
  TableView* table = owner_->table(name_);
  if (table == nullptr) return;

  std::vector<Row> rows;
  QStringList sectionTitles;
  QStringList indexTitles;
  if (TableDataSource* source = table->dataSource) {
    const int sections = source->numberOfSections(*table);
    for (int s = 0; s < sections; ++s) {
      sectionTitles << QString::fromStdString(source->titleForSection(*table, s));
      const int count = source->numberOfRows(*table, s);
      for (int r = 0; r < count; ++r) rows.push_back(Row{s, r, std::nullopt});
    }
    for (const auto& t : source->sectionIndexTitles(*table)) indexTitles << QString::fromStdString(t);
  }

  const bool propertiesDiffer = hidden_ != table->hidden || height_ != table->height ||
                                scrollEnabled_ != table->scrollEnabled || contentOffsetY_ != table->contentOffsetY ||
                                tag_ != table->tag || indexTitles_ != indexTitles;
  hidden_ = table->hidden;
  height_ = table->height;
  scrollEnabled_ = table->scrollEnabled;
  contentOffsetY_ = table->contentOffsetY;
  tag_ = table->tag;
  indexTitles_ = indexTitles;
  const bool titlesDiffer = sectionTitles_ != sectionTitles;
  sectionTitles_ = sectionTitles;

  // Rows both lists have stay in place (views keep their scroll position); the tail grows
  // or shrinks. Of the rows in place, only those read before are read again and compared:
  // the others are read fresh when a view asks.
  const int oldCount = count();
  const int newCount = static_cast<int>(rows.size());
  if (newCount < oldCount) {
    beginRemoveRows({}, newCount, oldCount - 1);
    rows_.resize(static_cast<size_t>(newCount));
    endRemoveRows();
  }
  int firstChanged = -1;
  int lastChanged = -1;
  for (int i = 0; i < std::min(oldCount, newCount); ++i) {
    Row& kept = rows_[static_cast<size_t>(i)];
    const Row& fresh = rows[static_cast<size_t>(i)];
    bool differs = kept.section != fresh.section || kept.row != fresh.row || titlesDiffer;
    kept.section = fresh.section;
    kept.row = fresh.row;
    if (kept.content) {
      Content now = read(kept);
      differs = differs || now != *kept.content;
      kept.content = std::move(now);
    }
    if (!differs) continue;
    if (firstChanged < 0) firstChanged = i;
    lastChanged = i;
  }
  if (firstChanged >= 0) emit dataChanged(index(firstChanged), index(lastChanged));
  if (newCount > oldCount) {
    beginInsertRows({}, oldCount, newCount - 1);
    rows_.insert(rows_.end(), rows.begin() + oldCount, rows.end());
    endInsertRows();
  }
  if (newCount != oldCount) emit countChanged();
  if (propertiesDiffer) emit propertiesChanged();
}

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
      return row.section < sectionTitles_.size() ? sectionTitles_[row.section] : QString();
    case RowHeightRole:
      return content(index.row()).height;
    case CanDeleteRole:
      return content(index.row()).canDelete;
    default:
      return {};
  }
}

QHash<int, QByteArray> TableModel::roleNames() const {
  return {
      {RecordRole, "record"},       {SectionRole, "section"},    {RowRole, "row"}, {SectionTitleRole, "sectionTitle"},
      {RowHeightRole, "rowHeight"}, {CanDeleteRole, "canDelete"}};
}

QVariantMap TableModel::get(int index) const {
  if (index < 0 || index >= count()) return {};
  return content(index).record;
}

bool TableModel::select(int section, int row) { return owner_->tableSelectRow(name_, section, row); }

bool TableModel::deleteRow(int section, int row) { return owner_->tableDeleteRow(name_, section, row); }

bool TableModel::scroll(double offsetY) { return owner_->tableScroll(name_, offsetY); }

bool TableModel::endDragging(double offsetY) { return owner_->tableEndDragging(name_, offsetY); }

int TableModel::listIndexForSectionIndexTitle(const QString& title, int index) const {
  TableView* table = owner_->table(name_);
  if (table == nullptr || table->dataSource == nullptr) return -1;
  const int section = table->dataSource->sectionForSectionIndexTitle(*table, title.toStdString(), index);
  for (int i = 0; i < count(); ++i)
    if (rows_[static_cast<size_t>(i)].section >= section) return i;
  return count() > 0 ? count() - 1 : -1;
}

}  // namespace dialbridge
