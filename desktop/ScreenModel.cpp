/*
 * Turns one UI object into values QML binds to, and converts between Record values and Qt variants
 * both ways. refresh() rereads the object on each change notification: title, properties and
 * action names become signalled properties, each outlet gets its own property map updated key by
 * key, each table gets a TableModel and each picker a map of columns, widths and selection. Calls
 * from QML go straight to the object. Every live model is kept in one set, so refreshAll can
 * reread them all.
 */
#include "ScreenModel.h"

#include <QHash>
#include <QJSValue>
#include <QQmlEngine>
#include <cmath>
#include <set>

#include "ImageCatalog.h"
#include "TableModel.h"
#include "platform/ui/ViewController.h"

namespace dialbridge {

namespace {

// Each ScreenModel enters this set in its constructor and leaves it in its destructor.
std::set<ScreenModel*>& liveModels() {
  static std::set<ScreenModel*> models;
  return models;
}

// Needs a name before the suffix, and case must match: "a.png" counts, ".png" and "A.PNG" do not.
bool namesImage(const std::string& text) {
  auto endsWith = [&](const char* suffix) {
    const std::string s(suffix);
    return text.size() > s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
  };
  return endsWith(".png") || endsWith(".svg") || endsWith(".jpg");
}

// Puts value under key unless it is there already (so bindings fire only on real changes).
void update(QQmlPropertyMap& map, const QString& key, const QVariant& value) {
  if (!map.contains(key) || map.value(key) != value) map.insert(key, value);
}

// Puts values that the map does not hold yet in at once.
template <typename Values>
void insertAll(QQmlPropertyMap& map, const Values& values) {
  if (values.isEmpty()) return;
  map.insert(QVariantHash(values.begin(), values.end()));
  // The map takes none when one key is not a valid property name: then one by one (the
  // others go in, that one is left out).
  if (map.count() < values.size())
    for (auto it = values.begin(); it != values.end(); ++it) update(map, it.key(), it.value());
}

// Field names repeat in every row: one shared text per name instead of one per row. Records
// come from controllers and gateways alike, so the table is capped.
QString fieldName(const std::string& key) {
  // Lookups go through a raw view of the key's bytes, so a hit copies nothing; the stored key is a
  // real copy because the view points into the caller's string. At 512 names the cache is emptied
  // and starts over.
  thread_local QHash<QByteArray, QString> names;
  const QByteArray bytes = QByteArray::fromRawData(key.data(), static_cast<qsizetype>(key.size()));
  if (auto it = names.constFind(bytes); it != names.constEnd()) return *it;
  if (names.size() >= 512) names.clear();
  const QString name = QString::fromStdString(key);
  names.insert(QByteArray(key.data(), static_cast<qsizetype>(key.size())), name);
  return name;
}

}  // namespace

QVariantMap recordToVariantMap(const Record& record) {
  QVariantMap map;
  if (!record.is_object()) return map;
  for (const auto& [key, value] : record.items()) {
    const QString name = fieldName(key);
    map.insert(name, recordToVariant(value));
    // A string ending in an image suffix, or any string under a key containing "image" in any
    // case, also gets a sibling key with "Url" added that holds the catalog URL. Example: {"icon":
    // "call.png"} gives icon and iconUrl.
    if (value.is_string() && namesImage(value.get<std::string>()))
      map.insert(name + "Url", ImageCatalog::url(value.get<std::string>()).toString());
    else if (value.is_string() && name.contains("image", Qt::CaseInsensitive))
      map.insert(name + "Url", ImageCatalog::url(value.get<std::string>()).toString());
  }
  return map;
}

QVariant recordToVariant(const Record& record) {
  switch (record.type()) {
    case Json::value_t::object:
      return recordToVariantMap(record);
    case Json::value_t::array: {
      QVariantList list;
      for (const auto& item : record) list << recordToVariant(item);
      return list;
    }
    case Json::value_t::string:
      return QString::fromStdString(record.get<std::string>());
    case Json::value_t::boolean:
      return record.get<bool>();
    case Json::value_t::number_integer:
      return QVariant::fromValue(record.get<qint64>());
    case Json::value_t::number_unsigned:
      return QVariant::fromValue(record.get<quint64>());
    case Json::value_t::number_float:
      return record.get<double>();
    default:
      return {};
  }
}

Record variantToRecord(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::QVariantMap: {
      Record record = Record::object();
      const QVariantMap map = value.toMap();
      for (auto it = map.begin(); it != map.end(); ++it) record[it.key().toStdString()] = variantToRecord(it.value());
      return record;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      Record list = Record::array();
      for (const QVariant& item : value.toList()) list.push_back(variantToRecord(item));
      return list;
    }
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
      return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
      // QML numbers are doubles: whole ones travel as integers (rows, sections, tags).
      const double number = value.toDouble();
      // Example: 3.0 becomes the integer 3 and 2.5 stays a double. The 9e15 bound keeps the cast
      // to long long within range.
      if (number == static_cast<double>(static_cast<long long>(number)) && std::abs(number) < 9e15)
        return static_cast<long long>(number);
      return number;
    }
    default:
      break;
  }
  // Other types become a map or list when Qt can convert them and they cannot convert to text;
  // anything else is stored as its string form.
  if (value.canConvert<QVariantMap>() && !value.canConvert<QString>()) return variantToRecord(value.toMap());
  if (value.canConvert<QVariantList>() && !value.canConvert<QString>()) return variantToRecord(value.toList());
  return value.toString().toStdString();
}

ScreenModel::ScreenModel(std::shared_ptr<UiObject> object, QObject* parent)
    : QObject(parent),
      object_(std::move(object)),
      className_(QString::fromStdString(object_->className())),
      outlets_(new QQmlPropertyMap(this)),
      tables_(new QQmlPropertyMap(this)),
      pickers_(new QQmlPropertyMap(this)) {
  QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
  liveModels().insert(this);
  // The first refresh fills every map before the change observer is added; the destructor removes
  // that observer by its id.
  refresh();
  observer_ = object_->observeChanges([this] { refresh(); });
}

ScreenModel::~ScreenModel() {
  liveModels().erase(this);
  object_->removeChangeObserver(observer_);
}

// Null when no outlet has that name.
QObject* ScreenModel::outlet(const QString& name) const { return outlets_->value(name).value<QObject*>(); }

TableModel* ScreenModel::tableModel(const QString& name) const {
  return qobject_cast<TableModel*>(tables_->value(name).value<QObject*>());
}

bool ScreenModel::hasAction(const QString& action) const { return object_->hasAction(action.toStdString()); }

bool ScreenModel::invoke(const QString& action, int tag, const QVariant& argument) {
  QVariant plain = argument;
  // Values from JavaScript arrive wrapped as QJSValue; unwrapping them lets variantToRecord see
  // plain maps, lists and numbers.
  if (plain.metaType() == QMetaType::fromType<QJSValue>()) plain = plain.value<QJSValue>().toVariant();
  return object_->invoke(action.toStdString(), tag, variantToRecord(plain));
}

bool ScreenModel::setOn(const QString& name, bool on) { return object_->setOn(name.toStdString(), on); }

bool ScreenModel::setText(const QString& field, const QString& text) {
  // The field shows what was typed: hold that as the outlet's text, so that a controller
  // that changes it back to the text before the keystroke (a refused character taken away)
  // is seen as a change by the next refresh.
  if (auto* map = qobject_cast<QQmlPropertyMap*>(outlets_->value(field).value<QObject*>());
      map != nullptr && map->contains(QStringLiteral("text")))
    map->insert(QStringLiteral("text"), text);
  return object_->setText(field.toStdString(), text.toStdString());
}

bool ScreenModel::beginEditing(const QString& field) { return object_->beginEditing(field.toStdString()); }

void ScreenModel::endEditing() { object_->endEditing(); }

bool ScreenModel::pickerSelectRow(const QString& picker, int row, int component) {
  return object_->pickerSelectRow(picker.toStdString(), row, component);
}

void ScreenModel::refresh() {
  if (refreshing_) return;  // a table's data source may report a change while it is read
  refreshing_ = true;

  // Only view controllers have a title; for other objects it keeps its last value.
  if (auto* controller = dynamic_cast<ViewController*>(object_.get())) {
    const QString title = QString::fromStdString(controller->title());
    if (title != title_) {
      title_ = title;
      emit titleChanged();
    }
  }

  const QVariantMap properties = recordToVariantMap(object_->properties());
  if (properties != properties_) {
    properties_ = properties;
    emit propertiesChanged();
  }

  QStringList actions;
  for (const auto& name : object_->actionNames()) actions << QString::fromStdString(name);
  if (actions != actions_) {
    actions_ = actions;
    emit actionsChanged();
  }

  // New maps and new keys go in together: a property map rebuilds its type for every key
  // added alone.
  QVariantHash newOutlets;
  for (const auto& name : object_->outletNames()) {
    const QString key = QString::fromStdString(name);
    // Each outlet is a variant of pointer types; the visit turns whichever one it holds into a
    // Record.
    const Record record = std::visit([](auto* outlet) { return toRecord(*outlet); }, *object_->outlet(name));
    const QVariantMap values = recordToVariantMap(record);
    // An outlet seen before keeps its map and is sent only the keys whose values differ, so
    // bindings on unchanged keys stay quiet.
    if (auto* map = qobject_cast<QQmlPropertyMap*>(outlets_->value(key).value<QObject*>())) {
      for (auto it = values.begin(); it != values.end(); ++it) update(*map, it.key(), it.value());
      continue;
    }
    auto* map = new QQmlPropertyMap(this);
    QQmlEngine::setObjectOwnership(map, QQmlEngine::CppOwnership);
    map->setObjectName(key);
    insertAll(*map, values);
    newOutlets.insert(key, QVariant::fromValue<QObject*>(map));
  }
  insertAll(*outlets_, newOutlets);

  for (const auto& name : object_->tableNames()) {
    const QString key = QString::fromStdString(name);
    // Each table gets one TableModel per name, made on first sight and only refreshed after that.
    if (TableModel* existing = tableModel(key)) {
      existing->refresh();
    } else {
      auto* model = new TableModel(object_.get(), name, this);
      QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
      tables_->insert(key, QVariant::fromValue<QObject*>(model));
    }
  }

  for (const auto& name : object_->pickerNames()) {
    PickerView* picker = object_->picker(name);
    QVariantMap value;
    QVariantList columns;
    QVariantList widths;
    // A picker without a data source still gets empty columns and widths, plus its selection and
    // hidden flag.
    if (PickerDataSource* source = picker->dataSource) {
      const int components = source->numberOfComponents(*picker);
      for (int c = 0; c < components; ++c) {
        QStringList titles;
        const int rows = source->numberOfRows(*picker, c);
        for (int r = 0; r < rows; ++r) titles << QString::fromStdString(source->titleForRow(*picker, r, c));
        columns << titles;
        widths << source->widthForComponent(*picker, c);
      }
    }
    QVariantList selected;
    for (int row : picker->selectedRows) selected << row;
    value.insert("columns", columns);
    value.insert("widths", widths);
    value.insert("selectedRows", selected);
    value.insert("hidden", picker->hidden);
    // The picker's whole map is replaced when any part of it differs.
    update(*pickers_, QString::fromStdString(name), value);
  }

  refreshing_ = false;
  emit refreshed();
}

void ScreenModel::refreshAll() {
  // Copy: a refresh may run code that makes or drops models.
  const std::set<ScreenModel*> models = liveModels();
  // A model deleted by an earlier refresh in this loop is no longer in the set and is skipped.
  for (ScreenModel* model : models)
    if (liveModels().count(model)) model->refresh();
}

}  // namespace dialbridge
