#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <filesystem>

class QWindow;

namespace dialbridge {

// Remembers where the window was between runs of one home: its size and position while not
// maximised, and whether it was maximised, in a small JSON file in the app home. restore()
// puts the window back where it can be seen now; from then on every move or resize is
// written shortly after it ends, and at the latest when the application quits.
class WindowGeometry : public QObject {
 public:
  // Follows the window (and goes with it).
  WindowGeometry(QWindow* window, std::filesystem::path file);
  ~WindowGeometry() override;

  // False when nothing usable was saved: the window keeps its own size.
  bool restore();
  // Writes the window's place now.
  void save();

  // The saved place fitted to the screens' available areas (the first is the primary): on
  // the screen it overlaps most, else on the primary one; no larger than that screen and no
  // smaller than the minimum.
  static QRect fitted(const QRect& saved, const QList<QRect>& screens, const QSize& minimum);

 private:
  // Notes the window's place and state unless it is hidden, minimised or full screen.
  bool capture();
  void track();
  // Writes the place last noted.
  void write();

  QWindow* window_;
  std::filesystem::path file_;
  QRect normal_;  // the place while neither maximised nor minimised
  bool maximized_ = false;
  QTimer pending_;
};

}  // namespace dialbridge
