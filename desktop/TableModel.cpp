#include "TableModel.h"

#include "ScreenModel.h"
#include "platform/ui/UiObject.h"

namespace dialbridge {

TableModel::TableModel(UiObject* owner, std::string name, QObject* parent)
    : QAbstractListModel(parent), owner_(owner), name_(std::move(name)) {
  refresh();
}

void TableModel::refresh() {
  TableView* table = owner_->table(name_);
  if (table == nullptr) return;

  std::vector<Row> rows;
  QStringList indexTitles;
  if (TableDataSource* source = table->dataSource) {
    const int sections = source->numberOfSections(*table);
    for (int s = 0; s < sections; ++s) {
      const QString title = QString::fromStdString(source->titleForSection(*table, s));
      const int count = source->numberOfRows(*table, s);
      for (int r = 0; r < count; ++r) {
        rows.push_back(Row{s, r, recordToVariantMap(source->rowContent(*table, s, r)), title,
                           source->rowHeight(*table, s, r), source->canDeleteRow(*table, s, r)});
      }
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

  // Rows are replaced in place where both lists have them, then the tail grows or shrinks,
  // so views keep their scroll position.
  const int oldCount = count();
  const int newCount = static_cast<int>(rows.size());
  const int common = std::min(oldCount, newCount);
  if (newCount < oldCount) {
    beginRemoveRows({}, newCount, oldCount - 1);
    rows_.resize(newCount);
    endRemoveRows();
  }
  int firstChanged = -1;
  int lastChanged = -1;
  for (int i = 0; i < common; ++i) {
    if (rows_[i] == rows[i]) continue;
    rows_[i] = rows[i];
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
      return row.record;
    case SectionRole:
      return row.section;
    case RowRole:
      return row.row;
    case SectionTitleRole:
      return row.sectionTitle;
    case RowHeightRole:
      return row.height;
    case CanDeleteRole:
      return row.canDelete;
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
  return rows_[static_cast<size_t>(index)].record;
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
