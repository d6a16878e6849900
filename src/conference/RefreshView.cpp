/*
 * Switches the header's arrow, spinner and texts between normal, ready and refreshing states. The
 * scroll handlers pick the state from the list's offset against kThreshold, and refreshing_ keeps
 * the offset pinned until finishRefreshing.
 */
#include "conference/RefreshView.h"

#include <ctime>

#include "app/LocalizationManager.h"
#include "platform/MainLoop.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

RefreshView::RefreshView() {
  imageView.imageName = "refreshDown.png";
  activityView.hidden = true;
  topLabel.text = localized("refresh_label0");
  stampTime();
}

void RefreshView::becomeCanRefreshState() {
  state_ = State::CanRefresh;
  topLabel.text = localized("refresh_label2");
  imageView.rotation = kArrowUp;
}

void RefreshView::backToOldState() {
  state_ = State::Normal;
  topLabel.text = localized("refresh_label0");
  imageView.rotation = 0;
}

void RefreshView::becomeRefreshingState() {
  state_ = State::Refreshing;
  imageView.hidden = true;
  imageView.rotation = 0;
  activityView.hidden = false;
  topLabel.text = localized("refresh_label3");
}

void RefreshView::endRefreshState() {
  state_ = State::Normal;
  topLabel.text = localized("refresh_label0");
  activityView.hidden = true;
  imageView.hidden = false;
  stampTime();
}

void RefreshView::didScroll(TableView& table, double offsetY) {
  // While refreshing, every scroll pins the offset at -50 again.
  if (refreshing_) {
    table.contentOffsetY = kThreshold;
    becomeRefreshingState();
  } else if (offsetY <= kThreshold) {
    becomeCanRefreshState();
  } else if (offsetY < 0) {
    backToOldState();
  }
}

bool RefreshView::didEndDragging(TableView& table, double offsetY) {
  // y = -40 is too short a pull; a release during a running refresh is ignored.
  if (refreshing_ || offsetY > kThreshold) return false;
  refreshing_ = true;
  table.scrollEnabled = false;
  table.contentOffsetY = kThreshold;
  becomeRefreshingState();
  return true;
}

void RefreshView::finishRefreshing(TableView& table) {
  if (!refreshing_) return;
  table.scrollEnabled = true;
  table.contentOffsetY = 0;
  endRefreshState();
  refreshing_ = false;
}

void RefreshView::stampTime() {
  // The main loop's clock is read as seconds since the epoch and shown in local time as month-day
  // hours:minutes:seconds, which fits the 32-byte buffer.
  auto seconds = static_cast<std::time_t>(MainLoop::main().now());
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m-%d %H:%M:%S", &local);
  bottomLabel.text = formatText(localized("refresh_label1"), std::vector<std::string>{text});
}

}  // namespace dialbridge
