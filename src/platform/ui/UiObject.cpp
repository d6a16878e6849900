/*
 * Keeps name-keyed registries of a screen's outlets, actions, tables and pickers, each paired with
 * a vector that records the order of first publication, and turns front-end input into calls on
 * them. Most input methods look up their target by name, check it, then change the widget and run
 * its published action inside dispatch. dispatch opens a UiEvent, holds a strong reference while
 * the object is owned by a shared_ptr, and calls changed() only when the outermost dispatch ends.
 * Observers registered with observeChanges are told through changed() to read the state again.
 */
#include "platform/ui/UiObject.h"

#include "platform/Log.h"
#include "platform/ui/UiEvent.h"

namespace dialbridge {

namespace {
// Null both when the name is unknown and when the outlet under that name is of a different kind,
// so label("btnNext") on a button gives null.
template <class T>
T* outletOf(const std::map<std::string, Outlet>& outlets, const std::string& name) {
  auto it = outlets.find(name);
  if (it == outlets.end()) return nullptr;
  auto* held = std::get_if<T*>(&it->second);
  return held ? *held : nullptr;
}

// Built once and shared, so invoke can bind a const reference to it without making a temporary for
// each call.
const Record& emptyRecord() {
  static const Record empty = Record::object();
  return empty;
}

// Shared by table() and picker(): their maps hold raw pointers, so a missing name yields a null
// pointer of that map's type.
template <class Map>
auto* findIn(const Map& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}
}  // namespace

std::optional<Outlet> UiObject::outlet(const std::string& name) const {
  auto it = outlets_.find(name);
  if (it == outlets_.end()) return std::nullopt;
  return it->second;
}

Label* UiObject::label(const std::string& name) const { return outletOf<Label>(outlets_, name); }
Button* UiObject::button(const std::string& name) const { return outletOf<Button>(outlets_, name); }
TextField* UiObject::textField(const std::string& name) const { return outletOf<TextField>(outlets_, name); }
ImageView* UiObject::imageView(const std::string& name) const { return outletOf<ImageView>(outlets_, name); }
View* UiObject::view(const std::string& name) const { return outletOf<View>(outlets_, name); }
Switch* UiObject::switchControl(const std::string& name) const { return outletOf<Switch>(outlets_, name); }
TextView* UiObject::textView(const std::string& name) const { return outletOf<TextView>(outlets_, name); }
Progress* UiObject::progress(const std::string& name) const { return outletOf<Progress>(outlets_, name); }
TableView* UiObject::table(const std::string& name) const { return findIn(tables_, name); }
PickerView* UiObject::picker(const std::string& name) const { return findIn(pickers_, name); }

// Keys come from outletOrder_, so each outlet appears once even when it was published again under
// the same name.
Record UiObject::snapshot() const {
  Record all = Record::object();
  for (const auto& name : outletOrder_) {
    // toRecord is resolved for the concrete widget type that the variant holds.
    all[name] = std::visit([](auto* outlet) { return toRecord(*outlet); }, outlets_.at(name));
  }
  return all;
}

bool UiObject::invoke(const std::string& action, int tag, const Record& argument) {
  auto it = actions_.find(action);
  if (it == actions_.end()) {
    Log::debug("no action " + action + " on " + className());
    return false;
  }
  Action fn = it->second;  // the action may republish
  // Actions read their argument as a record: anything else arrives as an empty one.
  const Record& record = argument.is_object() ? argument : emptyRecord();
  // Capturing by reference works because dispatch runs fn before it returns.
  dispatch([&] { fn(tag, record); });
  return true;
}

bool UiObject::setText(const std::string& name, const std::string& text) {
  // A text view is tried first and takes no editable check; only a text field has to be editable.
  if (TextView* view = textView(name)) {
    dispatch([&] {
      view->text = text;
      if (!view->editingChangedAction.empty()) invoke(view->editingChangedAction, view->tag);
    });
    return true;
  }
  TextField* field = textField(name);
  if (field == nullptr || !field->editable) return false;
  dispatch([&] {
    field->text = text;
    if (!field->editingChangedAction.empty()) invoke(field->editingChangedAction, field->tag);
  });
  return true;
}

bool UiObject::setOn(const std::string& name, bool on) {
  Switch* sw = switchControl(name);
  if (sw == nullptr || !sw->enabled) return false;
  dispatch([&] {
    sw->on = on;
    if (!sw->action.empty()) invoke(sw->action, sw->tag);
  });
  return true;
}

bool UiObject::beginEditing(const std::string& name) {
  TextField* field = textField(name);
  if (field == nullptr) return false;
  dispatch([&] {
    // Every text field loses focus first, so at most one field is focused after this call.
    for (auto& [other, outlet] : outlets_) {
      if (auto* f = std::get_if<TextField*>(&outlet)) (*f)->focused = false;
    }
    field->focused = true;
    if (!field->editingDidBeginAction.empty()) invoke(field->editingDidBeginAction, field->tag);
  });
  return true;
}

// Runs outside dispatch, so no UiEvent is opened and no action runs. A change is reported only
// when some field actually lost focus.
void UiObject::endEditing() {
  bool any = false;
  for (auto& [name, outlet] : outlets_) {
    if (auto* f = std::get_if<TextField*>(&outlet)) {
      any = any || (*f)->focused;
      (*f)->focused = false;
    }
  }
  if (any) changed();
}

std::optional<RowPlace> UiObject::resolveRow(const TableView& t, int section, int row, const std::string& key) const {
  if (t.dataSource == nullptr) return std::nullopt;
  // With a key, section and row are only passed on as the place the front end last saw the row,
  // and the bounds checks below are skipped.
  if (!key.empty()) return findRowByKey(t, key, RowPlace{section, row});
  // Rejects coordinates outside the data source: with 2 sections, section 2 or -1 gives nullopt
  // and the input is dropped.
  if (section < 0 || section >= t.dataSource->numberOfSections(t)) return std::nullopt;
  if (row < 0 || row >= t.dataSource->numberOfRows(t, section)) return std::nullopt;
  return RowPlace{section, row};
}

bool UiObject::tableSelectRow(const std::string& name, int section, int row, const std::string& key) {
  TableView* t = table(name);
  if (t == nullptr) return false;
  auto place = resolveRow(*t, section, row, key);
  if (!place) return false;
  dispatch([&] { t->dataSource->didSelectRow(*t, place->section, place->row); });
  return true;
}

bool UiObject::tableDeleteRow(const std::string& name, int section, int row, const std::string& key) {
  TableView* t = table(name);
  if (t == nullptr) return false;
  auto place = resolveRow(*t, section, row, key);
  // The data source is asked before the delete is dispatched, so a refused row causes no change
  // report.
  if (!place || !t->dataSource->canDeleteRow(*t, place->section, place->row)) return false;
  dispatch([&] { t->dataSource->deleteRow(*t, place->section, place->row); });
  return true;
}

bool UiObject::tableScroll(const std::string& name, double offsetY) {
  TableView* t = table(name);
  if (t == nullptr || t->dataSource == nullptr) return false;
  dispatch([&] {
    t->contentOffsetY = offsetY;
    t->dataSource->didScroll(*t, offsetY);
  });
  return true;
}

bool UiObject::tableEndDragging(const std::string& name, double offsetY) {
  TableView* t = table(name);
  if (t == nullptr || t->dataSource == nullptr) return false;
  dispatch([&] { t->dataSource->didEndDragging(*t, offsetY); });
  return true;
}

bool UiObject::pickerSelectRow(const std::string& name, int row, int component) {
  PickerView* p = picker(name);
  if (p == nullptr || p->dataSource == nullptr) return false;
  if (component < 0 || component >= p->dataSource->numberOfComponents(*p)) return false;
  if (row < 0 || row >= p->dataSource->numberOfRows(*p, component)) return false;
  dispatch([&] {
    // Grows selectedRows with zeros up to the component: a size of 1 with component 2 becomes a
    // size of 3, {x, 0, row}.
    if (static_cast<int>(p->selectedRows.size()) <= component) p->selectedRows.resize(component + 1, 0);
    p->selectedRows[component] = row;
    p->dataSource->didSelectRow(*p, row, component);
  });
  return true;
}

ChangeObserverId UiObject::observeChanges(std::function<void()> callback) {
  // Ids start at 1 and only increase, so a removed id is never handed out again.
  ChangeObserverId id = nextObserverId_++;
  changeObservers_[id] = std::move(callback);
  return id;
}

void UiObject::removeChangeObserver(ChangeObserverId id) { changeObservers_.erase(id); }

void UiObject::changed() {
  // Copy: an observer may remove itself.
  auto observers = changeObservers_;
  for (auto& [id, callback] : observers) {
    // Observers removed by an earlier callback in this round are skipped. Observers added during
    // the round are not called until the next one.
    if (changeObservers_.count(id)) callback();
  }
}

void UiObject::publishOutlet(const std::string& name, Outlet outlet) {
  // Publishing a name again replaces the pointer but keeps the name's first position in the order.
  if (!outlets_.count(name)) outletOrder_.push_back(name);
  outlets_[name] = outlet;
}

void UiObject::publish(const std::string& name, Label& label) { publishOutlet(name, &label); }
void UiObject::publish(const std::string& name, Button& button) { publishOutlet(name, &button); }
void UiObject::publish(const std::string& name, TextField& field) { publishOutlet(name, &field); }
void UiObject::publish(const std::string& name, ImageView& image) { publishOutlet(name, &image); }
void UiObject::publish(const std::string& name, View& view) { publishOutlet(name, &view); }
void UiObject::publish(const std::string& name, Switch& sw) { publishOutlet(name, &sw); }
void UiObject::publish(const std::string& name, TextView& text) { publishOutlet(name, &text); }
void UiObject::publish(const std::string& name, Progress& progress) { publishOutlet(name, &progress); }

void UiObject::publishAction(const std::string& name, Action action) {
  if (!actions_.count(name)) actionOrder_.push_back(name);
  actions_[name] = std::move(action);
}

void UiObject::publishAction(const std::string& name, std::function<void(int tag)> action) {
  publishAction(name, Action([action = std::move(action)](int tag, const Record&) { action(tag); }));
}

void UiObject::publishAction(const std::string& name, std::function<void()> action) {
  publishAction(name, Action([action = std::move(action)](int, const Record&) { action(); }));
}

void UiObject::publishTable(const std::string& name, TableView& table, TableDataSource* dataSource) {
  if (!tables_.count(name)) tableOrder_.push_back(name);
  // The table is given its registry name and data source, so data-source callbacks that receive
  // the table can tell which one it is.
  table.name = name;
  table.dataSource = dataSource;
  tables_[name] = &table;
}

void UiObject::publishPicker(const std::string& name, PickerView& picker, PickerDataSource* dataSource) {
  if (!pickers_.count(name)) pickerOrder_.push_back(name);
  picker.name = name;
  picker.dataSource = dataSource;
  pickers_[name] = &picker;
}

void UiObject::dispatch(const std::function<void()>& fn) {
  // When the object is not owned by a shared_ptr, the lock yields null and nothing keeps it alive.
  // Otherwise self prevents destruction while fn runs, for example when an action pops its own
  // screen.
  std::shared_ptr<UiObject> self = weak_from_this().lock();
  // Opened before fn, so releaseLater calls made inside fn wait until the outermost event ends.
  UiEvent event;
  ++dispatchDepth_;
  fn();
  // One change report per outermost event.
  if (--dispatchDepth_ == 0) changed();
}

}  // namespace dialbridge
