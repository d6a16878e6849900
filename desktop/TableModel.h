#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <string>
#include <vector>

namespace dialbridge {

class UiObject;

// One published table of a screen as a flat list model: every row of every section, in
// order, with its section. QML reads a row's content from the role "record" (the
// controller's row record; every image name in it also comes resolved as "<key>Url").
// Rows are read from the data source when a view asks for them, so a long list costs only
// what is on screen; refresh() re-reads the rows read so far and reports the ones that
// changed (only those whose fingerprint changed, when the source gives fingerprints). When
// the data source gives rows keys, refresh() reports inserts, removes and moves
// by key, so a row's delegate (expanded, selected, swiped) stays with the thing it shows;
// without keys (or with faulty ones, see keyError) rows are compared by position. The
// user's input goes back through the screen (one user event each), naming the row by key.
class TableModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool hidden READ hidden NOTIFY propertiesChanged)
  Q_PROPERTY(double height READ height NOTIFY propertiesChanged)
  Q_PROPERTY(bool scrollEnabled READ scrollEnabled NOTIFY propertiesChanged)
  Q_PROPERTY(double contentOffsetY READ contentOffsetY NOTIFY propertiesChanged)
  Q_PROPERTY(int tag READ tag NOTIFY propertiesChanged)
  Q_PROPERTY(QStringList sectionIndexTitles READ sectionIndexTitles NOTIFY propertiesChanged)
  QML_ELEMENT
  QML_UNCREATABLE("tables come from a ScreenModel")

 public:
  enum Role {
    RecordRole = Qt::UserRole + 1,
    SectionRole,
    RowRole,
    SectionTitleRole,
    RowHeightRole,
    CanDeleteRole,
    KeyRole,
    SectionFooterRole,
  };

  TableModel(UiObject* owner, std::string name, QObject* parent = nullptr);

  // Reads the table's shape again and tells the views what changed.
  void refresh();

  QString name() const { return QString::fromStdString(name_); }
  int count() const { return static_cast<int>(rows_.size()); }
  bool hidden() const { return hidden_; }
  double height() const { return height_; }
  bool scrollEnabled() const { return scrollEnabled_; }
  double contentOffsetY() const { return contentOffsetY_; }
  int tag() const { return tag_; }
  QStringList sectionIndexTitles() const { return indexTitles_; }
  // Why the last refresh compared rows by position although the rows have keys; "" when not.
  const std::string& keyError() const { return keyError_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The record of list row index (empty when out of range).
  Q_INVOKABLE QVariantMap get(int index) const;
  // A tap on, or the delete of, list row `index` (the row as the view shows it).
  Q_INVOKABLE bool select(int index);
  Q_INVOKABLE bool deleteRow(int index);
  Q_INVOKABLE bool scroll(double offsetY);
  Q_INVOKABLE bool endDragging(double offsetY);
  // The list row where the section an index title jumps to begins; -1 when none.
  Q_INVOKABLE int listIndexForSectionIndexTitle(const QString& title, int index) const;

 signals:
  void countChanged();
  void propertiesChanged();

 private:
  struct Content {
    QVariantMap record;
    double height = 44;
    bool canDelete = false;
    bool operator==(const Content& other) const = default;
  };
  struct Row {
    int section = 0;
    int row = 0;
    std::string key;
    // Read on first use. A fingerprinted row's content is let go when no view read it between
    // two refreshes (its delegate keeps what it showed); its fingerprint still tells a change.
    mutable std::optional<Content> content;
    mutable std::uint64_t revision = 0;  // the source's fingerprint of content; 0: none
    mutable bool viewed = false;         // read by a view since the last refresh
  };

  // The row's content from the data source (empty when the table is gone).
  Content read(const Row& row) const;
  std::uint64_t revision(const Row& row) const;
  const Content& content(int index) const;
  // Brings rows_ to `fresh`: by key when both have keys, else by position.
  void applyRows(std::vector<Row> fresh, bool titlesDiffer);
  bool applyByKey(std::vector<Row>& fresh);
  void applyByPosition(std::vector<Row>& fresh);
  // Re-reads the rows read before and reports those that changed (all when `all`).
  void reportChanged(bool all);

  UiObject* owner_;
  std::string name_;
  std::vector<Row> rows_;
  QStringList sectionTitles_;
  QStringList sectionFooters_;
  std::string keyError_;
  bool hidden_ = false;
  double height_ = -1;
  bool scrollEnabled_ = true;
  double contentOffsetY_ = 0;
  int tag_ = 0;
  QStringList indexTitles_;
};

}  // namespace dialbridge
