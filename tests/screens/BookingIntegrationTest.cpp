// Booking against the simulated gateway through the real libcurl transport.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/LocalizationManager.h"
#include "booking/CreateMeetController.h"
#include "booking/MNoticeController.h"
#include "conference/MAccountManager.h"
#include "conference/MUnstartListController.h"
#include "conference/MeetListController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "simulator/GatewayServer.h"
#include "support/TempHome.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// Bottom screen of the navigation stack, so the running list is pushed onto something; it only
// reports its class name.
class HomeStandIn : public ViewController {
 public:
  std::string className() const override { return "HomeStandIn"; }
};

TEST(BookingIntegrationTest, BookAConferenceSeeItsPasswordsAndFindItInTheBookedList) {
  // The test stops at once if a shared client is installed, because the requests must travel
  // through libcurl to the simulated server.
  ASSERT_EQ(HttpClient::shared(), nullptr) << "the real transport is under test";
  test::TempHome home;
  Presenter::shared().reset();
  SettingsStore::standard().set("LocalLanguage", "en");
  SettingsStore::standard().set("UUIDKEY", "6F9619FF-8B86-4011-B42D-00C04FC964FF");
  LocalizationManager::shareManager().reloadLanguage();
  MAccountManager::resetShared();

  sim::GatewayServer::Options options;
  VirtualLoop* loop = &home.loop();
  // The simulated service reads the same virtual clock the screens run on, so both sides agree on
  // what "now" is.
  options.service.clock = [loop] { return loop->now(); };
  options.threads = 2;
  sim::GatewayServer server(options);
  // A zero result from start fails the test before any screen sends a request.
  ASSERT_NE(server.start(0), 0);
  GatewayEndpoint::setBaseUrl(server.baseUrl());
  // Runs the virtual loop for up to 10 seconds until the wait view hides or an alert appears, so a
  // refused or failed request also ends the wait; false means neither happened.
  auto settled = [&](UIWaitView* wait) {
    return loop->runUntil([&] { return !wait->isShown() || Presenter::shared().topAlert() != nullptr; }, 10.0);
  };

  NavigationController nav(std::make_shared<HomeStandIn>());
  auto list = std::make_shared<MeetListController>();
  list->strAccount = "host";
  nav.push(list);
  ASSERT_TRUE(settled(list->waitView()));
  list->waitForSave();

  list->invoke("addMeetting:");
  auto* form = dynamic_cast<CreateMeetController*>(nav.top());
  ASSERT_NE(form, nullptr);
  form->setText("tfWelcome", "Quarterly review");
  // Moves the end to one hour after the start and confirms it, so the booking passes the form's
  // length check.
  form->invoke("setMeetTime:", CreateMeetController::kTagEnd);
  form->datePicker()->setDate(*form->startDate() + 3600);
  form->datePicker()->invoke("hideTheViewWithAnimation:");
  form->invoke("saveMeetInfo:");
  // Waits for the success title in the wait view; on timeout the failure message shows the top
  // alert, if any, to explain the refusal.
  ASSERT_TRUE(loop->runUntil([&] { return form->waitView()->waitTitle().text == localized("createM_note4"); }, 10.0))
      << (Presenter::shared().topAlert() ? Presenter::shared().topAlert()->message() : "no reply");
  // The notice replaces the form 1.5 seconds after success.
  loop->advance(1.5);

  auto* notice = dynamic_cast<MNoticeController*>(nav.top());
  ASSERT_NE(notice, nullptr);
  const std::string number = notice->conference.strConferenceId;
  ASSERT_FALSE(number.empty());
  std::vector<sim::ConferenceSummary> booked;
  // Queries the service itself so the notice's numbers and passwords can be compared with what it
  // stored.
  ASSERT_TRUE(server.service().listConferences("host", "0", booked).ok());
  auto it = std::find_if(booked.begin(), booked.end(), [&](const auto& c) { return c.conferenceId == number; });
  ASSERT_NE(it, booked.end()) << "the service has the booking";
  // Notice rows run host, general, listen-only, matched here to the service's three passwords in
  // that order.
  const std::string passwords[] = {it->emceePassword, it->generalPassword, it->listenPassword};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    Record group = notice->rowContent(notice->tbGroups, 0, row);
    EXPECT_EQ(group["number"], number);
    EXPECT_FALSE(passwords[row].empty());
    EXPECT_EQ(group["password"], passwords[row]) << "deciphered as the service made it";
  }
  EXPECT_EQ(it->salutatory, "Quarterly review");

  // Back from the notice skips the form and returns to the running list that opened it.
  notice->invoke("back:");
  ASSERT_EQ(nav.top(), list.get()) << "back past the form";
  list->invoke("openUnStartMList:");
  auto* bookedList = dynamic_cast<MUnstartListController*>(nav.top());
  ASSERT_NE(bookedList, nullptr);
  ASSERT_TRUE(settled(bookedList->waitView()));
  const auto& rows = bookedList->conferences();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const MConfModel& c) { return c.strConferenceId == number; }))
      << "the booking is in the booked list";
  server.stop();
  Presenter::shared().reset();
}

}  // namespace
}  // namespace dialbridge
