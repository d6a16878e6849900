/*
 * Keeps a window's unmaximised geometry and maximised flag in a JSON file. Move, resize and
 * visibility signals call track, which notes the place through capture and restarts a one-second
 * single-shot timer. A write happens on the timer's timeout, or while that timer is still pending
 * on quit or in the destructor. restore reads the file, checks each number, fits the rectangle to
 * the current screens and applies it.
 */
#include "WindowGeometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/Files.h"
#include "platform/Json.h"

namespace dialbridge {

namespace {

constexpr int kSaveDelayMs = 1000;          // a drag or a resize is many changes: one write after it
constexpr std::uintmax_t kMaxBytes = 4096;  // a few numbers

}  // namespace

WindowGeometry::WindowGeometry(QWindow* window, std::filesystem::path file)
    : QObject(window), window_(window), file_(std::move(file)) {
  pending_.setSingleShot(true);
  pending_.setInterval(kSaveDelayMs);
  connect(&pending_, &QTimer::timeout, this, &WindowGeometry::save);
  for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
    connect(window_, signal, this, &WindowGeometry::track);
  connect(window_, &QWindow::visibilityChanged, this, &WindowGeometry::track);
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
    if (pending_.isActive()) save();
  });
  // The first call notes the place at construction and starts the timer, so a window that never
  // moves is still written once.
  track();
}

WindowGeometry::~WindowGeometry() {
  // The window is going (this is its child): write what was noted, never ask the window.
  if (pending_.isActive()) write();
}

bool WindowGeometry::capture() {
  switch (window_->visibility()) {
    case QWindow::Windowed:
      // Only the windowed state updates normal_, so a maximised window keeps the rectangle it
      // returns to.
      normal_ = window_->geometry();
      maximized_ = false;
      return true;
    case QWindow::Maximized:
      maximized_ = true;
      return true;
    default:  // hidden, minimised or full screen: the place to come back to stays
      return false;
  }
}

void WindowGeometry::track() {
  if (capture()) pending_.start();
}

bool WindowGeometry::restore() {
  const auto text = Files::read(file_, kMaxBytes);
  if (!text) return false;
  const auto json = parseJson(*text);
  if (!json || !json->is_object()) return false;
  auto number = [&](const char* key) -> std::optional<int> {
    auto it = json->find(key);
    if (it == json->end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    // Rejecting values beyond ±100000 also keeps the cast to int in range.
    if (value < -100000 || value > 100000) return std::nullopt;
    return static_cast<int>(value);
  };
  const auto x = number("x"), y = number("y"), width = number("width"), height = number("height");
  if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return false;
  auto maximized = json->find("maximized");

  QList<QRect> screens;
  // The primary screen goes first because fitted falls back to screens.front() when no screen
  // overlaps.
  if (QScreen* primary = QGuiApplication::primaryScreen()) screens.push_back(primary->availableGeometry());
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) screens.push_back(screen->availableGeometry());
  if (screens.isEmpty()) return false;
  // The window system reports the new place later; a window maximised at once never
  // reports it at all.
  normal_ = fitted(QRect(*x, *y, *width, *height), screens, window_->minimumSize());
  window_->setGeometry(normal_);
  if (maximized != json->end() && maximized->is_boolean() && maximized->get<bool>()) window_->showMaximized();
  return true;
}

void WindowGeometry::save() {
  capture();
  write();
}

void WindowGeometry::write() {
  pending_.stop();
  // An empty normal_ writes nothing, which leaves any older file in place.
  if (normal_.isEmpty()) return;
  const Json json = {{"x", normal_.x()},
                     {"y", normal_.y()},
                     {"width", normal_.width()},
                     {"height", normal_.height()},
                     {"maximized", maximized_}};
  Files::writeAtomically(file_, dumpJson(json) + "\n");
}

QRect WindowGeometry::fitted(const QRect& saved, const QList<QRect>& screens, const QSize& minimum) {
  QRect area = screens.front();
  qint64 best = 0;
  for (const QRect& screen : screens) {
    const QRect common = screen.intersected(saved);
    const qint64 overlap = static_cast<qint64>(common.width()) * common.height();
    // The strict > keeps the earlier screen on a tie. With no overlap at all, area stays the
    // primary screen.
    if (overlap > best) {
      best = overlap;
      area = screen;
    }
  }
  const int width = std::min(std::max(saved.width(), minimum.width()), area.width());
  const int height = std::min(std::max(saved.height(), minimum.height()), area.height());
  // For example, area 0,0 1920x1040 with saved 1800,100 400x300 and minimum 300x200: the width
  // stays 400 and x is clamped to 1920-400 = 1520. Because the width was capped at area.width(),
  // the upper bound is never below the lower.
  const int x = std::clamp(saved.x(), area.left(), area.left() + area.width() - width);
  const int y = std::clamp(saved.y(), area.top(), area.top() + area.height() - height);
  return {x, y, width, height};
}

}  // namespace dialbridge
