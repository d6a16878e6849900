#pragma once

#include <string>

#include "platform/ui/Outlets.h"
#include "platform/ui/TableView.h"

namespace dialbridge {

// The pull-to-refresh header above a list: its states and texts, and the pull logic its
// owner drives from the list's scroll events. Its outlets are plain members the owner
// publishes (e.g. as "refreshView.topLabel"). Main thread only.
//
//   owner's didScroll(y)       -> didScroll(table, y)
//   owner's didEndDragging(y)  -> if (didEndDragging(table, y)) start the reload
//   reload finished or failed  -> finishRefreshing(table)
class RefreshView {
 public:
  enum class State { Normal, CanRefresh, Refreshing };

  static constexpr double kHeight = 50;      // the header sits at y = -kHeight
  static constexpr double kThreshold = -50;  // pull to here (or further) to refresh
  static constexpr double kAnimationSeconds = 0.3;
  static constexpr double kArrowUp = 3.14159265358979323846;

  // Normal state; the last-update text shows the creation time.
  RefreshView();

  void becomeCanRefreshState();
  void backToOldState();
  void becomeRefreshingState();
  // Back to normal; the last-update text shows the current time.
  void endRefreshState();

  // A scroll movement: while not refreshing, y <= -50 turns the arrow up, -50 < y < 0
  // turns it back down; while refreshing the offset stays pinned at -50.
  void didScroll(TableView& table, double offsetY);
  // The user let go: true (a refresh starts: scrolling off, offset pinned) when y <= -50
  // and no refresh is running.
  bool didEndDragging(TableView& table, double offsetY);
  // The reload finished or failed: scrolling on, offset back to 0, normal state.
  void finishRefreshing(TableView& table);
  bool isRefreshing() const { return refreshing_; }

  State state() const { return state_; }

  Label topLabel;
  Label bottomLabel;
  ImageView imageView;  // the arrow; rotation 0 points down, kArrowUp up
  View activityView;    // the spinner, shown while refreshing

 private:
  void stampTime();

  State state_ = State::Normal;
  bool refreshing_ = false;
};

}  // namespace dialbridge
