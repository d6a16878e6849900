// The entry screens against the simulated gateway through the real libcurl transport.
#include <gtest/gtest.h>

#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "booking/CreateMCodeController.h"
#include "conference/HomeController.h"
#include "conference/MCodeManager.h"
#include "contacts/MemoryAddressBookSource.h"
#include "contacts/PersonalAddressBook.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "screens/verification/PhoneVenderViewController.h"
#include "screens/verification/VenderViewController.h"
#include "simulator/GatewayServer.h"
#include "support/FakeTelephony.h"
#include "support/TempHome.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// The number that is verified during the test and then expected in the "telephone" setting.
constexpr char kPhone[] = "13900139000";

class EntryIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Any installed shared client would take the requests instead of libcurl, so the test stops
    // here before a server is started.
    ASSERT_EQ(HttpClient::shared(), nullptr) << "the real transport is under test";
    Presenter::shared().reset();
    SettingsStore& store = SettingsStore::standard();
    store.set("LocalLanguage", "en");
    store.set("accessCode", service::kDefaultAccessNumber);
    store.set("UUIDKEY", "6F9619FF-8B86-4011-B42D-00C04FC964FF");
    // Reloaded after "LocalLanguage" is set, so that localized() returns the English texts
    // compared below.
    LocalizationManager::shareManager().reloadLanguage();
    MCodeManager::resetShared();
    // An empty in-memory address book is installed before the shared instance is reset, so the
    // reset picks it up.
    PersonalAddressBook::setSource(std::make_shared<MemoryAddressBookSource>(std::vector<AddressBookPerson>{}));
    PersonalAddressBook::resetSharedInstance();

    sim::GatewayServer::Options options;
    VirtualLoop* loop = &home.loop();
    // The simulated service reads its time from the home's virtual loop, so its clock moves only
    // as the loop runs or advances.
    options.service.clock = [loop] { return loop->now(); };
    options.threads = 4;
    server = std::make_unique<sim::GatewayServer>(options);
    ASSERT_NE(server->start(0), 0);
    GatewayEndpoint::setBaseUrl(server->baseUrl());
  }
  void TearDown() override {
    server->stop();
    // Waits for any background address book load before the next test replaces the source and
    // resets the instance.
    PersonalAddressBook::waitForBackgroundLoad();
    Presenter::shared().reset();
  }

  // Runs the main loop until an alert shows; its message, or "" after 10 seconds.
  std::string awaitAlert() {
    // On a time-out the empty result fails the comparison with the expected localized text, so the
    // test reports a mismatch rather than hanging.
    home.loop().runUntil([] { return Presenter::shared().topAlert() != nullptr; }, 10.0);
    AlertView* alert = Presenter::shared().topAlert();
    return alert ? alert->message() : std::string();
  }
  ViewController* top() { return nav->top(); }

  test::TempHome home;
  test::FakeTelephony phone;
  std::unique_ptr<sim::GatewayServer> server;
  std::unique_ptr<NavigationController> nav;
};

TEST_F(EntryIntegrationTest, BindThePhoneAddAParticipantCodeAndEnterTheConference) {
  nav = std::make_unique<NavigationController>(std::make_shared<HomeController>());
  // Lets the home screen finish the work it queued while loading before any action is invoked.
  home.loop().runPending();
  auto* homeScreen = static_cast<HomeController*>(nav->root());
  Presenter& presenter = Presenter::shared();

  // Add 80001 / 5678: the phone must be verified first.
  homeScreen->invoke("createMeetingCode:");
  auto* create = dynamic_cast<CreateMCodeController*>(top());
  ASSERT_NE(create, nullptr);
  create->setText("tfCode", "80001");
  create->setText("tfPw", "5678");
  create->invoke("saveTheCode:");
  // With no telephone bound yet, saving raises createMC_note1; answering button 1 leads to phone
  // verification.
  ASSERT_EQ(presenter.topAlert()->message(), localized("createMC_note1"));
  presenter.answerAlert(1);

  auto* phoneScreen = dynamic_cast<PhoneVenderViewController*>(top());
  ASSERT_NE(phoneScreen, nullptr);
  phoneScreen->setText("tfInput", kPhone);
  phoneScreen->invoke("next:");
  // The gateway answers over the real transport on other threads, so the main loop has to run
  // until the alert appears.
  ASSERT_EQ(awaitAlert(), localized("phone_label_note3"));
  presenter.answerAlert(0);

  auto* codeScreen = dynamic_cast<VenderViewController*>(top());
  ASSERT_NE(codeScreen, nullptr);
  // Reads the code the simulated service delivered to kPhone; it is empty when the service never
  // called that number.
  auto delivered = server->service().latestAuthCode(kPhone);
  ASSERT_TRUE(delivered) << "the service called the phone with a code";
  codeScreen->setText("tfInput", *delivered);
  codeScreen->invoke("vender:");
  ASSERT_EQ(awaitAlert(), localized("vender_label_note2"));
  // A correct code binds the phone in settings before the success alert is even answered.
  EXPECT_EQ(SettingsStore::standard().get("telephone"), kPhone);
  presenter.answerAlert(0);
  ASSERT_EQ(top(), create) << "back on the code editor, which opened the verification";

  // The same save now passes the phone check, confirms with createMC_note3 and returns to the home
  // screen holding one join code.
  create->invoke("saveTheCode:");
  ASSERT_EQ(presenter.topAlert()->message(), localized("createMC_note3"));
  presenter.answerAlert(0);
  ASSERT_EQ(top(), homeScreen);
  ASSERT_EQ(MCodeManager::shareStance().MJoinCodes().size(), 1u);

  // Enter: the gateway accepts the announcement and the phone dials the access number.
  homeScreen->invoke("createMeeting:");
  // Stops at either outcome, a dial or an alert, so a failed entry reports its alert text instead
  // of running out of time with nothing to show.
  home.loop().runUntil([&] { return !phone.dialled().empty() || presenter.topAlert() != nullptr; }, 10.0);
  EXPECT_EQ(presenter.topAlert(), nullptr) << presenter.topAlert()->message();
  // The entry dials the default access number stored in SetUp, as a tel: URL.
  EXPECT_EQ(phone.dialled(), std::vector<std::string>{std::string("tel:") + service::kDefaultAccessNumber});
  EXPECT_FALSE(homeScreen->waitView()->isShown());
}

}  // namespace
}  // namespace dialbridge
