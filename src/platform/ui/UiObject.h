#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Outlets.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

namespace dialbridge {

using ChangeObserverId = std::uint64_t;

// A pointer to one published outlet.
using Outlet = std::variant<Label*, Button*, TextField*, ImageView*, View*, Switch*, TextView*, Progress*>;

// Something the front end shows: screens (ViewController) and overlays (Overlay).
// It publishes its outlets, actions, tables and pickers by name, the way Interface Builder
// connects them ("lbTitle" -> a label, "createMeeting:" -> an action), so one generic
// bridge can show any of them and send the user's input back:
//   enumerate  outletNames() / outlet(), actionNames(), tableNames() / table(), pickerNames()
//   input      invoke(action, tag, argument), setText(field or text view, text), setOn(switch, on),
//              beginEditing(field), endEditing(), tableSelectRow / tableDeleteRow (by key when
//              the table's rows have keys) / tableScroll / tableEndDragging, pickerSelectRow
//   changes    observeChanges(callback): "something shown changed, read it again"
// Every input call runs as one user event (UiEvent) and reports a change afterwards.
// Main thread only.
class UiObject : public std::enable_shared_from_this<UiObject> {
 public:
  // An action receives the sender's tag (0 when the sender has none) and an argument record
  // naming what it acts on ({"userId": ...}, {"section": s, "row": r}); an empty record when
  // there is none (or the sender passed something that is not a record).
  using Action = std::function<void(int tag, const Record& argument)>;

  UiObject() = default;
  UiObject(const UiObject&) = delete;
  UiObject& operator=(const UiObject&) = delete;
  virtual ~UiObject() = default;

  // The class name the front end picks its page by (e.g. "HomeController").
  virtual std::string className() const = 0;

  // --- enumeration -------------------------------------------------------------------
  const std::vector<std::string>& outletNames() const { return outletOrder_; }
  std::optional<Outlet> outlet(const std::string& name) const;
  Label* label(const std::string& name) const;
  Button* button(const std::string& name) const;
  TextField* textField(const std::string& name) const;
  ImageView* imageView(const std::string& name) const;
  View* view(const std::string& name) const;
  Switch* switchControl(const std::string& name) const;
  TextView* textView(const std::string& name) const;
  Progress* progress(const std::string& name) const;

  const std::vector<std::string>& actionNames() const { return actionOrder_; }
  bool hasAction(const std::string& name) const { return actions_.count(name) != 0; }

  const std::vector<std::string>& tableNames() const { return tableOrder_; }
  TableView* table(const std::string& name) const;

  const std::vector<std::string>& pickerNames() const { return pickerOrder_; }
  PickerView* picker(const std::string& name) const;

  // Every outlet as {"name": {"kind": "Label", "text": ...}, ...} in publishing order.
  Record snapshot() const;
  // State the page shows beyond its outlets (a title, a mode, layout numbers), as a record.
  virtual Record properties() const { return Record::object(); }

  // --- the user's input ----------------------------------------------------------------
  // Presses an action; false when no action has that name.
  bool invoke(const std::string& action, int tag = 0, const Record& argument = {});
  // The user edited a text field or text view: sets its text and runs its editingChangedAction.
  // False (and nothing changes) when there is no such outlet or the text field is not editable.
  bool setText(const std::string& field, const std::string& text);
  // The user flipped a switch: sets it and runs its action.
  bool setOn(const std::string& name, bool on);
  // The user put the cursor into a field: it gets the focus, its editingDidBeginAction runs.
  bool beginEditing(const std::string& field);
  // Every field gives up the focus (the keyboard goes).
  void endEditing();

  // A tap on a row. With a key, the row is found by its key (section and row are only where
  // the front end last saw it); nothing happens when no row has the key any more.
  bool tableSelectRow(const std::string& table, int section, int row, const std::string& key = {});
  // Deletes only a row the data source allows to delete (found by key as above).
  bool tableDeleteRow(const std::string& table, int section, int row, const std::string& key = {});
  bool tableScroll(const std::string& table, double offsetY);
  bool tableEndDragging(const std::string& table, double offsetY);
  bool pickerSelectRow(const std::string& picker, int row, int component);

  // --- changes -------------------------------------------------------------------------
  ChangeObserverId observeChanges(std::function<void()> callback);
  void removeChangeObserver(ChangeObserverId id);
  // Tells the observers that something shown changed.
  void changed();

 protected:
  // Publishing; the objects must live as long as this one (usually members).
  void publish(const std::string& name, Label& label);
  void publish(const std::string& name, Button& button);
  void publish(const std::string& name, TextField& field);
  void publish(const std::string& name, ImageView& image);
  void publish(const std::string& name, View& view);
  void publish(const std::string& name, Switch& sw);
  void publish(const std::string& name, TextView& text);
  void publish(const std::string& name, Progress& progress);
  void publishAction(const std::string& name, Action action);
  void publishAction(const std::string& name, std::function<void(int tag)> action);
  void publishAction(const std::string& name, std::function<void()> action);
  void publishTable(const std::string& name, TableView& table, TableDataSource* dataSource);
  void publishPicker(const std::string& name, PickerView& picker, PickerDataSource* dataSource);

  // fn made to run only while this object exists: for answers of alerts and sheets,
  // notifications and posted work that may come after the screen went. Needs the object
  // owned by a shared_ptr.
  template <class Fn>
  auto whileAlive(Fn fn) {
    return [weak = weak_from_this(), fn = std::move(fn)](auto&&... args) {
      if (auto self = weak.lock()) fn(std::forward<decltype(args)>(args)...);
    };
  }

  // Runs fn as one user event, keeping this object alive meanwhile when it is owned by a
  // shared_ptr, then reports a change.
  void dispatch(const std::function<void()>& fn);

 private:
  void publishOutlet(const std::string& name, Outlet outlet);
  // The row a table input names, resolved by key when one is given.
  std::optional<RowPlace> resolveRow(const TableView& table, int section, int row, const std::string& key) const;

  std::map<std::string, Outlet> outlets_;
  std::vector<std::string> outletOrder_;
  std::map<std::string, Action> actions_;
  std::vector<std::string> actionOrder_;
  std::map<std::string, TableView*> tables_;
  std::vector<std::string> tableOrder_;
  std::map<std::string, PickerView*> pickers_;
  std::vector<std::string> pickerOrder_;
  std::map<ChangeObserverId, std::function<void()>> changeObservers_;
  ChangeObserverId nextObserverId_ = 1;
  int dispatchDepth_ = 0;
};

}  // namespace dialbridge
