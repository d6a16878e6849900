// Cloud contacts and calling picked contacts in, against the simulated gateway through the
// real libcurl transport.
#include <gtest/gtest.h>

#include <algorithm>

#include "GatewayTest.h"
#include "app/LocalizationManager.h"
#include "booking/MNoticeController.h"
#include "conference/MeetingController.h"
#include "contacts/CloudAddressBookController.h"
#include "contacts/CloudContactsManager.h"
#include "contacts/JDPhonesController.h"
#include "contacts/MessageViewController.h"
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

class ContactsIntegrationTest : public test::GatewayTest {
 protected:
  // Reads the online users of the realtime model, which change only as the screen's polls are
  // answered.
  static bool inCall(const MeetingController& control, const std::string& telephone) {
    const auto& online = control.realTimeModel().rpOnlineUsers;
    return std::any_of(online.begin(), online.end(),
                       [&](const OnlineUserInfo& m) { return m.strTelephone == telephone; });
  }
};

TEST_F(ContactsIntegrationTest, KeptAccountContactsArePickedAndJoinTheConference) {
  // Fetch the account's contacts and keep three.
  auto fetch = std::make_shared<JDPhonesController>();
  fetch->selectType = 1;
  fetch->strAccount = "host";
  nav->push(fetch);
  // runUntil drives the real transport until the reply is handled and the wait view hides.
  ASSERT_TRUE(runUntil([&] { return !fetch->waitView()->isShown(); }));
  ASSERT_EQ(Presenter::shared().topAlert(), nullptr) << Presenter::shared().topAlert()->message();
  // The simulated gateway holds 12 contacts for "host"; three of them are kept.
  EXPECT_EQ(fetch->allDatasCount(), 12);
  for (const char* key : {"c-host-03/13800138003", "c-host-04/13800138004", "c-host-11/13800138011"})
    ASSERT_TRUE(fetch->tableSelectRow("tbContacts", 0, 0, key)) << key;
  // The commit saves the three and shows addressbk_note5. Its button closes the fetch screen,
  // leaving only the root.
  fetch->invoke("finishSelect:");
  ASSERT_NE(Presenter::shared().topAlert(), nullptr);
  EXPECT_EQ(Presenter::shared().topAlert()->message(), localized("addressbk_note5"));
  Presenter::shared().topAlert()->answer(0);
  ASSERT_EQ(nav->count(), 1);

  // Live control on 80001 as the running list opens it; the account button lists the three kept contacts.
  auto control = std::make_shared<MeetingController>();
  control->strCode = "80001";
  control->strAccount = "host";
  nav->push(control);
  // A zero advance runs what is already due on the loop before waiting for isStartConf.
  home.loop().advance(0);
  ASSERT_TRUE(runUntil([&] { return control->isStartConf(); }));
  // 13800138004 is not in the call yet, so the later check shows the call-in brought it in.
  ASSERT_FALSE(inCall(*control, "13800138004"));
  control->invoke("openAccountAddress:");
  auto* picker = dynamic_cast<CloudAddressBookController*>(nav->top());
  ASSERT_NE(picker, nullptr);
  // The three kept contacts have five numbers between them.
  EXPECT_EQ(picker->allDatasCount(), 5) << "one row per kept number";
  ASSERT_TRUE(picker->tableSelectRow("tbContacts", 0, 0, "c-host-04/13800138004"));
  ASSERT_TRUE(picker->tableSelectRow("tbContacts", 0, 0, "c-host-11/13800138011"));
  // Committing returns to the control, which sends the call-in command. Waiting until it stops
  // sending, with no alert, means the gateway accepted it.
  picker->invoke("finishSelect:");
  ASSERT_EQ(nav->top(), control.get());
  ASSERT_TRUE(control->isSendingCommand());
  ASSERT_TRUE(runUntil([&] { return !control->isSendingCommand(); }));
  EXPECT_EQ(Presenter::shared().topAlert(), nullptr);

  // They join once the call-in has gone through, seen by a later poll (each second of the
  // screen's clock waits for the poll it sent, so none is skipped however slow the replies).
  const double until = home.loop().now() + callInDelay + 2 * MeetingController::pollInterval(std::nullopt);
  while (home.loop().now() < until && !(inCall(*control, "13800138004") && inCall(*control, "13800138011"))) {
    home.loop().advance(1);
    // Each step waits for vIndicator to hide, that is for the poll it sent to be answered, before
    // advancing again.
    ASSERT_TRUE(runUntil([&] { return control->vIndicator.hidden; }));
  }
  EXPECT_TRUE(inCall(*control, "13800138004") && inCall(*control, "13800138011"));
}

TEST_F(ContactsIntegrationTest, AnInvitationByEmailReachesTheServicesOutbox) {
  SettingsStore::standard().set("accessCode", "4008101234");
  // From the notice of 80001: invite the participants by e-mail.
  auto notice = std::make_shared<MNoticeController>();
  notice->conference.strConferenceId = "80001";
  notice->conference.strGeneralPwd = "5678";
  notice->strAccount = "host";
  nav->push(notice);
  notice->invoke("noticePeople:", MNoticeController::kTagGeneral);
  ASSERT_NE(Presenter::shared().topActionSheet(), nullptr);
  // Sheet button 1 opens the e-mail invitation.
  Presenter::shared().topActionSheet()->answer(1);
  auto* invitation = topAs<MessageViewController>();
  ASSERT_NE(invitation, nullptr);

  // Typed one character at a time, ending with a comma. The next setText replaces the field text,
  // yet both addresses get mail, so the comma moved the first address out of the field.
  for (const char* c : {"l", "i", "@", "e", "x", "a", "m", "p", "l", "e", ".", "c", "n", ","})
    invitation->setText("tfPhone", invitation->tfPhone.text + c);
  invitation->setText("tfPhone", "wang@example.com");
  invitation->setText("tfTopic", "Weekly sync");
  invitation->invoke("setMeetTime:", MessageViewController::kTagTime);
  // A meeting time 7200 seconds after the loop's now, then the picker is dismissed.
  invitation->datePicker()->setDate(home.loop().now() + 7200);
  invitation->datePicker()->invoke("hideTheViewWithAnimation:");
  invitation->invoke("sendMessage:");
  ASSERT_TRUE(invitation->waitView()->isShown())
      << (Presenter::shared().topAlert() ? Presenter::shared().topAlert()->message() : "");
  ASSERT_TRUE(runUntil([&] { return Presenter::shared().topAlert() != nullptr; }));
  EXPECT_EQ(Presenter::shared().topAlert()->message(), localized("message_note10"));
  EXPECT_EQ(nav->top(), notice.get()) << "sent: the invitation closes";

  // The mails come in recipient order: the comma-ended address first, then the one left in the
  // field.
  const auto mails = server->service().outbox();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[0].to, "li@example.cn");
  EXPECT_EQ(mails[1].to, "wang@example.com");
  EXPECT_EQ(mails[0].subject, "Weekly sync");
  EXPECT_NE(mails[0].body.find("5678"), std::string::npos) << "the participants' password";
  const auto log = server->service().logLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "mail to wang@example.com: Weekly sync"), log.end());
}

}  // namespace
}  // namespace dialbridge
