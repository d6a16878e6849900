/*
 * Resolves image names to local file URLs under the resources folder.
 */
#include "ImageCatalog.h"

#include <mutex>
#include <set>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace dialbridge {

std::filesystem::path ImageCatalog::folder() { return Paths::resources() / "images"; }

QUrl ImageCatalog::url(const std::string& name) {
  if (name.empty()) return {};
  const std::filesystem::path dir = folder();
  std::filesystem::path given(name);
  // Absolute names and any name containing ".." are refused, so a name cannot reach outside the
  // images folder.
  if (given.is_absolute() || name.find("..") != std::string::npos) return {};
  std::error_code ec;
  std::filesystem::path svg = dir / given;
  // The SVG is tried first: "lockH.png" looks for "lockH.svg", then for "lockH.png".
  svg.replace_extension(".svg");
  if (std::filesystem::is_regular_file(svg, ec)) return QUrl::fromLocalFile(QString::fromStdString(svg.string()));
  std::filesystem::path asIs = dir / given;
  if (std::filesystem::is_regular_file(asIs, ec)) return QUrl::fromLocalFile(QString::fromStdString(asIs.string()));

  // The mutex guards the set of names already logged, so each missing name is logged once per run.
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard lock(mutex);
  if (reported.insert(name).second) Log::debug("no image " + name + " in " + dir.string());
  return {};
}

}  // namespace dialbridge
