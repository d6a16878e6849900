/*
 * Returns a single-colour icon. The id's first segment is the colour and the rest names a catalog
 * image or file URL. The image is read, scaled at read time when a size is asked for, then filled
 * with the colour.
 */
#include "TintedIconProvider.h"

#include <QColor>
#include <QImageReader>
#include <QPainter>

#include "ImageCatalog.h"

namespace dialbridge {

QImage TintedIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  const qsizetype slash = id.indexOf('/');
  if (slash <= 0) return {};
  const QColor color(QStringLiteral("#") + id.left(slash));
  // The rest names an image of the catalog, or is a percent-encoded file URL.
  const QString rest = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8());
  const QUrl file = rest.startsWith(QStringLiteral("file:")) ? QUrl(rest) : ImageCatalog::url(rest);
  if (!color.isValid() || !file.isLocalFile()) return {};

  QImageReader reader(file.toLocalFile());
  if (requestedSize.isValid() && !requestedSize.isEmpty()) reader.setScaledSize(requestedSize);
  QImage image = reader.read();
  if (image.isNull()) return {};
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  // SourceIn paints the colour only where the image has alpha, so transparent parts stay
  // transparent and edge coverage is kept.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), color);
  painter.end();
  if (size != nullptr) *size = image.size();
  return image;
}

}  // namespace dialbridge
