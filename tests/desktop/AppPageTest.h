#pragma once

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <memory>

#include "DesktopApp.h"
#include "conference/CallSummaryController.h"
#include "support/TempHome.h"

namespace dialbridge::test {

// The desktop app in a fresh temporary home, in English, on its built-in gateway, its window
// shown and settled on the home screen. A Qt warning that the test leaves unread fails it.
class AppPageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs before the app starts, in the fresh home (codes, accounts, settings, files).
  virtual void prepare() {}

  // The StackView's page on top; its objectName is the screen's class name.
  QQuickItem* page() const;
  QString top() const;
  // The page on top is that screen and no transition runs.
  bool settledOn(const QString& screen);
  // The text of the visible item with that objectName; empty when none shows.
  QString textOf(const QString& objectName) const;

  // Set in the constructor of a test class:
  bool showIntroduction_ = false;  // the home screen's first-run introduction
  bool accessibility_ = false;     // the accessibility layer on, as with a screen reader
  QSize windowSize_;               // empty: the app's own size

  std::unique_ptr<TempHome> home_;
  std::unique_ptr<DesktopApp> app_;
  QQuickWindow* window_ = nullptr;
};

// The summary after a call of 80001 from a ledger of one stay (Li Na, 29 minutes), written in
// the app home.
std::shared_ptr<CallSummaryController> summaryOfOneStay();

}  // namespace dialbridge::test
