/*
 * Turns each plain-data outlet into a Record (a Json value) for the front end and tests. Each
 * function writes a "kind" entry naming the outlet type, then the fields under keys spelled like
 * the struct members, so a reader can check "kind" before reading the rest.
 */
#include "platform/ui/Outlets.h"

namespace dialbridge {

Record toRecord(const Label& label) {
  return Record{{"kind", "Label"}, {"text", label.text}, {"hidden", label.hidden}, {"tag", label.tag}};
}

Record toRecord(const Button& button) {
  return Record{{"kind", "Button"},
                {"title", button.title},
                {"imageName", button.imageName},
                {"selectedImageName", button.selectedImageName},
                {"hidden", button.hidden},
                {"enabled", button.enabled},
                {"selected", button.selected},
                {"tag", button.tag},
                {"highlightedImageName", button.highlightedImageName}};
}

Record toRecord(const TextField& field) {
  return Record{{"kind", "TextField"},      {"text", field.text},         {"placeholder", field.placeholder},
                {"hidden", field.hidden},   {"enabled", field.enabled},   {"secure", field.secure},
                {"focused", field.focused}, {"editable", field.editable}, {"tag", field.tag}};
}

Record toRecord(const ImageView& image) {
  return Record{{"kind", "ImageView"},
                {"imageName", image.imageName},
                {"hidden", image.hidden},
                {"rotation", image.rotation},
                {"tag", image.tag}};
}

// Height goes out as stored, so the negative default reaches the reader unchanged and still means
// the page's own layout decides.
Record toRecord(const View& view) {
  return Record{{"kind", "View"}, {"hidden", view.hidden}, {"height", view.height}, {"tag", view.tag}};
}

// Besides its state, a switch's record names the action its flip runs (empty for none).
Record toRecord(const Switch& sw) {
  return Record{{"kind", "Switch"},      {"on", sw.on},   {"hidden", sw.hidden},
                {"enabled", sw.enabled}, {"tag", sw.tag}, {"action", sw.action}};
}

Record toRecord(const TextView& text) {
  return Record{{"kind", "TextView"},
                {"text", text.text},
                {"placeholder", text.placeholder},
                {"hidden", text.hidden},
                {"editable", text.editable},
                {"tag", text.tag},
                {"editingChangedAction", text.editingChangedAction}};
}

// Value and maximum are copied as they are, so a maximum of 0 still reads as busy with an unknown
// amount.
Record toRecord(const Progress& progress) {
  return Record{{"kind", "Progress"},
                {"value", progress.value},
                {"maximum", progress.maximum},
                {"hidden", progress.hidden},
                {"tag", progress.tag}};
}

}  // namespace dialbridge
