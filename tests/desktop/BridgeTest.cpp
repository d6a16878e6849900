/*
 * Tests the layer that shows controllers through Qt. ScreenModel mirrors a controller's published
 * outlets as property maps and sends text, switch and action input back to it. TableModel wraps a
 * TableDataSource and turns each changed() on the controller into separate insert, remove, move
 * and dataChanged signals. NavigationModel and PresenterModel mirror the navigation stack,
 * overlays, alerts and sheets. Each test builds a small controller and wraps it in a model, then
 * mutates the controller and calls changed(), then checks the model's properties and the signals
 * caught by QSignalSpy. The fixture resets the shared Presenter before and after each test, so
 * overlays and alerts left by one test do not reach the next.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <algorithm>
#include <map>
#include <memory>

#include "NavigationModel.h"
#include "PresenterModel.h"
#include "QtTestSupport.h"
#include "ScreenModel.h"
#include "TableModel.h"
#include "app/LocalizationManager.h"
#include "conference/MeetingController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Json.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "support/FakeHttpClient.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

// Test controller that publishes one outlet of each basic kind and serves its own table. "add:"
// appends the tag as a row and calls changed(). "count:" writes the length of tfCode's text into
// lbTitle. It is wired as tfCode's editing action, so typing "800" sets the title to "3". The
// reads counter lets tests see how many rows the table model actually fetched.
class CodesController : public ViewController, public TableDataSource {
 public:
  CodesController() {
    publish("lbTitle", lbTitle);
    publish("btnAdd", btnAdd);
    publish("tfCode", tfCode);
    publish("ivMark", ivMark);
    publishTable("tbCodes", tbCodes, this);
    publishAction("add:", [this](int tag) {
      rows.push_back(std::to_string(tag));
      changed();
    });
    publishAction("count:", [this] { lbTitle.text = std::to_string(tfCode.text.size()); });
    tfCode.editingChangedAction = "count:";
  }
  std::string className() const override { return "CodesController"; }

  int numberOfRows(const TableView&, int) const override { return static_cast<int>(rows.size()); }
  Record rowContent(const TableView&, int, int row) const override {
    ++reads;
    // Only row 0 carries an image name; the table test expects it to come back as an imageNameUrl
    // ending in phoneSelectH.svg, while other rows pass an empty name.
    return Record{{"text", rows[static_cast<size_t>(row)]}, {"imageName", row == 0 ? "phoneSelectH.png" : ""}};
  }
  std::uint64_t rowRevision(const TableView&, int, int row) const override {
    // When fingerprinting is on, the revision is the hash of the row text with the low bit forced
    // to 1, so it is never 0 and cannot be mistaken for the 0 returned when fingerprinting is off.
    // Rows with equal text get equal revisions.
    return fingerprinted ? std::hash<std::string>{}(rows[static_cast<size_t>(row)]) | 1 : 0;
  }
  bool canDeleteRow(const TableView&, int, int) const override { return true; }
  // Erases without calling changed(); the table test still expects count() to drop to 1 right
  // after TableModel::deleteRow(0).
  void deleteRow(TableView&, int, int row) override { rows.erase(rows.begin() + row); }
  void didSelectRow(TableView&, int, int row) override { selected = row; }

  Label lbTitle;
  Button btnAdd;
  TextField tfCode;
  ImageView ivMark;
  TableView tbCodes;
  std::vector<std::string> rows = {"80001", "80002"};
  int selected = -1;
  // Mutable because rowContent is const but must still count each call.
  mutable int reads = 0;
  bool fingerprinted = false;
};

// Members keyed by id, as the live screen lists them.
class MembersController : public ViewController, public TableDataSource {
 public:
  // Rows carry a key (the member id) through rowKey, so the table model can match rows across
  // changes by key rather than by position. names overrides the shown text per id, and tapped
  // records the id of every selected row in order.
  MembersController() { publishTable("tbMembers", tbMembers, this); }
  std::string className() const override { return "MembersController"; }
  int numberOfRows(const TableView&, int) const override { return static_cast<int>(ids.size()); }
  std::string rowKey(const TableView&, int, int row) const override { return ids[static_cast<size_t>(row)]; }
  Record rowContent(const TableView&, int, int row) const override {
    const std::string& id = ids[static_cast<size_t>(row)];
    // A member without an entry in names shows its id as text.
    return Record{{"text", names.count(id) ? names.at(id) : id}};
  }
  void didSelectRow(TableView&, int, int row) override { tapped.push_back(ids[static_cast<size_t>(row)]); }

  TableView tbMembers;
  std::vector<std::string> ids;
  std::map<std::string, std::string> names;
  std::vector<std::string> tapped;
};

// One of each newer outlet kind, with the actions they run.
class KindsController : public ViewController {
 public:
  // Actions are bound by selector name: the switch runs "light:" and each text view edit runs
  // "typed:". Each run appends to journal, so one list records the order of everything the model
  // sent back.
  KindsController() {
    publish("swLight", swLight);
    publish("tvBody", tvBody);
    publish("pgLoad", pgLoad);
    swLight.action = "light:";
    tvBody.editingChangedAction = "typed:";
    publishAction("light:", [this] { journal.push_back(swLight.on ? "on" : "off"); });
    publishAction("typed:", [this] { journal.push_back("typed " + tvBody.text); });
    publishAction("pick:", [this](int tag, const Record& argument) {
      // dumpJson output is compared exactly in the round-trip test, where keys come out sorted and
      // 3.0 prints as 3.
      journal.push_back("pick " + std::to_string(tag) + " " + dumpJson(argument));
    });
  }
  std::string className() const override { return "KindsController"; }
  Switch swLight;
  TextView tvBody;
  Progress pgLoad;
  std::vector<std::string> journal;
};

// Controller with no outlets, used only to fill navigation stacks.
class Blank : public ViewController {
 public:
  std::string className() const override { return "Blank"; }
};

// Overlay with no content, used to exercise present and dismiss.
class Box : public Overlay {
 public:
  std::string className() const override { return "Box"; }
};

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt models and signal spies need the application object to exist before any model is built.
    test::ensureGuiApplication();
    Presenter::shared().reset();
  }
  void TearDown() override { Presenter::shared().reset(); }

  // Reads one property of an outlet's map. An unpublished outlet yields an invalid QVariant, so
  // the comparison fails instead of dereferencing null.
  QVariant field(ScreenModel& model, const char* outlet, const char* key) {
    QObject* map = model.outlet(outlet);
    return map ? map->property(key) : QVariant();
  }

  // Per-test home directory; its loop() is advanced by hand in the poll test to fire timed
  // requests.
  test::TempHome home_;
};

TEST_F(BridgeTest, OutletsFollowTheControllerAndInputGoesBack) {
  auto controller = std::make_shared<CodesController>();
  controller->ivMark.imageName = "lockH.png";
  ScreenModel model(controller);
  EXPECT_EQ(model.className(), "CodesController");
  EXPECT_EQ(field(model, "btnAdd", "kind").toString(), "Button");
  EXPECT_TRUE(field(model, "ivMark", "imageNameUrl").toString().endsWith("/images/lockH.svg"));
  EXPECT_EQ(model.outlet("nothing"), nullptr);

  controller->lbTitle.text = "Codes";
  controller->btnAdd.hidden = true;
  controller->ivMark.imageName = "no-such-image.png";
  // Edits to the controller reach the model only after changed(); the checks below rely on it.
  controller->changed();
  EXPECT_EQ(field(model, "lbTitle", "text").toString(), "Codes");
  EXPECT_TRUE(field(model, "btnAdd", "hidden").toBool());
  EXPECT_EQ(field(model, "ivMark", "imageNameUrl").toString(), "");

  // Typing runs the field's editing action; the screen redraws from it.
  EXPECT_TRUE(model.setText("tfCode", "800"));
  EXPECT_EQ(controller->tfCode.text, "800");
  EXPECT_EQ(field(model, "lbTitle", "text").toString(), "3");
  EXPECT_TRUE(model.beginEditing("tfCode"));
  EXPECT_TRUE(field(model, "tfCode", "focused").toBool());
  // The tag 7 reaches "add:" as its int argument and becomes the row "7". An unpublished selector
  // makes invoke return false.
  EXPECT_TRUE(model.invoke("add:", 7));
  EXPECT_FALSE(model.invoke("missing:"));
  EXPECT_EQ(controller->rows.back(), "7");
}

// 100,000 rows check that count() needs no row content and that get() fetches only the row asked
// for.
TEST_F(BridgeTest, LongTablesAreReadOnlyWhereViewsLook) {
  auto controller = std::make_shared<CodesController>();
  controller->rows.assign(100000, "x");
  ScreenModel model(controller);
  TableModel* table = model.tableModel("tbCodes");
  // Reset after the model is built, so only reads made by the calls below are counted.
  controller->reads = 0;
  EXPECT_EQ(table->count(), 100000);
  EXPECT_EQ(table->get(5).value("text").toString(), "x");
  controller->rows[5] = "y";
  controller->changed();
  EXPECT_EQ(table->get(5).value("text").toString(), "y");
  EXPECT_LE(controller->reads, 4) << "only the row looked at is read, once more after the change";
}

TEST_F(BridgeTest, RowsNoViewReadsAgainLetGoOfTheirRecordsYetReportChanges) {
  // Runs the same steps with and without row revisions, because the two modes differ in whether a
  // record is kept or read again.
  for (const bool fingerprinted : {true, false}) {
    SCOPED_TRACE(fingerprinted ? "fingerprinted rows" : "rows without a fingerprint");
    auto controller = std::make_shared<CodesController>();
    controller->fingerprinted = fingerprinted;
    ScreenModel model(controller);
    TableModel* table = model.tableModel("tbCodes");
    QSignalSpy changed(table, &QAbstractItemModel::dataChanged);
    // A view reads both rows, so both records are cached.
    table->get(0);
    table->get(1);
    controller->changed();  // shown since: kept
    controller->changed();  // not read since: let go when fingerprinted
    EXPECT_EQ(changed.count(), 0) << "nothing changed";
    controller->reads = 0;
    EXPECT_EQ(table->get(0).value("text").toString(), "80001");
    // With a fingerprint the dropped record must be fetched again, which is one read. Without one
    // the record was kept, and get() reads nothing.
    EXPECT_EQ(controller->reads, fingerprinted ? 1 : 0) << "a record let go is read again when a view asks";

    controller->changed();
    controller->changed();
    controller->rows[1] = "80009";
    // Rows go unread for two changes before row 1 changes. The spy then expects exactly one
    // dataChanged, with row 1 as both its first and last index.
    controller->changed();
    ASSERT_EQ(changed.count(), 1) << "a change to a row whose record was let go is still reported";
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(table->get(1).value("text").toString(), "80009");
  }
}

TEST_F(BridgeTest, TablesChangeInPlaceAndStayAConsistentModel) {
  auto controller = std::make_shared<CodesController>();
  ScreenModel model(controller);
  TableModel* table = model.tableModel("tbCodes");
  ASSERT_NE(table, nullptr);
  // Warning mode turns the tester's findings into Qt warnings; takeQtWarnings at the end fails the
  // test if any were raised.
  QAbstractItemModelTester tester(table, QAbstractItemModelTester::FailureReportingMode::Warning);
  QSignalSpy inserted(table, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(table, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(table, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(table, &QAbstractItemModel::modelReset);

  EXPECT_EQ(table->count(), 2);
  EXPECT_EQ(table->get(0).value("text").toString(), "80001");
  EXPECT_TRUE(table->get(0).value("imageNameUrl").toString().endsWith("phoneSelectH.svg"));

  // Rows become 80001, 80002, 3: one rowsInserted whose first row is 2, and no dataChanged for the
  // two old rows.
  model.invoke("add:", 3);  // grows at the end
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
  EXPECT_EQ(changed.count(), 0) << "unchanged rows are left alone";

  table->get(1);                          // a view shows the first rows
  controller->rows = {"80001", "99999"};  // one row changes, the tail goes
  controller->changed();
  // Going from three rows to two gives one rowsRemoved starting at row 2 and one dataChanged for
  // row 1 only, never a model reset.
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed.at(0).at(1).toInt(), 2);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
  EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
  EXPECT_EQ(reset.count(), 0);

  // select() forwards to didSelectRow with the same row index.
  EXPECT_TRUE(table->select(1));
  EXPECT_EQ(controller->selected, 1);
  // After deleting row 0, "99999" moves up to row 0.
  EXPECT_TRUE(table->deleteRow(0));
  EXPECT_EQ(table->count(), 1);
  EXPECT_EQ(table->get(0).value("text").toString(), "99999");
  EXPECT_EQ(test::takeQtWarnings(), std::vector<std::string>{}) << "the model tester found faults";
}

TEST_F(BridgeTest, NavigationKeepsTheCommonBottomAndReleasesWhatLeft) {
  // The stack starts with one Blank as root, so screenAt(0) exists before any push.
  NavigationController nav(std::make_shared<Blank>());
  NavigationModel model(nav);
  QSignalSpy spy(&model, &NavigationModel::stackChanged);
  QObject* root = model.screenAt(0);
  ASSERT_NE(root, nullptr);

  nav.push(std::make_shared<Blank>(), Transition::pushFromTop(0.5));
  ASSERT_EQ(spy.count(), 1);
  // stackChanged carries the operation, the transition name and its duration, here 0.5.
  EXPECT_EQ(spy.at(0).at(0).toString(), "push");
  EXPECT_EQ(spy.at(0).at(1).toString(), "pushFromTop");
  EXPECT_DOUBLE_EQ(spy.at(0).at(2).toDouble(), 0.5);
  EXPECT_EQ(model.depth(), 2);
  // The bottom screen keeps the same QObject across the push.
  EXPECT_EQ(model.screenAt(0), root);
  QPointer<QObject> second = model.screenAt(1);

  nav.pop(Transition::reveal());
  EXPECT_EQ(spy.at(1).at(0).toString(), "pop");
  EXPECT_EQ(model.depth(), 1);
  model.release(root);  // still on the stack: kept
  model.release(second);
  // Releasing a popped screen deletes it only through deferred deletion, so those events are
  // flushed before checking the QPointer.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(model.screenAt(0), root);
}

TEST_F(BridgeTest, DismissedOverlaysFadeOutThenGo) {
  // Presenting a Box adds one row to the overlay list and sets covering().
  PresenterModel presenter(Presenter::shared());
  OverlayListModel* list = presenter.overlayList();
  auto box = std::make_shared<Box>();
  box->present();
  ASSERT_EQ(list->count(), 1);
  EXPECT_TRUE(presenter.covering());
  QModelIndex first = list->index(0);
  // Held in a QPointer so the test can see when the screen object is destroyed.
  QPointer<QObject> screen = list->data(first, OverlayListModel::ScreenRole).value<QObject*>();

  box->dismiss();
  EXPECT_EQ(list->count(), 1) << "still listed while it fades";
  // A dismissed overlay stays in the list with PresentedRole false until the fade ends, and it no
  // longer counts as covering.
  EXPECT_FALSE(list->data(list->index(0), OverlayListModel::PresentedRole).toBool());
  EXPECT_FALSE(presenter.covering());
  box->present();  // back before the fade ends: the same model again
  // Waits past the fade time; the overlay must survive because it was presented again, and it must
  // still use the first screen object.
  test::spin(OverlayListModel::kFadeOutMs + 100);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->data(list->index(0), OverlayListModel::ScreenRole).value<QObject*>(), screen.data());

  box->dismiss();
  // A second dismiss with no re-present removes the row and destroys the screen within three
  // seconds.
  EXPECT_TRUE(test::waitFor([&] { return list->count() == 0 && screen.isNull(); }, 3000));
}

TEST_F(BridgeTest, AlertAnswersCarryTheTypedText) {
  PresenterModel presenter(Presenter::shared());
  std::string typed;
  int answered = -1;
  auto alert = AlertView::make("Notice", "Password?", "Cancel", {"OK"}, [&](AlertView& a, int index) {
    answered = index;
    typed = a.textField().text;
  });
  alert->setStyle(AlertView::Style::SecureTextInput);
  alert->show();
  // The alert map lists the cancel title first, so "Cancel" is button 0 and "OK" is button 1.
  const QVariantMap shown = presenter.alert();
  EXPECT_EQ(shown.value("message").toString(), "Password?");
  EXPECT_EQ(shown.value("buttons").toStringList(), (QStringList{"Cancel", "OK"}));
  EXPECT_EQ(shown.value("cancelButtonIndex").toInt(), 0);
  EXPECT_TRUE(shown.value("secure").toBool());
  EXPECT_TRUE(presenter.covering());

  // The typed text is stored in the alert's text field before the callback runs, so the callback
  // reads "5678".
  EXPECT_TRUE(presenter.answerAlert(1, "5678"));
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(typed, "5678");
  EXPECT_TRUE(presenter.alert().isEmpty());
  // With no alert showing, answering fails.
  EXPECT_FALSE(presenter.answerAlert(0));

  // A sheet without a cancel button cannot be cancelled; one with it answers cancel.
  int sheetAnswer = -1;
  // An empty cancel title gives a sheet with no cancel button.
  auto sheet = ActionSheet::make("Menu", {"One"}, "", [&](ActionSheet&, int index) { sheetAnswer = index; });
  sheet->show();
  // Each shown sheet has an id, and answers must name the id of the sheet currently showing.
  const int first = presenter.sheet().value("id").toInt();
  EXPECT_FALSE(presenter.cancelSheet(first));
  EXPECT_TRUE(presenter.answerSheet(first, 0));
  EXPECT_EQ(sheetAnswer, 0);
  auto withCancel = ActionSheet::make("Menu", {"One"}, "Cancel", [&](ActionSheet&, int index) { sheetAnswer = index; });
  withCancel->show();
  // A press made on the sheet before answers nothing: it is not this one.
  EXPECT_FALSE(presenter.answerSheet(first, 0));
  EXPECT_FALSE(presenter.cancelSheet(first));
  EXPECT_EQ(sheetAnswer, 0);
  EXPECT_TRUE(presenter.cancelSheet(presenter.sheet().value("id").toInt()));
  // Cancelling answers with index 1, the position after the sheet's single button "One".
  EXPECT_EQ(sheetAnswer, 1);
}

TEST_F(BridgeTest, KeyedRowsMoveInsertAndGoByKey) {
  auto controller = std::make_shared<MembersController>();
  for (int i = 0; i < 30; ++i) controller->ids.push_back("u" + std::to_string(i));
  ScreenModel model(controller);
  TableModel* table = model.tableModel("tbMembers");
  ASSERT_NE(table, nullptr);
  QAbstractItemModelTester tester(table, QAbstractItemModelTester::FailureReportingMode::Warning);
  // Reading the first 12 rows caches them, as if a view showed them.
  for (int i = 0; i < 12; ++i) table->get(i);  // the rows on screen
  QSignalSpy inserted(table, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(table, &QAbstractItemModel::rowsRemoved);
  QSignalSpy moved(table, &QAbstractItemModel::rowsMoved);
  QSignalSpy changed(table, &QAbstractItemModel::dataChanged);
  // dataChanged signals whose roles include RowRole are not counted, so this count covers only
  // content repaints.
  auto contentChanges = [&] {
    int n = 0;
    for (const auto& args : changed)
      if (!args.at(2).value<QList<int>>().contains(TableModel::RowRole)) ++n;
    return n;
  };

  // The first member leaves: one remove of row 0, and no row's content is repainted.
  controller->ids.erase(controller->ids.begin());
  controller->changed();
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
  EXPECT_EQ(removed.at(0).at(2).toInt(), 0);
  EXPECT_EQ(contentChanges(), 0);

  // One joins in the middle, the last moves to the top, one renames.
  controller->ids.insert(controller->ids.begin() + 5, "new");
  // The last id rotates to the front. Together with the insert and the rename, this must give
  // exactly one insert, one move and one content repaint.
  std::rotate(controller->ids.begin(), controller->ids.end() - 1, controller->ids.end());
  controller->names["u3"] = "Li Na";
  controller->changed();
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(moved.count(), 1);
  EXPECT_EQ(contentChanges(), 1) << "only the renamed row is repainted";
  // After the diff, every row's key must equal the controller's id at that position.
  for (int i = 0; i < table->count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table->data(table->index(i), TableModel::KeyRole).toString().toStdString(),
              controller->ids[static_cast<size_t>(i)]);
  }

  // A tap on the row the view shows reaches that member even if the list changed since.
  const int shownAt = 3;
  const std::string shown = controller->ids[shownAt];
  // The list changes without changed(), so the model still shows the old order.
  controller->ids.insert(controller->ids.begin(), "late");  // not yet refreshed
  // The tap on row 3 reaches the member the view showed there, although "late" has since pushed
  // that member down.
  EXPECT_TRUE(table->select(shownAt));
  int nowAt = 0;  // the tap refreshed the list: where the view shows that member now
  while (table->data(table->index(nowAt), TableModel::KeyRole).toString().toStdString() != shown) ++nowAt;
  controller->ids.erase(std::find(controller->ids.begin(), controller->ids.end(), shown));
  // The member is erased without changed(), so the tap finds no such key and selects nothing;
  // tapped keeps only the first tap.
  EXPECT_FALSE(table->select(nowAt)) << "gone before the tap";
  EXPECT_EQ(controller->tapped, std::vector<std::string>{shown});

  // Repeated keys: compared by position, with the reason kept.
  controller->ids = {"a", "b", "a"};
  controller->changed();
  // Duplicate keys leave the key diff unusable, so rows fall back to comparison by position and
  // the reason is recorded in keyError.
  EXPECT_EQ(table->keyError(), "two rows of the new list have the key \"a\"");
  EXPECT_EQ(table->count(), 3);
  EXPECT_EQ(test::takeQtWarnings(), std::vector<std::string>{}) << "the model tester found faults";
}

// Live control at 3,000 members is read whole once a view has scrolled through it: a poll
// must rebuild and report only the members that changed, not every row below a leave.
TEST_F(BridgeTest, ALivePollReportsOnlyTheMembersThatChanged) {
  // The fake client holds outgoing requests; respondToLast answers the most recent one with the
  // given body.
  test::FakeHttpClient http;
  GatewayEndpoint::setBaseUrl("http://gateway.test");
  // Builds a gateway reply listing the given members as online, each with a status and a join time
  // derived from its id.
  auto reply = [](const std::vector<std::pair<std::string, int>>& members) {
    Json present = Json::array();
    for (const auto& [id, status] : members)
      present.push_back({{"userID", id},
                         {"userName", "Member " + id},
                         {"telephone", "139" + id},
                         {"right", 0},
                         {"status", status},
                         {"joinDateTime", "09:0" + id.substr(1) + ":00"}});  // in order of id
    return Json{{"result", "000"},
                {"onlineUserInfo", present},
                {"offUserInfo", Json::array()},
                {"confProperty", {{"conferenceId", "80001"}, {"createTime", "2026-03-02 08:30:00"}}}}
        .dump();
  };
  std::vector<std::pair<std::string, int>> members;
  // Eight members, u0 to u7, all with status 2.
  for (int i = 0; i < 8; ++i) members.emplace_back("u" + std::to_string(i), 2);
  NavigationController nav(std::make_shared<Blank>());
  auto control = std::make_shared<MeetingController>();
  control->strCode = "80001";
  nav.push(control);
  ScreenModel model(control);
  // Advancing the loop by 0 seconds sends the first poll, which the next line answers.
  home_.loop().advance(0);
  http.respondToLast(reply(members));
  TableModel* table = model.tableModel("tbOnline");
  ASSERT_EQ(table->count(), 8);
  for (int i = 0; i < table->count(); ++i) table->get(i);  // scrolled through
  QSignalSpy removed(table, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(table, &QAbstractItemModel::dataChanged);
  // Collects the rows repainted for content since the last call, then clears the spy so each check
  // sees only the latest poll.
  auto changedRows = [&] {
    std::vector<int> rows;
    for (const auto& args : changed)
      if (!args.at(2).value<QList<int>>().contains(TableModel::RowRole))
        for (int r = args.at(0).toModelIndex().row(); r <= args.at(1).toModelIndex().row(); ++r) rows.push_back(r);
    changed.clear();
    return rows;
  };

  // The second member leaves and the sixth starts listening, five seconds on (the same minute).
  members.erase(members.begin() + 1);
  // After the erase, index 4 is u5, the sixth member, whose status becomes 1.
  members[4].second = 1;
  home_.loop().advance(5);
  http.respondToLast(reply(members));
  // The leave gives one remove at row 1, and only u5, now at row 4, is repainted.
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
  EXPECT_EQ(changedRows(), std::vector<int>{4});
  EXPECT_EQ(table->get(4).value("state").toString().toStdString(), localized("meeting_btn_control6"));

  // A poll with nothing new changes nothing; once the minute turns, every time in the call does.
  home_.loop().advance(5);
  http.respondToLast(reply(members));
  EXPECT_EQ(changedRows(), std::vector<int>{});
  home_.loop().advance(20);
  http.respondToLast(reply(members));
  // Twenty seconds more turns the minute, and each member's shown time changes, so every row is
  // repainted.
  EXPECT_EQ(changedRows().size(), members.size());
}

TEST_F(BridgeTest, SwitchesTextViewsProgressAndArgumentsRoundTrip) {
  auto controller = std::make_shared<KindsController>();
  // The test relies only on the second value being the maximum, which it checks as 5.
  controller->pgLoad = Progress{2, 5, false, 0};
  ScreenModel model(controller);
  EXPECT_EQ(field(model, "swLight", "kind").toString(), "Switch");
  EXPECT_EQ(field(model, "pgLoad", "maximum").toDouble(), 5.0);

  // setOn sets the switch and runs its "light:" action, which logs "on".
  EXPECT_TRUE(model.setOn("swLight", true));
  EXPECT_TRUE(field(model, "swLight", "on").toBool());
  EXPECT_TRUE(model.setText("tvBody", "two\nlines"));
  EXPECT_EQ(field(model, "tvBody", "text").toString(), "two\nlines");
  const QVariantMap argument{{"section", 1}, {"row", 3.0}, {"userId", "u7"}};
  // The map reaches "pick:" as a Record. The journal shows it dumped with keys sorted and the
  // double 3.0 written as 3.
  EXPECT_TRUE(model.invoke("pick:", 4, argument));
  EXPECT_EQ(controller->journal,
            (std::vector<std::string>{"on", "typed two\nlines", R"(pick 4 {"row":3,"section":1,"userId":"u7"})"}));
}

}  // namespace
}  // namespace dialbridge
