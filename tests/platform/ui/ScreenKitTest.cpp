/*
 * Tests the screen kit: NavigationController stacks of view controllers, their lifecycle calls,
 * published outlets and actions, table events, alerts and action sheets through the shared
 * Presenter, and screen timers. SampleController writes each lifecycle call, action and table
 * event into g_journal with its name in front, and its destructor writes too, so tests can check
 * both the order of calls and when a screen is released. The fixture clears the journal and resets
 * the Presenter before and after each test, since both outlive a single test. The TempHome member
 * supplies the loop that the timer test advances.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/ViewController.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

// Every lifecycle call, action and table event lands in one shared journal.
std::vector<std::string> g_journal;

class SampleController : public ViewController, public TableDataSource {
 public:
  // Outlets are published in this order, which outletNames reports back; the table is published
  // separately and is listed by tableNames instead.
  explicit SampleController(std::string name) : name_(std::move(name)) {
    publish("lbTitle", lbTitle);
    publish("btAdd", btAdd);
    publish("tfCode", tfCode);
    publish("ivMark", ivMark);
    publish("vPlaceholder", vPlaceholder);
    publishAction("createMeeting:", [this] { g_journal.push_back(name_ + ".createMeeting"); });
    publishAction("selectCode:",
                  [this](int tag) { g_journal.push_back(name_ + ".selectCode " + std::to_string(tag)); });
    // Keeps the add button hidden while the code field is empty; it runs on each edit because
    // tfCode.editingChangedAction names it.
    publishAction("valueChange:", [this] { btAdd.hidden = tfCode.text.empty(); });
    // pop can release this controller; the journal entry after it shows that the screen is still
    // alive until the action returns.
    publishAction("back:", [this] {
      navigationController()->pop();
      g_journal.push_back(name_ + ".back done");  // still alive here
    });
    publishAction("ask:", [this] {
      auto alert = AlertView::make("other_notice", "home_note2", "other_cancel", {"other_confirm"},
                                   [this](AlertView& a, int index) {
                                     if (index == 1) typed = a.textField().text;
                                     navigationController()->pop();
                                   });
      alert->setTag(2000);
      // SecureTextInput gives the alert a secure text field, which the alerts test checks.
      alert->setStyle(AlertView::Style::SecureTextInput);
      alert->textField().placeholder = "login_input_pw";
      alert->show();
    });
    tfCode.editingChangedAction = "valueChange:";
    publishTable("tbCodes", tbCodes, this);
  }
  // The destroyed entry lets tests see exactly when the last reference goes.
  ~SampleController() override { g_journal.push_back(name_ + ".destroyed"); }

  std::string className() const override { return "SampleController"; }

  int numberOfRows(const TableView&, int) const override { return static_cast<int>(rows.size()); }
  Record rowContent(const TableView&, int, int row) const override { return Record{{"text", rows[row]}}; }
  void didSelectRow(TableView&, int, int row) override { g_journal.push_back(name_ + ".row " + std::to_string(row)); }
  // Row 0 may never be deleted.
  bool canDeleteRow(const TableView&, int, int row) const override { return row > 0; }
  void deleteRow(TableView&, int, int row) override { rows.erase(rows.begin() + row); }

  Label lbTitle;
  Button btAdd;
  TextField tfCode;
  ImageView ivMark;
  View vPlaceholder;
  TableView tbCodes;
  std::vector<std::string> rows = {"111", "222", "333"};
  std::string typed;

 protected:
  void viewDidLoad() override { g_journal.push_back(name_ + ".viewDidLoad"); }
  void viewWillAppear() override { g_journal.push_back(name_ + ".viewWillAppear"); }
  void viewWillDisappear() override { g_journal.push_back(name_ + ".viewWillDisappear"); }

 private:
  std::string name_;
};

class ScreenKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_journal.clear();
    Presenter::shared().reset();
  }
  void TearDown() override { Presenter::shared().reset(); }

  std::shared_ptr<SampleController> make(const std::string& name) { return std::make_shared<SampleController>(name); }

  test::TempHome home;
};

TEST_F(ScreenKitTest, PushAndPopRunTheLifecycleInOrder) {
  // Building the controller with its root loads the root and makes it appear.
  NavigationController nav(make("home"));
  auto second = make("second");
  nav.push(second);
  nav.pop();
  // On push the new screen loads, the old one disappears, then the new one appears; on pop the top
  // disappears and the one below appears.
  EXPECT_EQ(g_journal, (std::vector<std::string>{"home.viewDidLoad", "home.viewWillAppear", "second.viewDidLoad",
                                                 "home.viewWillDisappear", "second.viewWillAppear",
                                                 "second.viewWillDisappear", "home.viewWillAppear"}));
  // A popped screen is detached from the stack and no longer visible.
  EXPECT_EQ(second->navigationController(), nullptr);
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(nav.count(), 1);
  // pop on a stack holding only the root returns nullptr.
  EXPECT_EQ(nav.pop(), nullptr) << "the root is never popped";

  g_journal.clear();
  // The screen was loaded before, so viewDidLoad is not called again.
  nav.push(second);  // pushed again: loads no second time
  EXPECT_EQ(g_journal, (std::vector<std::string>{"home.viewWillDisappear", "second.viewWillAppear"}));
}

TEST_F(ScreenKitTest, ARootThatPushesWhileLoadingStaysCoveredUntilPoppedTo) {
  // Pushes another screen from inside its own viewDidLoad.
  class Resuming : public SampleController {
   public:
    Resuming() : SampleController("root") {}

   protected:
    void viewDidLoad() override {
      SampleController::viewDidLoad();
      navigationController()->push(std::make_shared<SampleController>("pending"));
    }
  };
  NavigationController nav(std::make_shared<Resuming>());
  // Right after construction the stack is two deep, and the root got no viewWillAppear until the
  // pending screen was popped.
  EXPECT_EQ(nav.count(), 2);
  EXPECT_FALSE(nav.root()->isVisible());
  EXPECT_TRUE(nav.top()->isVisible());
  nav.pop();
  // The pending screen is destroyed after root appears because the stack held its only reference.
  EXPECT_EQ(g_journal,
            (std::vector<std::string>{"root.viewDidLoad", "pending.viewDidLoad", "pending.viewWillAppear",
                                      "pending.viewWillDisappear", "root.viewWillAppear", "pending.destroyed"}));
}

TEST_F(ScreenKitTest, PopToDepthAndMissingDepthsGoToTheRoot) {
  struct Case {
    int depth;
    int countAfter;
  };
  // depth is the zero-based index of the screen to keep: 1 leaves two screens and 3, the top,
  // leaves all four; 0, negative and past-the-top depths all go to the root.
  for (Case c : {Case{1, 2}, Case{3, 4}, Case{0, 1}, Case{-1, 1}, Case{4, 1}, Case{99, 1}}) {
    NavigationController nav(make("a"));
    for (const char* name : {"b", "c", "d"}) nav.push(make(name));
    ASSERT_EQ(nav.count(), 4);
    nav.popToDepth(c.depth, Transition::reveal());
    EXPECT_EQ(nav.count(), c.countAfter) << "depth " << c.depth;
    EXPECT_TRUE(nav.top()->isVisible());
  }

  // "Back to the screen three places from the top" on a short stack does not fail.
  NavigationController nav(make("a"));
  nav.push(make("b"));
  // nav.count() - 3 is -2 here, which goes to the root instead of failing.
  nav.popToDepth(nav.count() - 3);
  EXPECT_EQ(nav.count(), 1);
}

TEST_F(ScreenKitTest, PopToDepthDisappearsOnlyTheTopAndReleasesThePopped) {
  NavigationController nav(make("a"));
  nav.push(make("b"));
  nav.push(make("c"));
  g_journal.clear();
  nav.popToDepth(0);
  // Only the top screen is told it disappears; b was covered and gets no call, and the popped
  // screens are released after a appears, c before b.
  EXPECT_EQ(g_journal,
            (std::vector<std::string>{"c.viewWillDisappear", "a.viewWillAppear", "c.destroyed", "b.destroyed"}));
}

TEST_F(ScreenKitTest, ObserversSeeEveryStackChangeWithItsTransition) {
  NavigationController nav(make("home"));
  std::vector<std::string> seen;
  nav.observe([&](const StackChange& change) {
    // Each record holds the change kind as a number, the transition name and the stack depth after
    // the change.
    seen.push_back(std::to_string(static_cast<int>(change.kind)) + " " + change.transition.name() + " " +
                   std::to_string(change.depth));
  });
  nav.push(make("picker"), Transition::pushFromTop(0.5));
  nav.pop(Transition::reveal(0.5));
  // A push shows as kind 1 at depth 2, and a pop as kind 2 at depth 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"1 pushFromTop 2", "2 reveal 1"}));
  // lastChange keeps the transition of the latest change with its duration.
  EXPECT_DOUBLE_EQ(nav.lastChange().transition.duration, 0.5);
}

TEST_F(ScreenKitTest, AScreenThatPopsItselfLivesUntilItsActionEnds) {
  NavigationController nav(make("home"));
  std::weak_ptr<SampleController> weak;
  {
    // The only outside reference ends with this block, so afterwards the stack owns second alone.
    auto second = make("second");
    weak = second;
    nav.push(second);
  }
  g_journal.clear();
  EXPECT_TRUE(nav.top()->invoke("back:"));
  EXPECT_TRUE(weak.expired());
  // "second.back done" comes before "second.destroyed", so the controller stays alive while its
  // action runs and is released when it returns.
  EXPECT_EQ(g_journal, (std::vector<std::string>{"second.viewWillDisappear", "home.viewWillAppear", "second.back done",
                                                 "second.destroyed"}));
}

TEST_F(ScreenKitTest, OutletsAndActionsArePublishedByName) {
  auto screen = make("home");
  EXPECT_EQ(screen->outletNames(), (std::vector<std::string>{"lbTitle", "btAdd", "tfCode", "ivMark", "vPlaceholder"}));
  EXPECT_EQ(screen->label("lbTitle"), &screen->lbTitle);
  // An outlet has one kind, so asking for it as another kind gives nullptr.
  EXPECT_EQ(screen->button("lbTitle"), nullptr) << "an outlet has one kind";
  EXPECT_EQ(screen->textField("nothing"), nullptr);
  EXPECT_EQ(screen->tableNames(), (std::vector<std::string>{"tbCodes"}));

  EXPECT_TRUE(screen->invoke("selectCode:", 2));
  EXPECT_TRUE(screen->invoke("createMeeting:"));
  // invoke returns false for an action name that was never published.
  EXPECT_FALSE(screen->invoke("noSuchAction:"));
  EXPECT_EQ(g_journal, (std::vector<std::string>{"home.selectCode 2", "home.createMeeting"}));

  screen->lbTitle.text = "home_label";
  // The snapshot lists each outlet by name with its kind and state.
  Record shot = screen->snapshot();
  EXPECT_EQ(shot["lbTitle"]["kind"], "Label");
  EXPECT_EQ(shot["lbTitle"]["text"], "home_label");
  EXPECT_EQ(shot["btAdd"]["enabled"], true);
}

TEST_F(ScreenKitTest, TypingRunsTheFieldsEditingActionAndReportsOneChange) {
  auto screen = make("home");
  int changes = 0;
  screen->observeChanges([&] { ++changes; });
  EXPECT_TRUE(screen->setText("tfCode", "1234"));
  EXPECT_EQ(screen->tfCode.text, "1234");
  EXPECT_FALSE(screen->btAdd.hidden);
  // setText stores the text, runs the field's editing action and reports one change.
  EXPECT_EQ(changes, 1);
  screen->setText("tfCode", "");
  EXPECT_TRUE(screen->btAdd.hidden);

  EXPECT_TRUE(screen->beginEditing("tfCode"));
  EXPECT_TRUE(screen->tfCode.focused);
  screen->endEditing();
  EXPECT_FALSE(screen->tfCode.focused);
  // A label is not editable, so setText refuses it.
  EXPECT_FALSE(screen->setText("lbTitle", "x")) << "a label is not editable";
}

TEST_F(ScreenKitTest, TableEventsReachTheDataSourceWithinBounds) {
  auto screen = make("home");
  // Row 2 is the last of three; row 3 and section 1 are out of range and never reach the data
  // source.
  EXPECT_TRUE(screen->tableSelectRow("tbCodes", 0, 2));
  EXPECT_FALSE(screen->tableSelectRow("tbCodes", 0, 3));
  EXPECT_FALSE(screen->tableSelectRow("tbCodes", 1, 0));
  EXPECT_EQ(g_journal, (std::vector<std::string>{"home.row 2"}));

  // canDeleteRow refuses row 0, so the delete is refused.
  EXPECT_FALSE(screen->tableDeleteRow("tbCodes", 0, 0)) << "the data source refuses row 0";
  EXPECT_TRUE(screen->tableDeleteRow("tbCodes", 0, 1));
  EXPECT_EQ(screen->rows, (std::vector<std::string>{"111", "333"}));
  // After row 1 is deleted, "333" is at row 1.
  EXPECT_EQ(screen->table("tbCodes")->dataSource->rowContent(screen->tbCodes, 0, 1)["text"], "333");
}

TEST_F(ScreenKitTest, AlertsAreAnsweredByIndexWithTheirTextField) {
  NavigationController nav(make("home"));
  nav.push(make("second"));
  // nav.top() gives the base type; the test pushed a SampleController, so it casts back to reach
  // its fields.
  auto* second = static_cast<SampleController*>(nav.top());
  second->invoke("ask:");

  Presenter& presenter = Presenter::shared();
  ASSERT_NE(presenter.topAlert(), nullptr);
  AlertView& alert = *presenter.topAlert();
  EXPECT_EQ(alert.tag(), 2000);
  // The cancel title comes first, then the other titles.
  EXPECT_EQ(alert.buttonTitles(), (std::vector<std::string>{"other_cancel", "other_confirm"}));
  EXPECT_EQ(alert.cancelButtonIndex(), 0);
  EXPECT_TRUE(alert.textField().secure);
  EXPECT_EQ(alert.toRecord()["textField"]["placeholder"], "login_input_pw");

  // With two buttons, index 2 does not exist.
  EXPECT_FALSE(presenter.answerAlert(2)) << "no such button";
  EXPECT_TRUE(presenter.typeIntoAlert("8866"));
  // A weak reference watches the pushed screen without keeping it alive.
  std::weak_ptr<ViewController> weak = nav.viewControllers().back();
  // Answering 1 runs the callback, which keeps the typed text and pops the screen; the alert is
  // then gone.
  EXPECT_TRUE(presenter.answerAlert(1));
  EXPECT_TRUE(presenter.alerts().empty());
  EXPECT_EQ(nav.count(), 1) << "the answer popped the screen";
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(presenter.answerAlert(0)) << "nothing is showing any more";
}

TEST_F(ScreenKitTest, ActionSheetsPutCancelAfterTheChoices) {
  int answered = -1;
  auto sheet = ActionSheet::make("setting_note0", {"5s", "10s", "20s"}, "other_cancel",
                                 [&](ActionSheet&, int index) { answered = index; });
  sheet->setTag(101);
  sheet->show();
  // With three choices, the cancel title is placed after them at index 3.
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  EXPECT_EQ(Presenter::shared().topActionSheet(), sheet.get());
  // cancel answers with the cancel index and hides the sheet.
  EXPECT_TRUE(sheet->cancel());
  EXPECT_EQ(answered, 3);
  EXPECT_FALSE(sheet->isVisible());

  auto moved = ActionSheet::make("t", {"a", "b"}, "c");
  // Moving cancel to index 0 puts its title first and shifts the choices after it.
  moved->setCancelButtonIndex(0);
  EXPECT_EQ(moved->buttonTitles(), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(moved->cancelButtonIndex(), 0);
}

TEST_F(ScreenKitTest, ScreenTimersStopWithTheScreen) {
  auto screen = make("home");
  int fired = 0;
  // The 1.5-second timer fires once and the 5-second timer fires at 5, so advancing 5 seconds
  // gives two calls.
  screen->after(1.5, [&] { ++fired; });
  screen->every(5, [&] { ++fired; });
  home.loop().advance(5);
  EXPECT_EQ(fired, 2);
  // Releasing the screen cancels its timers, so none are left and later advances fire nothing.
  screen.reset();
  EXPECT_EQ(home.loop().timerCount(), 0u);
  home.loop().advance(20);
  EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace dialbridge
