// Settings, access numbers, and the about, help and guide screens.
#include <gmock/gmock.h>

#include "ScreenTest.h"
#include "app/AppDelegate.h"
#include "app/ServiceConstants.h"
#include "booking/AboutViewController.h"
#include "booking/AccessCodeController.h"
#include "booking/HelpViewController.h"
#include "booking/IntroduceViewController.h"
#include "booking/MJCodeManager.h"
#include "booking/SetViewController.h"
#include "conference/HomeController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/IdleTimer.h"
#include "platform/UrlOpener.h"
#include "screens/verification/PhoneVenderViewController.h"

namespace dialbridge {
namespace {

// Stands in for the shared URL opener while the fixture lives: the constructor registers it, the
// destructor clears the registration, and each open call appends its URL and reports success, so
// tests can check which pages a screen tried to open and in what order.
class RecordingOpener : public UrlOpener {
 public:
  RecordingOpener() { UrlOpener::setShared(this); }
  ~RecordingOpener() override { UrlOpener::setShared(nullptr); }
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  // URLs in the order open received them; the list is never cleared, so a test sees everything
  // opened since the fixture was built.
  std::vector<std::string> opened;
};

class SettingsTest : public test::ScreenTest {
 protected:
  // The base setup runs first. The gateway base is then fixed so request URLs can be compared in
  // full, and the shared access-number manager is reset so numbers added by an earlier test do not
  // change the row counts here.
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
    MJCodeManager::resetShared();
  }

  // The home screen with the settings on top.
  SetViewController& openSettings() {
    // Each call replaces the whole stack, so screens opened earlier in the test are dropped and
    // the returned reference is to a new settings screen.
    nav = std::make_unique<NavigationController>(std::make_shared<HomeController>());
    // Lets the home screen's queued startup work finish before the settings are opened on top of
    // it.
    home.loop().runPending();
    Presenter::shared().reset();  // the first-run introduction is not under test
    // Goes through the home screen's own action, as a tap would. The dynamic_cast below turns a
    // failed push into a thrown error instead of a null dereference.
    nav->root()->invoke("openSet:");
    auto* settingsScreen = dynamic_cast<SetViewController*>(nav->top());
    if (settingsScreen == nullptr) throw std::runtime_error("the settings did not open");
    return *settingsScreen;
  }
  AccessCodeController& openAccess() {
    // A plain root under the access screen gives it somewhere to return to when it closes, which
    // the save tests count with nav->count().
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    nav->push(std::make_shared<AccessCodeController>());
    // static_cast relies on the access screen being the one just pushed.
    return *static_cast<AccessCodeController*>(nav->top());
  }
  // Reads only the "text" field of a row in the main table; the other fields (switch, arrow, on)
  // are read through rowContent directly.
  static std::string row(SetViewController& s, int section, int r) {
    return s.rowContent(s.tbMainView, section, r)["text"].get<std::string>();
  }

  // Declared before nav, and members are destroyed in reverse order: the screens go first and the
  // opener is unregistered after them.
  RecordingOpener browser;
  std::unique_ptr<NavigationController> nav;
};

TEST_F(SettingsTest, RowsShowTheStoredValues) {
  SetViewController& s = openSettings();
  EXPECT_EQ(s.lbTitle.text, text("setting_label_title"));
  // With no stored interval the row falls back to 5s, and the time button's title must show the
  // same text as the row.
  EXPECT_EQ(row(s, 0, 0), text("setting_cell0") + "5s") << "unset reads as 5s";
  EXPECT_EQ(s.btTime.title, row(s, 0, 0));
  // An unstored phone number shows the placeholder value text rather than an empty string.
  EXPECT_EQ(row(s, 0, 2), text("setting_cell2") + text("setting_cell_value"));
  EXPECT_EQ(s.numberOfSections(s.tbMainView), 3);
  // Section 1 row 0 is a switch without an arrow, while section 2 row 1 leads to another screen
  // and so has an arrow.
  EXPECT_TRUE(s.rowContent(s.tbMainView, 1, 0)["switch"].get<bool>());
  EXPECT_FALSE(s.rowContent(s.tbMainView, 1, 0)["arrow"].get<bool>());
  EXPECT_TRUE(s.rowContent(s.tbMainView, 2, 1)["arrow"].get<bool>());

  // Values changed elsewhere show when the screen appears again.
  settings().set("updateTime", "20s");
  settings().set("accessCode", "4008190000");
  settings().set("telephone", "13800138000");
  // Pushing and popping a plain screen makes the settings appear again, which is when they reread
  // the stored interval, access number and phone.
  nav->push(std::make_shared<test::RootScreen>());
  nav->pop();
  EXPECT_EQ(row(s, 0, 0), text("setting_cell0") + "20s");
  EXPECT_EQ(row(s, 0, 1), text("setting_cell1") + "4008190000");
  EXPECT_EQ(row(s, 0, 2), text("setting_cell2") + "13800138000");

  // Each stored language choice paired with the ending its row must show; "default" ends with the
  // localized note rather than a language name.
  const struct {
    const char* choice;
    std::string ending;
  } languages[] = {{"default", ": " + text("setting_note5")}, {"en", ": English"}, {"zh-Hans", ": 简体中文"}};
  // The language row is read straight after each set, without the screen appearing again in
  // between.
  for (const auto& c : languages) {
    SCOPED_TRACE(c.choice);
    settings().set("LocalLanguage", c.choice);
    EXPECT_EQ(row(s, 1, 1), text("setting_cell4") + c.ending);
  }
}

// Walks the five extras in section 1, rows 2 to 6. An absent key reads as on. The cell's own
// action with its tag stores "NO", and changeExtra: with the same tag stores "YES" again, so each
// call flips the stored value.
TEST_F(SettingsTest, LiveControlsExtrasAreOnUntilSwitchedOff) {
  SetViewController& s = openSettings();
  const struct {
    int row;
    const char* key;
    const char* text;
  } extras[] = {{2, "attendanceLedger", "setting_cell_attendance"},
                {3, "callerNames", "setting_cell_caller_names"},
                {4, "joinAlerts", "setting_cell_join_alerts"},
                {5, "endWarning", "setting_cell_end_warning"},
                {6, "callSummary", "setting_cell_call_summary"}};
  for (const auto& e : extras) {
    SCOPED_TRACE(e.key);
    Record cell = s.rowContent(s.tbMainView, 1, e.row);
    EXPECT_EQ(cell["text"], text(e.text));
    EXPECT_TRUE(cell["on"].get<bool>()) << "absent reads as on";
    s.invoke(cell["action"].get<std::string>(), cell["tag"].get<int>());
    EXPECT_EQ(settings().get(e.key), "NO");
    EXPECT_FALSE(s.rowContent(s.tbMainView, 1, e.row)["on"].get<bool>());
    s.invoke("changeExtra:", cell["tag"].get<int>());
    EXPECT_EQ(settings().get(e.key), "YES");
  }
  s.invoke("changeExtra:", 4 + 10);  // no such extra: nothing
}

TEST_F(SettingsTest, TheIntervalSheetStoresTheChoiceAndItsCancelNothing) {
  SetViewController& s = openSettings();
  const struct {
    int index;
    const char* stored;
  } cases[] = {{1, "10s"}, {2, "20s"}, {3, "20s"}, {0, "5s"}, {3, "5s"}};
  // The cases run in order and each depends on the value the previous one left. Index 3 is the
  // fourth title, cancel, so {3, "20s"} keeps the 20s stored by index 2, and the final {3, "5s"}
  // keeps the 5s just chosen by index 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // The fourth argument names the sheet to open. The sheet view stays shown until an answer
    // hides it again, cancel included.
    s.tableSelectRow("tbMainView", 0, 0, "updateTime");
    EXPECT_FALSE(s.vSheetView.hidden);
    EXPECT_EQ(sheet().title(), text("setting_note0"));
    EXPECT_EQ(sheet().buttonTitles(), (std::vector<std::string>{"5s", "10s", "20s", text("other_cancel")}));
    sheet().answer(c.index);
    EXPECT_TRUE(s.vSheetView.hidden);
    EXPECT_EQ(settings().get("updateTime"), c.stored);
    EXPECT_EQ(s.btTime.title, text("setting_cell0") + c.stored);
  }
}

// Each sheet marks the choice that stands now; a stored value that is none of them marks none.
TEST_F(SettingsTest, TheSheetsMarkTheChoiceThatStands) {
  SetViewController& s = openSettings();
  const struct {
    const char* key;
    const char* stored;  // nullptr: nothing stored
    int row[2];
    int checked;
  } cases[] = {
      {"updateTime", nullptr, {0, 0}, 0},      {"updateTime", "10s", {0, 0}, 1},
      {"updateTime", "7s", {0, 0}, -1},        {"LocalLanguage", "en", {1, 1}, 2},
      {"LocalLanguage", "zh-Hans", {1, 1}, 1}, {"LocalLanguage", nullptr, {1, 1}, 0},
  };
  // Checked indexes follow each sheet's button order. For the interval, no stored value marks 5s
  // at 0 and "7s" matches no button, giving -1. For the language, default is 0, simplified Chinese
  // 1 and English 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + (c.stored ? c.stored : "(none)"));
    // Absent cases remove the key rather than store an empty value, so the no-value path is really
    // taken.
    if (c.stored)
      settings().set(c.key, c.stored);
    else
      settings().remove(c.key);
    s.tableSelectRow("tbMainView", c.row[0], c.row[1], c.key == std::string("updateTime") ? "updateTime" : "language");
    EXPECT_EQ(sheet().checkedIndex(), c.checked);
    // Cancel closes the sheet so the next case opens a fresh one.
    sheet().cancel();
  }
}

TEST_F(SettingsTest, TheLanguageSwitchRetextsEveryOpenScreenAtOnce) {
  SetViewController& s = openSettings();
  auto* homeScreen = static_cast<HomeController*>(nav->root());
  // The stack starts in English, so the home screen below shows its English button title.
  EXPECT_EQ(homeScreen->btnAdd.title, "Add code");

  s.tableSelectRow("tbMainView", 1, 1, "language");
  EXPECT_EQ(sheet().tag(), SetViewController::kSheetLanguage);
  EXPECT_EQ(sheet().buttonTitles(),
            (std::vector<std::string>{text("setting_note5"), "简体中文", "English", text("other_cancel")}));
  // Index 1 is simplified Chinese. The texts of both the settings and the home screen beneath must
  // change without either being reopened, and the home picture loses its _en suffix.
  sheet().answer(1);
  EXPECT_EQ(settings().get("LocalLanguage"), "zh-Hans");
  EXPECT_EQ(LocalizationManager::shareManager().language(), "zh-Hans");
  EXPECT_EQ(s.lbTitle.text, "设置");
  EXPECT_EQ(row(s, 1, 1), text("setting_cell4") + ": 简体中文");
  EXPECT_EQ(homeScreen->btnAdd.title, text("home_btn_add")) << "the screen below changed too";
  EXPECT_NE(homeScreen->btnAdd.title, "Add code");
  EXPECT_EQ(homeScreen->ivIntroduce0.imageName, "introduce_home0.png");

  // Cancel changes no setting but still reloads the texts.
  settings().set("LocalLanguage", "en");
  // The stored value was changed without the sheet. Answering 3 (cancel) stores nothing, yet the
  // texts reload from the stored "en", so everything turns back to English.
  s.tableSelectRow("tbMainView", 1, 1, "language");
  sheet().answer(3);
  EXPECT_EQ(s.lbTitle.text, "Settings");
  EXPECT_EQ(homeScreen->btnAdd.title, "Add code");
  EXPECT_EQ(homeScreen->ivIntroduce0.imageName, "introduce_home0_en.png");

  // Stored access numbers show their built-in labels in the new language.
  s.tableSelectRow("tbMainView", 1, 1, "language");
  // After switching to Chinese again, the access row opens the numbers screen, and its built-in
  // labels show in Chinese.
  sheet().answer(1);
  s.tableSelectRow("tbMainView", 0, 1, "accessCode");
  auto* access = dynamic_cast<AccessCodeController*>(nav->top());
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->rowContent(access->tbJCodeView, 0, 2)["lbCountry"], "香港");
  EXPECT_EQ(access->lbTitle.text, text("access_label_title"));
}

TEST_F(SettingsTest, RowsOpenTheirScreensAndTheHotlineIsCalled) {
  // Each case starts from a fresh stack in its own language. The help row opens the guide in
  // English but the web help in Chinese. Selecting the keep-lit switch row (1, 0) pushes nothing,
  // so the settings stay on top.
  const struct {
    int section, row;
    const char* language;
    const char* opens;
  } cases[] = {{0, 1, "en", "AccessCodeController"},    {0, 2, "en", "PhoneVenderViewController"},
               {2, 0, "en", "IntroduceViewController"}, {2, 0, "zh-Hans", "HelpViewController"},
               {2, 1, "en", "AboutViewController"},     {1, 0, "en", "SetViewController"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opens) + " " + c.language);
    settings().set("LocalLanguage", c.language);
    // Reloading after the set makes the stored language current before the screens are built.
    LocalizationManager::shareManager().reloadLanguage();
    SetViewController& s = openSettings();
    s.tableSelectRow("tbMainView", c.section, c.row);
    EXPECT_EQ(nav->top()->className(), c.opens);
  }
  SetViewController& s = openSettings();
  // The hotline action dials through the phone fake with a tel: URL built from the service
  // constant.
  s.invoke("callTheMark:");
  EXPECT_EQ(phone.dialled(), std::vector<std::string>{std::string("tel:") + service::kHotline});
}

TEST_F(SettingsTest, TheKeepLitSwitchStoresTheSettingAndKeepsTheDisplayLit) {
  // Records each request to disable or enable the idle timer, in order. It is registered as the
  // shared timer before the settings open and cleared at the end, because it is a local destroyed
  // when the test returns.
  struct FakeIdleTimer : IdleTimer {
    std::vector<bool> calls;
    void setIdleTimerDisabled(bool disabled) override { calls.push_back(disabled); }
  } idle;
  IdleTimer::setShared(&idle);
  SetViewController& s = openSettings();
  // With no stored key the keep-lit switch starts off.
  EXPECT_FALSE(s.rowContent(s.tbMainView, 1, 0)["on"].get<bool>());
  s.invoke("changeHighLight:");
  EXPECT_EQ(settings().get("HIGHLIGHTKEY"), "YES");
  EXPECT_TRUE(s.rowContent(s.tbMainView, 1, 0)["on"].get<bool>());
  s.invoke("changeHighLight:");
  EXPECT_EQ(settings().get("HIGHLIGHTKEY"), "NO");
  EXPECT_FALSE(s.rowContent(s.tbMainView, 1, 0)["on"].get<bool>());
  // One timer call per toggle: disabled when switched on, enabled when switched off.
  EXPECT_EQ(idle.calls, (std::vector<bool>{true, false}));
  IdleTimer::setShared(nullptr);
}

TEST_F(SettingsTest, TheUsersOwnNumbersCanBeDeletedTheBuiltInOnesNot) {
  // Each added number goes to the front, so after the loop rows 0, 1 and 2 hold 10030, 10020 and
  // 10010. The 24 built-in rows follow, 27 in all.
  for (const char* own : {"10010", "10020", "10030"}) MJCodeManager::shareStance().addJCodeCode(own, "自定义");
  AccessCodeController& a = openAccess();
  ASSERT_EQ(a.numberOfRows(a.tbJCodeView, 0), 27);
  // Only the three own numbers at the top can be deleted, and the row's "deletable" field carries
  // the same flag.
  for (int r = 0; r < 27; ++r) EXPECT_EQ(a.canDeleteRow(a.tbJCodeView, 0, r), r < 3) << r;
  EXPECT_TRUE(a.rowContent(a.tbJCodeView, 0, 2)["deletable"].get<bool>());
  EXPECT_FALSE(a.rowContent(a.tbJCodeView, 0, 3)["deletable"].get<bool>());

  // Deleting row 2 (10010) first leaves row 0 in place, so 10030 can then be deleted at row 0.
  // That leaves 10020 at the top and 25 rows.
  a.tableDeleteRow("tbJCodeView", 0, 2, "10010");
  a.tableDeleteRow("tbJCodeView", 0, 0, "10030");
  ASSERT_EQ(a.numberOfRows(a.tbJCodeView, 0), 25);
  EXPECT_EQ(a.rowKey(a.tbJCodeView, 0, 0), "10020");
  // Row 1 is now the first built-in number; the delete request is ignored and the count stays at
  // 25.
  a.tableDeleteRow("tbJCodeView", 0, 1, a.rowKey(a.tbJCodeView, 0, 1));
  EXPECT_EQ(a.numberOfRows(a.tbJCodeView, 0), 25) << "a built-in number stays";
  // Dropping the shared manager makes the checks below read what the deletions saved.
  MJCodeManager::resetShared();
  EXPECT_FALSE(MJCodeManager::shareStance().contains("10030")) << "the deletion was saved";
  EXPECT_FALSE(MJCodeManager::shareStance().contains("10010"));
  EXPECT_TRUE(MJCodeManager::shareStance().contains("10020"));
}

TEST_F(SettingsTest, OnlyWhatAPhoneCanDialIsSavedAsAnAccessNumber) {
  // A stored number that the refused inputs must leave untouched.
  settings().set("accessCode", "4008190000");
  const struct {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"12", nullptr},
      {"ab-c 9", nullptr},
      {"4008l90000", nullptr},
      {"86+4008190000", nullptr},
      {",4008190000", nullptr},
      {"1234567890123456", nullptr},
      {"95588", "95588"},
      {" +86 400-819-0001 ", "+864008190001"},
      {"4008190002,,80003", "4008190002,,80003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Cleared for each case so expectNotice and alert() see only this case's notice.
    Presenter::shared().reset();
    const std::size_t before = MJCodeManager::shareStance().mJCodes().size();
    AccessCodeController& screen = openAccess();
    screen.setText("tfJcode", c.typed);
    screen.invoke("login:");
    // A refused number shows access_note4 and changes neither the stored access number nor the
    // list; answering the notice leaves the screen open. An accepted number is stored with spaces
    // and dashes dropped, so " +86 400-819-0001 " becomes "+864008190001", and it becomes the
    // first saved row.
    if (c.stored == nullptr) {
      expectNotice("access_note4");
      EXPECT_EQ(settings().get("accessCode"), "4008190000");
      EXPECT_EQ(MJCodeManager::shareStance().mJCodes().size(), before);
      alert().answer(0);
      EXPECT_EQ(nav->top(), &screen) << "the screen stays for a correction";
    } else {
      expectNotice("access_note1");
      EXPECT_EQ(settings().get("accessCode"), c.stored);
      EXPECT_EQ(MJCodeManager::shareStance().mJCodes().front().mJCode, c.stored);
    }
  }
}

TEST_F(SettingsTest, SavingStoresANewNumberFirstAndMakesItTheAccessNumber) {
  settings().set("accessCode", "4008190000");
  AccessCodeController& a = openAccess();
  // Opening prefills the field with the stored access number, focuses it and shows the clear
  // button; clearing hides the button again.
  EXPECT_EQ(a.tfJcode.text, "4008190000");
  EXPECT_TRUE(a.tfJcode.focused);
  EXPECT_FALSE(a.btClear.hidden);
  a.invoke("clearInput:");
  EXPECT_TRUE(a.btClear.hidden);
  // An empty field shows access_note0 and saves nothing, so the screen is still on top after the
  // notice is answered.
  a.invoke("login:");
  expectNotice("access_note0");
  alert().answer(0);
  EXPECT_EQ(nav->top(), &a) << "an empty number saves nothing";

  const struct {
    const char* number;
    int rows;  // afterwards
  } cases[] = {{"85230080000", 24}, {"5550100", 25}, {"5550100", 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    AccessCodeController& screen = openAccess();
    screen.setText("tfJcode", c.number);
    screen.invoke("login:");
    expectNotice("access_note1");
    EXPECT_EQ(settings().get("accessCode"), c.number);
    EXPECT_EQ(screen.numberOfRows(screen.tbJCodeView, 0), c.rows);
    alert().answer(0);
    // Answering the success notice closes the access screen, leaving only the plain root.
    EXPECT_EQ(nav->count(), 1) << "the answer closes the screen";
  }
  const auto& stored = MJCodeManager::shareStance().mJCodes();
  // The newest saved number heads the list, with the default label from access_note2.
  EXPECT_EQ(stored.front(), (MJCodeModel{"5550100", text("access_note2")}));
}

TEST_F(SettingsTest, TheDropDownFillsTheFieldAndTwoNumbersCarryANotice) {
  // Adds the number that carries its own notice, so it can be picked from the list.
  MJCodeManager::shareStance().addJCodeCode(service::kMacauAccessNumber, "自定义");
  AccessCodeController& a = openAccess();
  // The list starts hidden. showAccountView: toggles it, and the arrow image and a height of 360
  // follow its state.
  EXPECT_TRUE(a.tbJCodeView.hidden);
  a.invoke("showAccountView:");
  EXPECT_FALSE(a.tbJCodeView.hidden);
  EXPECT_DOUBLE_EQ(a.tbJCodeView.height, 360);
  EXPECT_EQ(a.btShow.imageName, "row_top.png");
  a.invoke("showAccountView:");
  EXPECT_TRUE(a.tbJCodeView.hidden);
  EXPECT_EQ(a.btShow.imageName, "row_bottom.png");

  // The last built-in row. Together with row 2 and the added number it gives one case per outcome:
  // a generic notice, a number's own notice, and no notice.
  const std::string southAfrica = MJCodeManager::builtInRows().back().number;
  const struct {
    std::string number;
    std::optional<std::string> notice;
  } cases[] = {{southAfrica, text("access_note3")},
               {service::kMacauAccessNumber, std::string(service::kMacauNotice)},
               {MJCodeManager::builtInRows()[2].number, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    Presenter::shared().reset();
    // Each selection hides the list, so it is opened again first. The key argument picks the
    // number, since the row index is 0 in every case.
    a.invoke("showAccountView:");
    a.tableSelectRow("tbJCodeView", 0, 0, c.number);
    EXPECT_EQ(a.tfJcode.text, c.number);
    EXPECT_TRUE(a.tbJCodeView.hidden);
    if (c.notice) {
      ASSERT_EQ(alertCount(), 1u);
      EXPECT_EQ(alert().message(), *c.notice);
    } else {
      EXPECT_EQ(alertCount(), 0u);
    }
  }
  // Choosing only fills the field; nothing is saved until login:.
  EXPECT_NE(settings().get("accessCode"), southAfrica) << "choosing saves nothing";
}

TEST_F(SettingsTest, AboutShowsTheBuildVersionAndOpensPrivacyAndTheWebSite) {
  nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
  auto about = std::make_shared<AboutViewController>();
  nav->push(about);
  // The version label is "V" followed by the bundle version, which must have three numeric parts.
  EXPECT_EQ(about->lbContent.text, std::string("V") + AppDelegate::bundleVersion());
  EXPECT_THAT(about->lbContent.text, ::testing::MatchesRegex(R"(V[0-9]+\.[0-9]+\.[0-9]+)"));
  EXPECT_EQ(about->lbTitle.text, text("setting_cell7"));
  // The site link goes through the shared opener, so the recording fixture sees it.
  about->invoke("openUrl:");
  EXPECT_EQ(browser.opened, std::vector<std::string>{service::kWebSite});
  about->invoke("showPrivacy:");
  // Privacy reuses the help screen with controllerType 1, which fetches the privacy page under the
  // gateway base set in SetUp.
  auto* privacy = dynamic_cast<HelpViewController*>(nav->top());
  ASSERT_NE(privacy, nullptr);
  EXPECT_EQ(privacy->controllerType, 1);
  EXPECT_EQ(privacy->lbTitle.text, text("setting_cell8"));
  EXPECT_EQ(http.last().request().url, "http://gateway.test/confmobilegw/ios/private.html");
}

TEST_F(SettingsTest, HelpIsFetchedFreshAndAFailureOffersARetry) {
  nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
  auto help = std::make_shared<HelpViewController>();
  nav->push(help);
  // Pushing the help screen sends one request at once: a GET with no-cache and a 20 second
  // timeout. The spinner shows until a reply arrives.
  ASSERT_EQ(http.count(), 1u);
  const HttpRequest& request = http.last().request();
  EXPECT_EQ(request.url, "http://gateway.test/confmobilegw/ios/help.htm");
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(test::FakeHttpClient::header(http.last(), "Cache-Control"), "no-cache");
  EXPECT_DOUBLE_EQ(request.timeoutSeconds, 20);
  EXPECT_FALSE(help->pgLoading.hidden);

  const struct {
    const char* name;
    std::optional<std::string> body;  // none: no reply
    int status;
  } failures[] = {{"no reply", std::nullopt, 0}, {"not found", "<p>Not found</p>", 404}, {"empty page", "", 200}};
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    if (f.body) {
      http.respondToLast(*f.body, f.status);
    } else {
      http.failLast();
    }
    // A failure hides the content and the spinner and shows the failure text with a retry button.
    // Retry hides the failure text and leaves exactly one request pending.
    EXPECT_TRUE(help->tvContent.hidden);
    EXPECT_FALSE(help->lbFailure.hidden);
    EXPECT_FALSE(help->btRetry.hidden);
    EXPECT_TRUE(help->pgLoading.hidden);
    help->invoke("retry:");
    EXPECT_TRUE(help->lbFailure.hidden);
    EXPECT_EQ(http.pendingCount(), 1u);
  }
  // The shown text keeps the heading and paragraph but drops the script and the remote image.
  http.respondToLast(R"(<h1>Help</h1><script>alert(1)</script><img src="http://x/y.png"><p>Dial in</p>)");
  EXPECT_FALSE(help->tvContent.hidden);
  EXPECT_TRUE(help->btRetry.hidden);
  EXPECT_EQ(help->tvContent.text, "<h1>Help</h1><p>Dial in</p>");

  // The javascript: link must not reach the opener. The https link does, and openInBrowser: then
  // opens the help page's own URL, giving the two entries expected below in that order.
  help->invoke("openLink:", 0, Record{{"url", "javascript:alert(1)"}});
  help->invoke("openLink:", 0, Record{{"url", "https://help.example/more"}});
  help->invoke("openInBrowser:");
  EXPECT_EQ(browser.opened,
            (std::vector<std::string>{"https://help.example/more", "http://gateway.test/confmobilegw/ios/help.htm"}));
}

TEST_F(SettingsTest, TheGuideShowsEnglishPicturesInEnglish) {
  const struct {
    const char* language;
    const char* suffix;
  } cases[] = {{"en", "_en"}, {"zh-Hans", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    settings().set("LocalLanguage", c.language);
    LocalizationManager::shareManager().reloadLanguage();
    // Built after the language reload so the guide is laid out in the chosen language.
    nav = std::make_unique<NavigationController>(std::make_shared<IntroduceViewController>());
    auto* guide = static_cast<IntroduceViewController*>(nav->top());
    // Step i uses picture introdu<i> with the language suffix and the note pair 2i+1, 2i+2: step 0
    // uses notes 1 and 2, step 1 notes 3 and 4.
    for (int i = 0; i < IntroduceViewController::kSteps; ++i) {
      EXPECT_EQ(guide->ivGuide[i].imageName, "introdu" + std::to_string(i) + c.suffix + ".png");
      EXPECT_EQ(guide->lbGuideTitle[i].text, text(("introduce_note" + std::to_string(2 * i + 1)).c_str()));
      EXPECT_EQ(guide->lbGuideText[i].text, text(("introduce_note" + std::to_string(2 * i + 2)).c_str()));
    }
    EXPECT_THAT(guide->lbVersion.text, ::testing::HasSubstr(AppDelegate::bundleVersion()));
  }
}

}  // namespace
}  // namespace dialbridge
