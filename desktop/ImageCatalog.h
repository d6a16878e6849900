#pragma once

#include <QString>
#include <QUrl>
#include <filesystem>
#include <string>

namespace dialbridge {

// Finds the screens' images under <resources>/images. The screens name images the way the
// original artwork was named ("lockH.png"); the artwork here is drawn as SVG, so a name
// resolves to the file with the same base name and the extension .svg, else the name as
// given (.png and others), else nothing.
class ImageCatalog {
 public:
  static std::filesystem::path folder();
  // "" when the name is empty or no such image exists (logged once per name).
  static QUrl url(const std::string& name);
  static QUrl url(const QString& name) { return url(name.toStdString()); }
};

}  // namespace dialbridge
