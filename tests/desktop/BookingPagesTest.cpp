// The booking, notice, settings and information pages, pressed through offscreen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <ctime>
#include <memory>

#include "AppPageTest.h"
#include "DesktopApp.h"
#include "DesktopMessageComposer.h"
#include "DesktopSavePanel.h"
#include "QtTestSupport.h"
#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "booking/AboutViewController.h"
#include "booking/AccessCodeController.h"
#include "booking/CreateMeetController.h"
#include "booking/HelpViewController.h"
#include "booking/IntroduceViewController.h"
#include "booking/MJCodeManager.h"
#include "booking/MNoticeController.h"
#include "booking/SeriesBooking.h"
#include "booking/SetViewController.h"
#include "conference/HomeController.h"
#include "conference/MAccountManager.h"
#include "conference/MCodeManager.h"
#include "contacts/MessageViewController.h"
#include "platform/Pasteboard.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/TextFormat.h"
#include "simulator/GatewayServer.h"
#include "support/IcsReader.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

using test::click;
using test::findVisible;
using test::takeQtWarnings;
using test::waitFor;

// A screen without a page of its own standing in for the running list.
class ListStandIn : public ViewController {
 public:
  ListStandIn() {
    publishAction("back:", [this] { navigationController()->pop(); });
  }
  std::string className() const override { return "ListStandIn"; }
};

// The whole app on the embedded simulator, in a fresh home, drawn offscreen.
class BookingPagesTest : public test::AppPageTest {
 protected:
  // Pushes the booking form of "host" over a stand-in for the running list.
  std::shared_ptr<CreateMeetController> openForm() {
    app_->navigation().push(std::make_shared<ListStandIn>());
    auto form = std::make_shared<CreateMeetController>();
    form->strAccount = "host";
    app_->navigation().push(form);
    return form;
  }
  // Qt 6.4's file dialog warns when the suggested file does not exist yet; it still offers the name.
  static void expectOnlyTheDialogsWarnings() {
    std::vector<std::string> warnings = takeQtWarnings();
    std::erase_if(warnings,
                  [](const std::string& w) { return w.find("because it doesn't exist") != std::string::npos; });
    EXPECT_EQ(warnings, std::vector<std::string>{});
  }
};

// The notice of 80003, with HOME in the test home so that the save dialog first opens in its
// Documents.
class SaveDialogTest : public BookingPagesTest {
 protected:
  void SetUp() override {
    BookingPagesTest::SetUp();
    if (HasFatalFailure()) return;
    oldHome_ = qgetenv("HOME");
    qputenv("HOME", home().toLocal8Bit());
    auto notice = std::make_shared<MNoticeController>();
    notice->conference.strConferenceId = "80003";
    notice->conference.strStartTime = "2026-03-02 09:30:00";
    app_->navigation().push(notice);
    ASSERT_TRUE(settledOn("MNoticeController"));
  }
  void TearDown() override {
    qputenv("HOME", oldHome_);
    expectOnlyTheDialogsWarnings();
    BookingPagesTest::TearDown();
  }
  QString home() const { return QString::fromStdString(home_->path().string()); }
  static QString documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

  QByteArray oldHome_;
};

TEST_F(BookingPagesTest, EveryPageLoadsAndGoesBack) {
  NavigationController& nav = app_->navigation();
  nav.push(std::make_shared<AccessCodeController>());
  ASSERT_TRUE(settledOn("AccessCodeController"));
  ASSERT_TRUE(click(window_, "btShow"));
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "tbJCodeView") != nullptr; }));

  nav.push(std::make_shared<AboutViewController>());
  ASSERT_TRUE(settledOn("AboutViewController"));
  EXPECT_TRUE(textOf("lbContent").startsWith("V"));

  auto help = std::make_shared<HelpViewController>();
  nav.push(help);
  ASSERT_TRUE(settledOn("HelpViewController"));
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "tvContent") != nullptr; }, 10000))
      << "the embedded gateway serves the help page";

  nav.push(std::make_shared<IntroduceViewController>());
  ASSERT_TRUE(settledOn("IntroduceViewController"));
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "ivGuide0") != nullptr; }));

  auto notice = std::make_shared<MNoticeController>();
  notice->conference.strConferenceId = "70001";
  notice->conference.strNovotePwd = "3333";
  nav.push(notice);
  ASSERT_TRUE(settledOn("MNoticeController"));
  EXPECT_TRUE(waitFor([&] { return textOf("password2") == "3333"; }));
  ASSERT_TRUE(click(window_, "noticePeople:902"));
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "sheetCancel") != nullptr; }));
  ASSERT_TRUE(click(window_, "sheetCancel"));
  EXPECT_TRUE(waitFor([] { return Presenter::shared().topActionSheet() == nullptr; }));

  for (QString page : {"IntroduceViewController", "HelpViewController", "AboutViewController", "AccessCodeController",
                       "HomeController"}) {
    test::spin(250);  // the sheet has gone
    EXPECT_TRUE(click(window_, "back:"));
    EXPECT_TRUE(settledOn(page)) << page.toStdString();
  }
}

// The host books through the form: the date chooser slides up, a tap outside closes it, the
// wheels and the confirm button choose the end; the notice shows the new conference's
// passwords, and back leads past the form.
TEST_F(BookingPagesTest, BookingThroughThePagesShowsTheNotice) {
  NavigationController& nav = app_->navigation();
  auto form = openForm();
  ASSERT_TRUE(settledOn("CreateMeetController"));

  ASSERT_TRUE(click(window_, "btnStartTime"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "pickView4") != nullptr; }));
  ASSERT_TRUE(click(window_, "hideTheView:"));
  EXPECT_TRUE(waitFor([&] { return !form->datePicker()->isShown(); }));

  const double start = *form->startDate();
  ASSERT_TRUE(click(window_, "btnEndTime"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "pickView3") != nullptr; }));
  // The year wheel one down by keyboard: the end a year later.
  QQuickItem* yearWheel = findVisible(window_, "pickView0");
  ASSERT_NE(yearWheel, nullptr);
  yearWheel->forceActiveFocus();
  const int year = form->datePicker()->numberYear();
  QTest::keyClick(window_, Qt::Key_Down);
  ASSERT_TRUE(waitFor([&] { return form->datePicker()->numberYear() == year + 1; }));
  ASSERT_TRUE(click(window_, "btConfirm"));
  ASSERT_TRUE(waitFor([&] { return !form->datePicker()->isShown(); }));
  ASSERT_GT(*form->endDate(), start + 900);

  ASSERT_TRUE(click(window_, "btnCommit"));
  ASSERT_TRUE(settledOn("MNoticeController"))
      << (Presenter::shared().topAlert() ? Presenter::shared().topAlert()->message() : "");
  auto* notice = dynamic_cast<MNoticeController*>(nav.top());
  ASSERT_NE(notice, nullptr);
  for (const char* name : {"password0", "password1", "password2"})
    EXPECT_TRUE(waitFor([&] { return !textOf(name).isEmpty(); })) << name;
  EXPECT_EQ(textOf("number0").toStdString(), notice->conference.strConferenceId);
  ASSERT_TRUE(click(window_, "back:"));
  EXPECT_TRUE(settledOn("ListStandIn"));
}

// A weekly series of three through the pages: the repeat sheet, the count typed, the booking;
// the notice lists the three conferences and a row chooses what the group cards show.
TEST_F(BookingPagesTest, BookingASeriesThroughThePagesListsItsConferences) {
  NavigationController& nav = app_->navigation();
  auto form = openForm();
  ASSERT_TRUE(settledOn("CreateMeetController"));
  EXPECT_EQ(findVisible(window_, "tfRepeatCount"), nullptr) << "no repeat, no count";
  ASSERT_TRUE(click(window_, "btnRepeat"));
  ASSERT_TRUE(click(window_, "sheetButton3"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "tfRepeatCount") != nullptr; }));
  form->setText("tfRepeatCount", "");
  ASSERT_TRUE(test::type(window_, "tfRepeatCount", "3"));
  EXPECT_TRUE(waitFor([&] { return textOf("lbSeriesNote").startsWith("3 "); })) << textOf("lbSeriesNote").toStdString();
  ASSERT_TRUE(click(window_, "btnCommit"));
  ASSERT_TRUE(settledOn("MNoticeController"))
      << (Presenter::shared().topAlert() ? Presenter::shared().topAlert()->message() : "");
  auto* notice = dynamic_cast<MNoticeController*>(nav.top());
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice->series, nullptr);
  EXPECT_TRUE(waitFor([&] { return textOf("lbSeries") == "3 of 3 booked"; })) << textOf("lbSeries").toStdString();
  EXPECT_EQ(findVisible(window_, "btnSeriesRetry"), nullptr) << "nothing left to book";
  const std::string second = notice->series->entry(2)->conference.strConferenceId;
  QQuickItem* list = findVisible(window_, "tbOccurrences");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(waitFor([&] { return list->property("count").toInt() == 4; }));
  notice->invoke("selectOccurrence:", 2);
  EXPECT_TRUE(waitFor([&] { return textOf("number0").toStdString() == second; })) << textOf("number0").toStdString();
  ASSERT_TRUE(click(window_, "back:"));
  EXPECT_TRUE(settledOn("ListStandIn"));
  EXPECT_EQ(takeQtWarnings(), std::vector<std::string>{});
}

// Turning the month to one without the chosen day: the day wheel and the chosen day both go
// to the month's last day and stay there when the next month is longer again.
TEST_F(BookingPagesTest, TheDayWheelShowsTheDayChosenWhenTheMonthChangesItsLength) {
  auto form = std::make_shared<CreateMeetController>();
  form->strAccount = "host";
  app_->navigation().push(form);
  ASSERT_TRUE(settledOn("CreateMeetController"));
  ASSERT_TRUE(click(window_, "btnStartTime"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "pickView2") != nullptr; }));
  RDatePickView* chooser = form->datePicker();
  std::tm local{};
  local.tm_year = 2027 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 31;
  local.tm_hour = 10;
  local.tm_isdst = -1;
  chooser->setDate(static_cast<double>(std::mktime(&local)));
  QQuickItem* monthWheel = findVisible(window_, "pickView1");
  QQuickItem* dayWheel = findVisible(window_, "pickView2");
  ASSERT_TRUE(monthWheel && dayWheel);
  ASSERT_TRUE(waitFor([&] { return dayWheel->property("currentIndex").toInt() == 30; }));
  // Turning another wheel publishes the chooser anew; the day wheel keeps its rows (replacing its
  // model while rows were being made printed "DelegateModel::cancel: index out range").
  {
    QSignalSpy dayModel(dayWheel, SIGNAL(modelChanged()));
    QQuickItem* hourWheel = findVisible(window_, "pickView3");
    ASSERT_TRUE(hourWheel);
    hourWheel->forceActiveFocus();
    QTest::keyClick(window_, Qt::Key_Down);
    ASSERT_TRUE(waitFor([&] { return chooser->numberHour() == 12; }));
    QTest::keyClick(window_, Qt::Key_Up);
    ASSERT_TRUE(waitFor([&] { return chooser->numberHour() == 11; }));
    test::spin(300);
    EXPECT_EQ(dayModel.count(), 0);
  }
  monthWheel->forceActiveFocus();
  for (int month : {2, 3}) {
    SCOPED_TRACE(month);
    QTest::keyClick(window_, Qt::Key_Down);
    ASSERT_TRUE(waitFor([&] { return chooser->numberMonth() == month; }));
    test::spin(1000);  // the wheels come to rest
    EXPECT_EQ(chooser->numberDay(), 28);
    EXPECT_EQ(dayWheel->property("currentIndex").toInt(), 27);
  }
  ASSERT_TRUE(click(window_, "btConfirm"));
  ASSERT_TRUE(waitFor([&] { return !chooser->isShown(); }));
  EXPECT_EQ(form->btnStartTime.title, "2027-03-28 10:00");
}

// An invitation by text message: the number typed becomes a chip, the composer shows the
// recipients and the text, copies it, and the demo phone sends it over the simulator's line.
TEST_F(BookingPagesTest, ATextInvitationGoesThroughTheComposerToTheDemoPhone) {
  NavigationController& nav = app_->navigation();
  auto notice = std::make_shared<MNoticeController>();
  notice->conference.strConferenceId = "80001";
  notice->conference.strGeneralPwd = "5678";
  nav.push(notice);
  ASSERT_TRUE(settledOn("MNoticeController"));
  ASSERT_TRUE(click(window_, "noticePeople:901"));
  ASSERT_TRUE(click(window_, "sheetButton0"));
  ASSERT_TRUE(settledOn("MessageViewController"));
  auto* invitation = dynamic_cast<MessageViewController*>(nav.top());
  ASSERT_NE(invitation, nullptr);
  EXPECT_TRUE(waitFor([&] { return textOf("lbCount").endsWith("/140") || textOf("lbCount").endsWith("/70"); }));

  ASSERT_TRUE(test::type(window_, "tfPhone", "13800000001,"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "chip200") != nullptr; }));
  EXPECT_EQ(textOf("tfPhone"), "");
  // A refused number loses its comma in the field too.
  ASSERT_TRUE(test::type(window_, "tfPhone", "138,"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() != nullptr; }));
  EXPECT_TRUE(waitFor([&] { return textOf("tfPhone") == "138"; })) << textOf("tfPhone").toStdString();
  ASSERT_TRUE(click(window_, "alertButton0"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() == nullptr; }));
  invitation->setText("tfPhone", "");
  // The add button's sheet opens the account's contacts.
  ASSERT_TRUE(click(window_, "addContacts:"));
  // A second sheet in a session stands above the bottom edge like the first.
  ASSERT_TRUE(waitFor([&] {
    QObject* sheet = window_->findChild<QObject*>("choiceSheet");
    return sheet && sheet->property("opened").toBool();
  }));
  QQuickItem* choice = findVisible(window_, "sheetButton1");
  ASSERT_NE(choice, nullptr);
  EXPECT_LE(choice->mapToScene(QPointF(0, choice->height())).y(), window_->height());
  ASSERT_TRUE(click(window_, "sheetButton1"));
  ASSERT_TRUE(settledOn("CloudAddressBookController"));
  ASSERT_TRUE(click(window_, "back:"));
  ASSERT_TRUE(settledOn("MessageViewController"));
  ASSERT_TRUE(click(window_, "btnSend"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "composerOpen") != nullptr; }));
  EXPECT_EQ(textOf("composerRecipients"), "13800000001");
  EXPECT_EQ(textOf("composerBody").toStdString(), invitation->tvInput.text);

  ASSERT_TRUE(click(window_, "composerCopy"));
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "composerCopied") != nullptr; }));
  EXPECT_EQ(Pasteboard::general().string(), invitation->tvInput.text);
  EXPECT_EQ(textOf("composerCancel"), app_->text("desktop_done"));

  ASSERT_TRUE(click(window_, "composerOpen"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() != nullptr; }));
  EXPECT_EQ(Presenter::shared().topAlert()->message(), localized("message_note7"));
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "composerOpen") == nullptr; }));
  const auto texts = app_->simulator()->service().texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].to, "13800000001");
  EXPECT_EQ(texts[0].body, invitation->tvInput.text);
  ASSERT_TRUE(click(window_, "alertButton0"));

  // Escape is cancel, and reports cancelled; the page stays.
  ASSERT_TRUE(click(window_, "btnSend"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "composerCancel") != nullptr; }));
  test::key(window_, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() != nullptr; }));
  EXPECT_EQ(Presenter::shared().topAlert()->message(), localized("message_note6"));
  EXPECT_EQ(app_->simulator()->service().texts().size(), 1u);
  EXPECT_EQ(nav.top(), invitation);
}

TEST(DesktopMessageComposerTest, SmsAddressesEncodeTheNumbersAndTheBody) {
  EXPECT_EQ(DesktopMessageComposer::smsUrl({"13800000001", "+8613900000002"}, "Dial 400, then #8&9 = ok?"),
            "sms:13800000001,+8613900000002?body=Dial%20400%2C%20then%20%238%269%20%3D%20ok%3F");
  EXPECT_EQ(DesktopMessageComposer::smsUrl({"138 0000"}, "会议"), "sms:138%200000?body=%E4%BC%9A%E8%AE%AE");
}

// The language chosen in the settings changes the settings page and the home page under it.
// Each group's buttons; the dial link goes on the clipboard; "Add to calendar" opens the file
// dialog with the suggested name, and saving, a failed save and cancelling each end as the
// user expects.
TEST_F(BookingPagesTest, TheNoticeCopiesTheDialLinkAndSavesTheCalendarInvitationThroughTheFileDialog) {
  SettingsStore::standard().set(settings::kAccessCode, "4008190000");
  auto notice = std::make_shared<MNoticeController>();
  notice->conference.strConferenceId = "80003";
  notice->conference.strStartTime = "2026-03-02 09:30:00";
  notice->conference.strEndTime = "2026-03-02 10:30:00";
  app_->navigation().push(notice);
  ASSERT_TRUE(settledOn("MNoticeController"));
  for (int tag : {900, 901, 902}) {
    EXPECT_EQ(textOf(QString("addToCalendar:%1").arg(tag)), QString::fromStdString(localized("notice_btn_calendar")));
    EXPECT_EQ(textOf(QString("copyDialLink:%1").arg(tag)), QString::fromStdString(localized("notice_btn_link")));
  }

  ASSERT_TRUE(click(window_, "copyDialLink:901"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() != nullptr; }));
  EXPECT_EQ(Pasteboard::general().string(), "tel:4008190000,,80003%23");
  ASSERT_TRUE(click(window_, "alertButton0"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() == nullptr; }));

  DesktopSavePanel* panel = app_->savePanel();
  const QString folder = QString::fromStdString(home_->path().string());
  const struct {
    const char* name;
    QString file;  // empty: cancelled with Escape
    const char* message;
  } cases[] = {
      {"saved", folder + "/invite.ics", "notice_calendar_saved"},
      {"a folder that is not there", folder + "/missing/invite.ics", "notice_calendar_failed"},
      {"cancelled", QString(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::spin(250);  // the last dialog has gone
    ASSERT_TRUE(click(window_, "addToCalendar:900"));
    ASSERT_TRUE(waitFor([&] { return panel->shown() && findVisible(window_, "fileNameTextField") != nullptr; }))
        << "the file dialog shows";
    EXPECT_EQ(textOf("fileNameTextField"), "conference-80003-host.ics");
    EXPECT_EQ(panel->defaultSuffix(), "ics");
    if (c.file.isEmpty()) {
      test::key(window_, Qt::Key_Escape);
    } else {
      panel->save(QUrl::fromLocalFile(c.file));
    }
    ASSERT_TRUE(waitFor([&] { return findVisible(window_, "fileNameTextField") == nullptr; })) << "the dialog goes";
    EXPECT_FALSE(panel->shown());
    if (c.message == nullptr) {
      test::spin(100);
      EXPECT_EQ(Presenter::shared().topAlert(), nullptr) << "cancel says nothing";
      continue;
    }
    ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() != nullptr; }));
    const std::string message = Presenter::shared().topAlert()->message();
    const std::string expected = formatText(localized(c.message), {c.file.toStdString()});
    if (std::string(c.message) == "notice_calendar_saved") {
      EXPECT_EQ(message, expected);
      QFile file(c.file);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      test::IcsReader ics(file.readAll().toStdString());
      EXPECT_EQ(ics.event(ICAL_DTSTART_PROPERTY), "20260302T093000");
      EXPECT_EQ(ics.tzid(ICAL_DTSTART_PROPERTY), "Asia/Shanghai");
      EXPECT_EQ(ics.event(ICAL_URL_PROPERTY), "tel:4008190000,,80003%23");
    } else {
      EXPECT_EQ(message.rfind(formatText(localized(c.message), {""}), 0), 0u) << message;
      EXPECT_GT(message.size(), formatText(localized(c.message), {""}).size()) << "with the reason";
      EXPECT_FALSE(QFile::exists(c.file));
    }
    ASSERT_TRUE(click(window_, "alertButton0"));
    ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() == nullptr; }));
  }
  expectOnlyTheDialogsWarnings();
}

TEST_F(SaveDialogTest, TheSaveDialogSavesUnderANameTypedIntoIt) {
  window_->resize(400, 800);
  DesktopSavePanel* panel = app_->savePanel();
  const QString home = this->home();
  ASSERT_TRUE(QDir(home).mkpath("elsewhere"));
  const QString documents = this->documents();
  ASSERT_TRUE(documents.startsWith(home)) << documents.toStdString();
  const struct {
    const char* name;
    QString typed;
    QString file;  // where it lands (the first save goes to the folder the dialog opens in)
  } cases[] = {
      {"a name", "mycal.ics", documents + "/mycal.ics"},
      {"a name without its suffix", "plain", documents + "/plain.ics"},
      {"a full path", home + "/elsewhere/full.ics", home + "/elsewhere/full.ics"},
      {"a name, in the folder last saved to", "again.ics", home + "/elsewhere/again.ics"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::spin(250);  // the last dialog has gone
    ASSERT_TRUE(click(window_, "addToCalendar:900"));
    QQuickItem* field = nullptr;
    ASSERT_TRUE(waitFor([&] { return panel->shown() && (field = findVisible(window_, "fileNameTextField")); }));
    test::spin(350);
    // At phone width the whole dialog stays in the window and the type is written out.
    QQuickItem* type = findVisible(window_, "saveFileType");
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->property("truncated").toBool());
    const QRectF shown = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
    EXPECT_GE(shown.left(), 0);
    EXPECT_LE(shown.right(), window_->width());
    ASSERT_TRUE(click(window_, field));
    test::key(window_, Qt::Key_A, Qt::ControlModifier);
    test::key(window_, Qt::Key_Backspace);
    for (const QChar ch : c.typed) QTest::keyClick(window_, ch.toLatin1());
    test::key(window_, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !panel->shown(); })) << "Return saves";
    ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() != nullptr; }));
    EXPECT_EQ(Presenter::shared().topAlert()->message(),
              formatText(localized("notice_calendar_saved"), {c.file.toStdString()}));
    EXPECT_TRUE(QFile::exists(c.file));
    ASSERT_TRUE(click(window_, "alertButton0"));
    ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() == nullptr; }));
  }
}

// Going in and out of folders with more entries than the list shows, by the folder rows and the
// up button: each change empties the list and fills it anew, quietly.
TEST_F(SaveDialogTest, TheSaveDialogWalksFoldersFullOfFiles) {
  DesktopSavePanel* panel = app_->savePanel();
  for (const QString& folder : {documents() + "/a", documents() + "/a/b"}) {
    ASSERT_TRUE(QDir(folder).mkpath("."));
    for (int i = 0; i < 40; ++i)
      QFile(folder + QString("/f%1.ics").arg(i, 2, 10, QChar('0'))).open(QIODevice::WriteOnly);
  }
  ASSERT_TRUE(click(window_, "addToCalendar:900"));
  ASSERT_TRUE(waitFor([&] { return panel->shown(); }));
  // In the folder, its listing read: the first row is that folder's first entry (folders first).
  auto listing = [&](const QString& folder, const QString& first) {
    return waitFor([&] {
      QQuickItem* row = findVisible(window_, "saveEntry0");
      return textOf("saveFolder") == folder && row && row->property("fileName").toString() == first;
    });
  };
  const QString top = documents(), a = top + "/a", b = a + "/b";
  ASSERT_TRUE(listing(top, "a"));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(click(window_, findVisible(window_, "saveEntry0")));
    ASSERT_TRUE(listing(a, "b"));
    ASSERT_TRUE(click(window_, findVisible(window_, "saveEntry0")));
    ASSERT_TRUE(listing(b, "f00.ics"));
    ASSERT_TRUE(click(window_, findVisible(window_, "saveFolderUp")));
    ASSERT_TRUE(listing(a, "b"));
    ASSERT_TRUE(click(window_, findVisible(window_, "saveFolderUp")));
    ASSERT_TRUE(listing(top, "a"));
  }
  test::key(window_, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !panel->shown(); }));
}

TEST_F(BookingPagesTest, TheLanguageSheetRetextsThePages) {
  ASSERT_TRUE(click(window_, "openSet:"));
  ASSERT_TRUE(settledOn("SetViewController"));
  ASSERT_TRUE(click(window_, "language"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "sheetButton1") != nullptr; }));
  test::spin(300);
  ASSERT_TRUE(click(window_, "sheetButton1"));  // 简体中文
  EXPECT_TRUE(waitFor([&] { return LocalizationManager::shareManager().language() == "zh-Hans"; }));
  auto* stack = window_->findChild<QQuickItem*>("stack");
  ASSERT_NE(stack, nullptr);
  EXPECT_TRUE(waitFor([&] {
    auto* current = stack->property("currentItem").value<QQuickItem*>();
    return current &&
           current->property("titleText").toString() == QString::fromStdString(localized("setting_label_title"));
  }));
  EXPECT_TRUE(click(window_, "back:"));
  ASSERT_TRUE(settledOn("HomeController"));
  EXPECT_EQ(textOf("btnJoin").toStdString(), localized("home_btn_join"));
}

}  // namespace
}  // namespace dialbridge
