// Live control left open in a real window: how many frames it draws, how many of them while
// nothing changed (targets: none between polls), its average CPU (under 3 % of a core), its
// memory growth from minute 1 to the end (under 2 MiB), and the slowest frame while the
// roster scrolls (at most 33 ms). Run it through bench/live-soak, which starts Xvfb and a
// gateway with a large conference; on its own:
//   DISPLAY=:N build/bench/desktop/live_soak --gateway URL --code CODE [--seconds 300] [--scroll 0]
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DesktopApp.h"
#include "conference/MeetingController.h"
#include "platform/ui/NavigationController.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Resident memory in KiB.
long rssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

QQuickItem* findItem(QQuickItem* root, const QString& name) {
  if (root == nullptr) return nullptr;
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() == name && child->isVisible()) return child;
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  std::string gateway, code = "90001";
  double seconds = 300;
  int width = 1280, height = 900;
  bool scroll = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--gateway") gateway = value;
    if (flag == "--code") code = value;
    if (flag == "--seconds") seconds = std::stod(value);
    if (flag == "--width") width = std::stoi(value);
    if (flag == "--height") height = std::stoi(value);
    if (flag == "--scroll") scroll = value != "0";
  }
  const auto home = std::filesystem::temp_directory_path() / ("live-soak-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);

  dialbridge::DesktopOptions options;
  options.gateway = gateway;
  options.home = home.string();
  dialbridge::DesktopApp app(options);
  if (!app.start()) {
    std::fprintf(stderr, "live_soak: %s\n", app.error().c_str());
    return 1;
  }
  QQuickWindow* window = app.window();
  window->resize(width, height);
  window->show();

  auto control = std::make_shared<dialbridge::MeetingController>();
  control->strCode = code;
  app.navigation().push(control);

  // A frame counts as idle when the screen reported no change for a second before it and no
  // request is out.
  QElapsedTimer clock;
  clock.start();
  qint64 lastChange = 0;
  long frames = 0, idleFrames = 0, changes = 0;
  double cpuAtMinute = 0;
  long rssAtMinute = 0;
  qint64 minuteAt = 0;
  control->observeChanges([&] {
    lastChange = clock.elapsed();
    ++changes;
  });
  std::vector<qint64> idleAt;  // when the first idle frames came, to look into them
  QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
    ++frames;
    const qint64 now = clock.elapsed();
    // The spinner turns while a request is out (a slow reply): those frames are not idle.
    if (minuteAt > 0 && now - lastChange > 1000 && !control->isSendingCommand()) {
      ++idleFrames;
      if (idleAt.size() < 12) idleAt.push_back(now);
    }
  });

  QTimer::singleShot(std::min(60.0, seconds / 5) * 1000, [&] {
    cpuAtMinute = cpuSeconds();
    rssAtMinute = rssKiB();
    minuteAt = clock.elapsed();
  });

  // At the end: scroll the in-call roster from top to bottom and time the frames.
  qint64 slowestFrame = 0, lastFrame = -1, scrollStart = 0;
  qint64 slowestWithPoll = 0, slowestWithout = 0;  // a poll taken in between the two frames, or none
  double cpuAtScroll = 0;
  std::vector<qint64> scrollGaps;
  QMetaObject::Connection scrollFrames;
  QTimer scroller;
  QTimer::singleShot(seconds * 1000, [&] {
    const double cpu = cpuSeconds() - cpuAtMinute;
    const double span = (clock.elapsed() - minuteAt) / 1000.0;
    const long rss = rssKiB();
    std::printf("members in call   %zu (left %zu)\n", control->realTimeModel().rpOnlineUsers.size(),
                control->realTimeModel().rpOfflineUsers.size());
    std::printf(
        "frames drawn      %ld in %.0f s (%ld while nothing changed for a second, after minute 1; %ld "
        "screen changes)\n",
        frames, clock.elapsed() / 1000.0, idleFrames, changes);
    if (!idleAt.empty()) {
      std::printf("idle frames at    ");
      for (qint64 at : idleAt) std::printf("%.1f ", at / 1000.0);
      std::printf("s (last change before them: %.1f s)\n", lastChange / 1000.0);
    }
    std::printf("average CPU       %.2f %% of a core (from minute 1)\n", 100.0 * cpu / std::max(span, 1.0));
    std::printf("RSS               %ld KiB at minute 1, %ld KiB at the end (growth %+ld KiB)\n", rssAtMinute, rss,
                rss - rssAtMinute);
    QQuickItem* list = findItem(window->contentItem(), "wideOnlineList");
    if (!scroll) {
      application.quit();
      return;
    }
    if (list == nullptr) {
      std::printf("scrolling         the wide roster is not shown\n");
      application.quit();
      return;
    }
    scrollFrames = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
      const qint64 now = clock.elapsed();
      if (lastFrame >= 0) {
        slowestFrame = std::max(slowestFrame, now - lastFrame);
        scrollGaps.push_back(now - lastFrame);
        qint64& slowest = lastChange > lastFrame ? slowestWithPoll : slowestWithout;
        slowest = std::max(slowest, now - lastFrame);
      }
      lastFrame = now;
    });
    QObject::connect(&scroller, &QTimer::timeout, [&, list] {
      const double end = list->property("contentHeight").toDouble() - list->height();
      const double y = list->property("contentY").toDouble() + 120;
      list->setProperty("contentY", std::min(y, end));
      if (y >= end) {
        scroller.stop();
        QObject::disconnect(scrollFrames);
        std::sort(scrollGaps.begin(), scrollGaps.end());
        const auto at = [&](double share) {
          return scrollGaps.empty()
                     ? 0LL
                     : static_cast<long long>(scrollGaps[static_cast<size_t>(share * (scrollGaps.size() - 1))]);
        };
        std::printf(
            "scrolling         slowest frame %lld ms over %.0f px (%zu frames in %.1f s; median %lld ms, 99th "
            "percentile %lld ms)\n",
            static_cast<long long>(slowestFrame), end, scrollGaps.size() + 1, (clock.elapsed() - scrollStart) / 1000.0,
            at(0.5), at(0.99));
        std::printf(
            "                  slowest with a poll taken in %lld ms, without %lld ms; CPU %.1f ms a frame (all "
            "threads)\n",
            static_cast<long long>(slowestWithPoll), static_cast<long long>(slowestWithout),
            1000.0 * (cpuSeconds() - cpuAtScroll) / static_cast<double>(scrollGaps.size() + 1));
        application.quit();
      }
    });
    scrollStart = clock.elapsed();
    cpuAtScroll = cpuSeconds();
    scroller.start(16);
  });

  const int status = application.exec();
  control.reset();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return status;
}
