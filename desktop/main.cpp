// The Dialbridge desktop program.
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "DesktopApp.h"
#include "DesktopOptions.h"
#include "platform/Log.h"

namespace {

bool haveDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dialbridge;
  std::string error;
  auto options = DesktopOptions::parse(argc, argv, error);
  if (!options) {
    std::cerr << "dialbridge: " << error << "\n\n" << DesktopOptions::usage("dialbridge");
    return 2;
  }
  if (options->help) {
    std::cout << DesktopOptions::usage("dialbridge");
    return 0;
  }
  const bool screenshot = !options->screenshot.empty();
  if (screenshot) {
    // Drawn without a display, by the software renderer.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  } else if (!haveDisplay()) {
    std::cerr << "dialbridge: there is no display to open the window on.\n"
                 "To see the first screen anyway, draw it into a picture:\n"
                 "  dialbridge --screenshot home.png\n"
                 "(dialbridge --help lists every option.)\n";
    return 1;
  }

  QGuiApplication application(argc, argv);
  QGuiApplication::setApplicationName("Dialbridge");
  QGuiApplication::setApplicationDisplayName("Dialbridge");
  QGuiApplication::setApplicationVersion(DIALBRIDGE_VERSION);
  QGuiApplication::setDesktopFileName("dialbridge");

  DesktopApp app(*options);
  if (!app.start()) {
    std::cerr << "dialbridge: " << app.error() << "\n";
    return 1;
  }

  QQuickWindow* window = app.window();
  // The first frame (scripts/bench-startup reads this line).
  QObject::connect(
      window, &QQuickWindow::frameSwapped, &app,
      [] { Log::debug("first frame at " + std::to_string(QDateTime::currentMSecsSinceEpoch()) + " ms"); },
      Qt::SingleShotConnection);

  if (screenshot) {
    const QString file = QString::fromStdString(options->screenshot);
    // Give the first screen a moment to settle (images, the first layout pass), then save it.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [window, file] {
          QTimer::singleShot(400, window, [window, file] {
            const QImage image = window->grabWindow();
            if (image.isNull() || !image.save(file)) {
              std::cerr << "dialbridge: could not save " << file.toStdString() << "\n";
              QCoreApplication::exit(1);
              return;
            }
            QCoreApplication::exit(0);
          });
        },
        Qt::SingleShotConnection);
  }
  return QGuiApplication::exec();
}
