#pragma once

#include <QtQml/qqmlregistration.h>

#include <QCollator>
#include <QHash>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariantMap>

#include "TableModel.h"
#include "contacts/PersonInfos.h"

namespace dialbridge {

// A desktop table's view of a keyed TableModel: sorted by one field of the row record and
// filtered by a search text, while each row keeps its key (and the source its delegates'
// identity). sortField "" keeps the controller's order; numbers sort as numbers, texts in the
// user's collation, ties in the controller's order. filterText keeps the rows whose nameField
// matches it by the contact search (name, pinyin initials and syllables) or whose phoneField
// contains it. The page owns the sort and the filter; the controller never sees them.
class TableSortFilterModel : public QSortFilterProxyModel {
  Q_OBJECT
  Q_PROPERTY(dialbridge::TableModel* table READ table WRITE setTable NOTIFY tableChanged)
  Q_PROPERTY(QString sortField READ sortField WRITE setSortField NOTIFY sortChanged)
  Q_PROPERTY(bool descending READ descending WRITE setDescending NOTIFY sortChanged)
  Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
  Q_PROPERTY(QString nameField MEMBER nameField_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString phoneField MEMBER phoneField_ NOTIFY fieldsChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  QML_ELEMENT

 public:
  explicit TableSortFilterModel(QObject* parent = nullptr);

  TableModel* table() const { return table_; }
  void setTable(TableModel* table);
  QString sortField() const { return sortField_; }
  void setSortField(const QString& field);
  bool descending() const { return descending_; }
  void setDescending(bool descending);
  QString filterText() const { return filterText_; }
  void setFilterText(const QString& text);
  int count() const { return rowCount(); }

  // The record of the row shown at `row` (empty when out of range).
  Q_INVOKABLE QVariantMap get(int row) const;
  Q_INVOKABLE QString keyAt(int row) const;
  // Where the row with that key is shown; -1 when it is not (gone, or filtered out).
  Q_INVOKABLE int rowOfKey(const QString& key) const;
  // The keys of the rows shown from `first` to `last` (either order), in the shown order.
  Q_INVOKABLE QStringList keysBetween(int first, int last) const;
  // Those of `keys` still shown, in their order.
  Q_INVOKABLE QStringList keysShown(const QStringList& keys) const;

 signals:
  void tableChanged();
  void sortChanged();
  void filterTextChanged();
  void fieldsChanged();
  void countChanged();

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  void applySort();
  bool nameMatches(const QString& name) const;

  QPointer<TableModel> table_;
  QString sortField_;
  bool descending_ = false;
  QString filterText_;
  QString nameField_ = QStringLiteral("displayName");
  QString phoneField_ = QStringLiteral("telephone");
  QCollator collator_;
  // The search keys of names seen, so a poll does not work out the same pinyin again.
  mutable QHash<QString, PersonInfosPtr> people_;
};

}  // namespace dialbridge
