#pragma once

#include <string>

#include "platform/Json.h"

namespace dialbridge {

// What a screen shows, held as plain data. Controllers write these fields and call
// changed(); the front end reads them and draws. Nothing here draws.

// A small key-value record the front end can show (table rows, outlet snapshots).
using Record = Json;

struct Label {
  std::string text;
  bool hidden = false;
  int tag = 0;
};

struct Button {
  std::string title;
  std::string imageName;  // normal-state image; empty for none
  std::string selectedImageName;
  bool hidden = false;
  bool enabled = true;
  bool selected = false;
  int tag = 0;
  std::string highlightedImageName;  // image while pressed
};

struct TextField {
  std::string text;
  std::string placeholder;
  bool hidden = false;
  bool enabled = true;
  bool secure = false;   // password entry
  bool focused = false;  // holds the keyboard
  bool editable = true;  // false: shown and selectable, but the user cannot change it
  int tag = 0;
  // Actions run when the user edits (each change) or starts editing the field; empty for none.
  std::string editingChangedAction;
  std::string editingDidBeginAction;
};

struct ImageView {
  std::string imageName;
  bool hidden = false;
  double rotation = 0;  // radians
  int tag = 0;
};

// Any other view a screen hides, shows or sizes (placeholders, drop-downs, overlays).
struct View {
  bool hidden = false;
  double height = -1;  // negative: the page's own layout decides
  int tag = 0;
};

// An on/off switch; the user's flip sets `on` and runs `action` with the switch's tag.
struct Switch {
  bool on = false;
  bool hidden = false;
  bool enabled = true;
  int tag = 0;
  std::string action;  // empty for none
};

// Multi-line text. Each edit by the user sets `text` and runs `editingChangedAction`.
struct TextView {
  std::string text;
  std::string placeholder;
  bool hidden = false;
  bool editable = true;
  int tag = 0;
  std::string editingChangedAction;  // empty for none
};

// Work under way: `value` of `maximum` done; a maximum of 0 means "busy, amount unknown".
struct Progress {
  double value = 0;
  double maximum = 0;
  bool hidden = false;
  int tag = 0;
};

// Snapshots of one outlet as a record ("kind" plus its fields), for the front end and tests.
Record toRecord(const Label& label);
Record toRecord(const Button& button);
Record toRecord(const TextField& field);
Record toRecord(const ImageView& image);
Record toRecord(const View& view);
Record toRecord(const Switch& sw);
Record toRecord(const TextView& text);
Record toRecord(const Progress& progress);

}  // namespace dialbridge
