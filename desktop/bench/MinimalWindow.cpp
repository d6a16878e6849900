// A yardstick of scripts/bench-startup, drawn the way `dialbridge --screenshot` draws
// (offscreen, software renderer): it logs the time of its first frame like the app does,
// saves the frame and exits. Built twice: the bare window (MinimalWindow.qml) and the home
// screen in plain QML with fixed data (HomeYardstick.qml), chosen by DIALBRIDGE_YARDSTICK_QML.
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

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication application(argc, argv);
  QQuickStyle::setStyle("Material");
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral(DIALBRIDGE_YARDSTICK_QML)));
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  const QString file = QString::fromLocal8Bit(argv[1]);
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
