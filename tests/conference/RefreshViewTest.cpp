/*
 * Drives a pull-to-refresh header by hand. didScroll feeds it the table's negative pull and moves
 * it between Normal and CanRefresh. didEndDragging starts a refresh when the header is let go far
 * enough, and finishRefreshing ends it and stamps the last-update label. The fixture fixes the
 * language to English so localized label keys compare, and its TempHome supplies the virtual clock
 * that the last test advances.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/LocalizationManager.h"
#include "conference/RefreshView.h"
#include "platform/SettingsStore.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

class RefreshViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::standard().set("LocalLanguage", "en");
    LocalizationManager::shareManager().reloadLanguage();
  }
  test::TempHome home;
  TableView table;
};

TEST_F(RefreshViewTest, LettingGoAtMinus50StartsARefreshAndMinus49DoesNot) {
  struct Case {
    double pull;
    bool starts;
  };
  // The boundary: a pull of -50 or further both arms the header and starts a refresh on release,
  // which also turns the list's scrolling off. A pull of -49 does neither.
  for (Case c : {Case{-49, false}, Case{-50, true}, Case{-80, true}}) {
    RefreshView header;
    TableView list;
    header.didScroll(list, c.pull);
    EXPECT_EQ(header.state() == RefreshView::State::CanRefresh, c.starts) << c.pull;
    EXPECT_EQ(header.didEndDragging(list, c.pull), c.starts) << c.pull;
    EXPECT_EQ(header.isRefreshing(), c.starts);
    EXPECT_EQ(list.scrollEnabled, !c.starts);
  }
}

TEST_F(RefreshViewTest, PullingBackBeforeLettingGoReturnsToNormal) {
  RefreshView header;
  // Past the threshold the header shows the refresh_label2 text with the arrow at kArrowUp.
  // Pulling back to -20 restores refresh_label0 and no rotation, so letting go there starts
  // nothing.
  header.didScroll(table, -70);
  EXPECT_EQ(header.topLabel.text, localized("refresh_label2"));
  EXPECT_DOUBLE_EQ(header.imageView.rotation, RefreshView::kArrowUp);
  header.didScroll(table, -20);
  EXPECT_EQ(header.topLabel.text, localized("refresh_label0"));
  EXPECT_DOUBLE_EQ(header.imageView.rotation, 0);
  EXPECT_FALSE(header.didEndDragging(table, -20));
  header.didScroll(table, 5);  // below zero nothing changes
  EXPECT_EQ(header.state(), RefreshView::State::Normal);
}

TEST_F(RefreshViewTest, WhileRefreshingThePullIsPinnedAndNothingNewStarts) {
  RefreshView header;
  ASSERT_TRUE(header.didEndDragging(table, -60));
  // Further pulls during a refresh are clamped back to an offset of -50 and cannot start a second
  // refresh.
  header.didScroll(table, -90);
  EXPECT_DOUBLE_EQ(table.contentOffsetY, -50);
  EXPECT_EQ(header.topLabel.text, localized("refresh_label3"));
  EXPECT_TRUE(header.imageView.hidden);
  EXPECT_FALSE(header.activityView.hidden);
  EXPECT_FALSE(header.didEndDragging(table, -90));
}

TEST_F(RefreshViewTest, FinishingShowsTheTimeOfTheReplyAsTheLastUpdate) {
  // UTC is forced so the label's local-time formatting gives fixed text. The 65 seconds advanced
  // below move the label from 05:46:40 to 05:47:45.
  setenv("TZ", "UTC0", 1);
  tzset();
  RefreshView header;
  std::string created = header.bottomLabel.text;
  ASSERT_TRUE(header.didEndDragging(table, -50));
  home.loop().advance(65);
  header.finishRefreshing(table);
  EXPECT_EQ(header.state(), RefreshView::State::Normal);
  EXPECT_FALSE(header.isRefreshing());
  EXPECT_TRUE(table.scrollEnabled);
  EXPECT_DOUBLE_EQ(table.contentOffsetY, 0);
  EXPECT_TRUE(header.activityView.hidden);
  EXPECT_FALSE(header.imageView.hidden);
  // The virtual clock starts at 1765000000 = 2025-12-06 05:46:40 UTC.
  EXPECT_EQ(created, "Last updated: 12-06 05:46:40");
  EXPECT_EQ(header.bottomLabel.text, "Last updated: 12-06 05:47:45");
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace dialbridge
