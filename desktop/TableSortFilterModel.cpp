/*
 * Sorts and filters the rows of a keyed table model for one desktop page. Each setter stores its
 * value, then re-sorts through applySort or re-filters through invalidateFilter, and emits its
 * signals. lessThan compares one field of each row's record map, and ties keep the source order.
 * filterAcceptsRow keeps a row whose phone field contains the trimmed text or whose name passes
 * the contact search, caching each name's search data in people_. The key helpers all work in
 * shown (proxy) rows, after sort and filter.
 */
#include "TableSortFilterModel.h"

#include <QSet>
#include <algorithm>

#include "contacts/ContactSearch.h"

namespace dialbridge {

namespace {

// Once the name cache holds more than this many entries, the whole cache is dropped before the
// next insert and rebuilt as names are seen again.
constexpr int kMaxCachedNames = 20000;

// Bool counts as a number, so true and false compare as 1 and 0. Any other type, including the
// invalid QVariant of a missing field, goes to the collator.
bool isNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

}  // namespace

TableSortFilterModel::TableSortFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
  setDynamicSortFilter(true);
  // Numeric mode puts "room2" before "room10". Case-insensitivity makes "alice" and "Alice" equal,
  // so their source rows decide.
  collator_.setNumericMode(true);
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
  connect(this, &QAbstractItemModel::rowsInserted, this, &TableSortFilterModel::countChanged);
  connect(this, &QAbstractItemModel::rowsRemoved, this, &TableSortFilterModel::countChanged);
  connect(this, &QAbstractItemModel::modelReset, this, &TableSortFilterModel::countChanged);
  connect(this, &QAbstractItemModel::layoutChanged, this, &TableSortFilterModel::countChanged);
}

void TableSortFilterModel::setTable(TableModel* table) {
  if (table_ == table) return;
  table_ = table;
  setSourceModel(table);
  applySort();
  emit tableChanged();
  emit countChanged();
}

void TableSortFilterModel::setSortField(const QString& field) {
  if (sortField_ == field) return;
  sortField_ = field;
  applySort();
  emit sortChanged();
}

void TableSortFilterModel::setDescending(bool descending) {
  if (descending_ == descending) return;
  descending_ = descending;
  applySort();
  emit sortChanged();
}

void TableSortFilterModel::applySort() {
  if (sourceModel() == nullptr) return;
  if (sortField_.isEmpty()) {
    sort(-1);  // the controller's order
  } else {
    // Re-sort even when the column and order stay (another field on the same column).
    sort(-1);
    // Column 0 only triggers the sort: lessThan ignores columns and reads sortField_ from each
    // record.
    sort(0, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
}

void TableSortFilterModel::setFilterText(const QString& text) {
  if (filterText_ == text) return;
  filterText_ = text;
  invalidateFilter();
  emit filterTextChanged();
  emit countChanged();
}

bool TableSortFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const QVariant a = left.data(TableModel::RecordRole).toMap().value(sortField_);
  const QVariant b = right.data(TableModel::RecordRole).toMap().value(sortField_);
  // One number and one text fall to the collator on their string forms, so 10 against "abc"
  // compares "10" with "abc".
  if (isNumber(a) && isNumber(b)) {
    const double x = a.toDouble(), y = b.toDouble();
    if (x != y) return x < y;
  } else {
    const int order = collator_.compare(a.toString(), b.toString());
    if (order != 0) return order < 0;
  }
  // Equal: the controller's order, whichever way the column sorts.
  return descending_ ? left.row() > right.row() : left.row() < right.row();
}

bool TableSortFilterModel::nameMatches(const QString& name) const {
  // A row with an empty name can be kept only by its phone field.
  if (name.isEmpty()) return false;
  auto it = people_.find(name);
  if (it == people_.end()) {
    if (people_.size() > kMaxCachedNames) people_.clear();
    it = people_.insert(name, PersonInfos::withName(name.toStdString()));
  }
  const ContactSearch::Query query(filterText_.toStdString());
  return ContactSearch::matches(**it, query);
}

bool TableSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const QString text = filterText_.trimmed();
  if (text.isEmpty() || sourceModel() == nullptr) return true;
  const QVariantMap record = sourceModel()->index(sourceRow, 0, sourceParent).data(TableModel::RecordRole).toMap();
  // A case-insensitive substring test that runs before the contact search: "0013" keeps
  // "13800138000".
  if (record.value(phoneField_).toString().contains(text, Qt::CaseInsensitive)) return true;
  return nameMatches(record.value(nameField_).toString());
}

QVariantMap TableSortFilterModel::get(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  return index(row, 0).data(TableModel::RecordRole).toMap();
}

QString TableSortFilterModel::keyAt(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  return index(row, 0).data(TableModel::KeyRole).toString();
}

int TableSortFilterModel::rowOfKey(const QString& key) const {
  if (key.isEmpty()) return -1;
  for (int row = 0; row < rowCount(); ++row)
    if (index(row, 0).data(TableModel::KeyRole).toString() == key) return row;
  return -1;
}

QStringList TableSortFilterModel::keysBetween(int first, int last) const {
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  // For example, keysBetween(5, -2) with 4 shown rows swaps to (-2, 5), clamps to (0, 3) and
  // returns all four keys. With no rows, last becomes -1 and the list is empty.
  last = std::min(last, rowCount() - 1);
  QStringList keys;
  for (int row = first; row <= last; ++row) keys.append(keyAt(row));
  return keys;
}

QStringList TableSortFilterModel::keysShown(const QStringList& keys) const {
  QSet<QString> shown;
  // The shown keys go into a set first, so each lookup is constant time. The result follows the
  // order of the input and keeps its duplicates.
  for (int row = 0; row < rowCount(); ++row) shown.insert(keyAt(row));
  QStringList kept;
  for (const QString& key : keys)
    if (shown.contains(key)) kept.append(key);
  return kept;
}

}  // namespace dialbridge
