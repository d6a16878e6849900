#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QQmlPropertyMap>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>

#include "TableModel.h"
#include "platform/ui/Outlets.h"
#include "platform/ui/UiObject.h"

namespace dialbridge {

// A controller's record as QML values; every string that names an image (".png", ".svg")
// also comes resolved to a file URL under the key "<key>Url".
QVariant recordToVariant(const Record& record);
QVariantMap recordToVariantMap(const Record& record);
// A QML value (a map, a list, text, a number) as a record, for action arguments.
Record variantToRecord(const QVariant& value);

// The one bridge between any screen or overlay of the screen kit and QML. It reads what the
// UiObject publishes and hands the user's input back:
//   outlets   screen.outlets.lbTitle.text, screen.outlets.btnNext.enabled, ... (one
//             QQmlPropertyMap per outlet, holding the outlet's record fields)
//   tables    screen.tables.tbJoin (a TableModel)
//   pickers   screen.pickers.pvDate ({columns: [[titles]], selectedRows: [...], hidden})
//   input     invoke("createMeeting:", tag, argument), setText("tfCode", text), setOn("swLight",
//             on), beginEditing, endEditing, pickerSelectRow
// The model follows the object's change notifier; refreshAll() re-reads every live model
// (after work that may have changed a screen without saying so).
class ScreenModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString className READ className CONSTANT)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(QObject* outlets READ outlets CONSTANT)
  Q_PROPERTY(QObject* tables READ tables CONSTANT)
  Q_PROPERTY(QObject* pickers READ pickers CONSTANT)
  Q_PROPERTY(QStringList actions READ actions NOTIFY actionsChanged)
  // What the object shows beyond its outlets (UiObject::properties: a title, layout numbers).
  Q_PROPERTY(QVariantMap properties READ properties NOTIFY propertiesChanged)
  QML_ELEMENT
  QML_UNCREATABLE("screens come from the navigation stack and the presenter")

 public:
  explicit ScreenModel(std::shared_ptr<UiObject> object, QObject* parent = nullptr);
  ~ScreenModel() override;

  UiObject* object() const { return object_.get(); }
  const std::shared_ptr<UiObject>& sharedObject() const { return object_; }

  QString className() const { return className_; }
  QString title() const { return title_; }
  QObject* outlets() const { return outlets_; }
  QObject* tables() const { return tables_; }
  QObject* pickers() const { return pickers_; }
  QStringList actions() const { return actions_; }
  QVariantMap properties() const { return properties_; }

  // The outlet's property map; null for an unknown name.
  Q_INVOKABLE QObject* outlet(const QString& name) const;
  Q_INVOKABLE QObject* table(const QString& name) const { return tableModel(name); }
  dialbridge::TableModel* tableModel(const QString& name) const;
  Q_INVOKABLE bool hasAction(const QString& action) const;

  // The argument names what the action is about, e.g. {"key": row key} of a row.
  Q_INVOKABLE bool invoke(const QString& action, int tag = 0, const QVariant& argument = {});
  Q_INVOKABLE bool setText(const QString& field, const QString& text);
  Q_INVOKABLE bool setOn(const QString& name, bool on);
  Q_INVOKABLE bool beginEditing(const QString& field);
  Q_INVOKABLE void endEditing();
  Q_INVOKABLE bool pickerSelectRow(const QString& picker, int row, int component);

  // Reads everything the object shows again.
  void refresh();
  // Refreshes every ScreenModel alive.
  static void refreshAll();

 signals:
  void titleChanged();
  void actionsChanged();
  void propertiesChanged();
  // After every refresh.
  void refreshed();

 private:
  std::shared_ptr<UiObject> object_;
  ChangeObserverId observer_ = 0;
  QString className_;
  QString title_;
  QStringList actions_;
  QVariantMap properties_;
  QQmlPropertyMap* outlets_;
  QQmlPropertyMap* tables_;
  QQmlPropertyMap* pickers_;
  bool refreshing_ = false;
};

}  // namespace dialbridge
