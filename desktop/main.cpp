// The Dialbridge desktop program.
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "DesktopApp.h"
#include "DesktopOptions.h"
#include "SingleInstance.h"
#include "WindowGeometry.h"
#include "conference/DialLinkHandler.h"
#include "platform/Log.h"
#include "platform/Paths.h"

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
  Log::setVerbose(options->verbose);
  const bool screenshot = !options->screenshot.empty();
  // A picture of the first screen must not touch the user's data (nor mark the introduction
  // as seen): without --home it is drawn from a home made for it and removed afterwards.
  std::optional<QTemporaryDir> scratchHome;
  if (screenshot && options->home.empty()) {
    scratchHome.emplace(QDir::tempPath() + "/dialbridge-screenshot-XXXXXX");
    if (!scratchHome->isValid()) {
      std::cerr << "dialbridge: cannot make a home for the screenshot in " << QDir::tempPath().toStdString() << "\n";
      return 1;
    }
    options->home = scratchHome->path().toStdString();
  }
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
  QGuiApplication::setDesktopFileName("org.dialbridge.Dialbridge");

  // The window starts compiling first: it is the longest part of the start.
  DesktopApp app(*options);
  app.prepareWindow();

  // One copy per home: two would each rewrite the settings and stores the other just wrote.
  const QString home = QString::fromStdString(options->home.empty() ? Paths::home().string() : options->home);
  SingleInstance instance(home);
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  const SingleInstance::Claim claim = screenshot ? instance.lockOnly() : instance.claim(arguments);
  if (claim == SingleInstance::Claim::HandedOver) {
    std::cerr << "dialbridge: already running on " << home.toStdString() << "; brought it to the front\n";
    return 0;
  }
  if (claim == SingleInstance::Claim::Failed) {
    std::cerr << "dialbridge: " << instance.error().toStdString() << "\n";
    return 1;
  }

  if (!app.start()) {
    std::cerr << "dialbridge: " << app.error() << "\n";
    return 1;
  }

  QQuickWindow* window = app.window();
  // The window opens where the user left it in this home; a screenshot keeps the fixed size.
  if (!screenshot) (new WindowGeometry(window, Paths::home() / "window.json"))->restore();
  // A tel: link on the command line, or handed over by a later start, asks what to do.
  DialLinkHandler links(app.navigation());
  if (!options->link.empty() && !screenshot)
    QTimer::singleShot(0, window, [&links, link = options->link] { links.open(link); });
  QObject::connect(&instance, &SingleInstance::handedOver, window, [window, &links](const QStringList& arguments) {
    window->show();
    window->raise();
    window->requestActivate();
    std::vector<std::string> args;
    for (const QString& argument : arguments) args.push_back(argument.toStdString());
    std::string error;
    if (auto handed = DesktopOptions::parse(args, error); handed && !handed->link.empty()) links.open(handed->link);
  });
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
