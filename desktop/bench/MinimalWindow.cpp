// A yardstick of scripts/bench-startup, drawn the way `dialbridge --screenshot` draws
// (offscreen, software renderer): it logs the time of its first frame like the app does,
// saves the frame and exits. With --on-display it draws on the display instead (still with the
// software renderer), as the app does under QT_QUICK_BACKEND=software. Built twice: the bare window (MinimalWindow.qml)
// and the home screen in plain QML with fixed data (HomeYardstick.qml), chosen by DIALBRIDGE_YARDSTICK_QML.
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const bool onDisplay = argc == 3 && std::strcmp(argv[1], "--on-display") == 0;
  if (argc != 2 && !onDisplay) {
    std::fprintf(stderr, "usage: %s [--on-display] FILE.png\n", argv[0]);
    return 2;
  }
  if (!onDisplay) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication application(argc, argv);
  QQuickStyle::setStyle("Material");
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral(DIALBRIDGE_YARDSTICK_QML)));
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  const QString file = QString::fromLocal8Bit(argv[argc - 1]);
  QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [window, file] {
        std::fprintf(stderr, "first frame at %lld ms\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        QTimer::singleShot(400, window,
                           [window, file] { QCoreApplication::exit(window->grabWindow().save(file) ? 0 : 1); });
      },
      Qt::SingleShotConnection);
  return QGuiApplication::exec();
}
