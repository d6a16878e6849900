// The window's place between runs: fitted to the screens there are now, written after a
// change and read back by the next run of the same home.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "QtTestSupport.h"
#include "WindowGeometry.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

TEST(WindowGeometryFit, KeepsThePlaceOnAScreenThatIsThere) {
  const QList<QRect> screens = {QRect(0, 0, 1280, 900), QRect(1280, 0, 1920, 1080)};
  const QSize minimum(320, 520);
  // Two side-by-side screens, 1280 and 1920 wide. A window with 80 of its 400 px on the first
  // screen is moved wholly onto the second (x 1280). One at x 4000 is pulled back so its right
  // edge meets x 1280 (780 + 500). One larger than its screen shrinks to 1280×900 at the origin.
  // One below the minimum grows to 320×520 in place.
  const struct {
    const char* name;
    QRect saved;
    QRect expected;
  } cases[] = {
      {"inside the primary screen", {100, 50, 900, 700}, {100, 50, 900, 700}},
      {"on the second screen", {1500, 100, 1000, 800}, {1500, 100, 1000, 800}},
      {"mostly on the second screen", {1200, 100, 400, 800}, {1280, 100, 400, 800}},
      {"on a screen that is gone", {4000, 200, 500, 600}, {780, 200, 500, 600}},
      {"larger than its screen", {-50, -50, 1600, 1000}, {0, 0, 1280, 900}},
      {"smaller than the window may be", {10, 10, 100, 100}, {10, 10, 320, 520}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WindowGeometry::fitted(c.saved, screens, minimum), c.expected);
  }
}

class WindowGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ensureGuiApplication(); }
  // Each call gives a fresh shown window at 400×800. That size is what the tests check for when
  // nothing was restored.
  std::unique_ptr<QWindow> window() {
    auto w = std::make_unique<QWindow>();
    w->setMinimumSize(QSize(320, 520));
    w->resize(400, 800);
    w->show();
    return w;
  }
  test::TempHome home;
  // Lives in the temporary home, so each test starts without a saved file.
  std::filesystem::path file = home.path() / "window.json";
};

TEST_F(WindowGeometryTest, ThePlaceAndTheMaximisedStateComeBack) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect placed(screen.x() + 20, screen.y() + 30, 500, 560);
  {
    auto first = window();
    auto* remembered = new WindowGeometry(first.get(), file);
    // With no file yet, restore reports false and the window keeps its size.
    EXPECT_FALSE(remembered->restore()) << "nothing saved yet";
    EXPECT_EQ(first->size(), QSize(400, 800));
    first->setGeometry(placed);
    // The window may not report the new geometry at once, so the test waits for it before saving.
    ASSERT_TRUE(test::waitFor([&] { return first->geometry() == placed; }));
    remembered->save();
  }
  {
    auto second = window();
    EXPECT_TRUE((new WindowGeometry(second.get(), file))->restore());
    EXPECT_EQ(second->geometry(), placed);
    EXPECT_EQ(second->visibility(), QWindow::Windowed);
    second->showMaximized();
    ASSERT_TRUE(test::waitFor([&] { return second->visibility() == QWindow::Maximized; }));
  }  // closing writes what changed, and keeps the place from before it was maximised
  // Expects the file written when the second window went away: the rectangle from before
  // maximising plus maximized true.
  EXPECT_EQ(parseJson(*Files::read(file)),
            Json({{"x", placed.x()}, {"y", placed.y()}, {"width", 500}, {"height", 560}, {"maximized", true}}));
  auto third = window();
  EXPECT_TRUE((new WindowGeometry(third.get(), file))->restore());
  // A third window with the same file comes back maximised.
  EXPECT_EQ(third->visibility(), QWindow::Maximized);
}

TEST_F(WindowGeometryTest, AFileThatSaysNothingUsableLeavesTheWindowAsItIs) {
  // Empty text, non-JSON, an array, a zero width, a string coordinate and a coordinate of 1e12.
  // restore is expected to reject each one and leave the window at 400×800.
  for (const char* text :
       {"", "not json", "[]", R"({"x":0,"y":0,"width":0,"height":600})", R"({"x":"0","y":0,"width":500,"height":600})",
        R"({"x":1e12,"y":0,"width":500,"height":600})"}) {
    SCOPED_TRACE(text);
    // Each text replaces the file before a new window tries to restore from it.
    ASSERT_TRUE(Files::writeAtomically(file, text));
    auto w = window();
    EXPECT_FALSE((new WindowGeometry(w.get(), file))->restore());
    EXPECT_EQ(w->size(), QSize(400, 800));
  }
}

}  // namespace
}  // namespace dialbridge
