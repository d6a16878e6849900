#pragma once

#include <QQuickImageProvider>

namespace dialbridge {

// Draws one of the screens' icons in a single colour, for QML as
// "image://tinted/RRGGBB/name.svg" (or AARRGGBB; the name may also be a percent-encoded
// file URL): the image's shape, filled with the colour.
// Registered on the app's engine as "tinted".
class TintedIconProvider : public QQuickImageProvider {
 public:
  TintedIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace dialbridge
