// The client's command models and libcurl transport against the simulated gateway on loopback.
#include <gtest/gtest.h>

#include <algorithm>

#include "gateway/ConfRealTimeModel.h"
#include "gateway/CurlHttpClient.h"
#include "gateway/EndConfModel.h"
#include "gateway/EnterConfModel.h"
#include "gateway/GatewayEndpoint.h"
#include "gateway/HttpService.h"
#include "gateway/LoginModel.h"
#include "gateway/OrderConfModel.h"
#include "gateway/PhoneSetModel.h"
#include "gateway/QueryConfListModel.h"
#include "gateway/QueryContactsModel.h"
#include "gateway/SendEmailModel.h"
#include "gateway/WaitSysCallModel.h"
#include "simulator/GatewayServer.h"
#include "simulator/ShanghaiTime.h"
#include "support/TempHome.h"
#include "unity/RSA/CRSA.h"

namespace dialbridge::sim {
namespace {

// Collects the outcome of one HTTP request. done is set in both callbacks, so the wait in post()
// ends on success or failure, and body is filled only on success.
class Reply : public HttpServiceDelegate {
 public:
  void requestFinished(HttpServiceRequest& request) override {
    body = request.responseString();
    done = true;
  }
  void requestFailed(HttpServiceRequest&) override {
    failed = true;
    done = true;
  }
  bool done = false;
  bool failed = false;
  std::string body;
};

class GatewayIntegrationTest : public ::testing::Test {
 protected:
  GatewayIntegrationTest() : server_(options()) {
    // Port 0 lets the server pick a free port. LoginWithAccountsAndCodes asserts that a non-zero
    // port came back.
    port_ = server_.start(0);
    // Points the client's endpoint at this server and installs client_ as the shared HTTP client.
    // The destructor clears the shared client before stopping the server.
    GatewayEndpoint::setBaseUrl(server_.baseUrl());
    HttpClient::setShared(&client_);
  }
  ~GatewayIntegrationTest() override {
    HttpClient::setShared(nullptr);
    server_.stop();
  }

  GatewayServer::Options options() {
    GatewayServer::Options o;
    // The clock reads the test loop's time plus skew_ at each call, so changing skew_ in the
    // middle of a test moves the gateway's clock immediately.
    o.service.clock = [this] { return home_.loop().now() + skew_; };
    o.service.churnInterval = 0;
    o.service.log = [](const std::string&) {};
    o.threads = 4;
    return o;
  }

  // Posts a request text through the client's transport and returns the reply body.
  std::string post(const std::string& text, const std::string& url = GatewayEndpoint::url()) {
    Reply reply;
    auto handle = HttpService::grabURL(url, text, &reply, 1);
    EXPECT_TRUE(home_.loop().runUntil([&] { return reply.done; }, 20));
    EXPECT_FALSE(reply.failed);
    return reply.body;
  }

  template <class Model>
  std::string roundTrip(Model& model) {
    // The model serialises itself, the reply text is fed back into the same model, and rpresult is
    // returned. The result is "" when the reply set no result, such as an unreadable reply.
    model.jsonToModel(post(model.modelToJson()));
    return model.rpresult.value_or("");
  }

  std::string login(const std::string& id, const std::string& password) {
    LoginModel model;
    model.language = "zh_CN";
    model.loginId = id;
    model.password = password;
    roundTrip(model);
    // Combines the two fields as "result/loginType", for example "000/account", or "009/" when no
    // type comes back.
    return model.rpresult.value_or("") + "/" + model.rpLoginType.value_or("");
  }

  // ConfRealTimeModel as the live control screen sets it for each command.
  std::string control(ConfRealTimeModel& model, const char* command, const std::string& action,
                      const std::string& userId = "default") {
    model.command = command;
    model.action = action;
    model.userId = userId;
    // rpresult is cleared first, so a code left over from an earlier call cannot be returned if
    // this reply sets none.
    model.rpresult = "";
    return roundTrip(model);
  }
  std::string poll(ConfRealTimeModel& model) {
    model.command = ConfRealTimeModel::kQueryCommand;
    model.action = "default";
    return roundTrip(model);
  }
  // A linear search by user name. It returns nullptr when nobody of that name is in the list.
  static const OnlineUserInfo* member(const std::vector<OnlineUserInfo>& list, const std::string& name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& m) { return m.strUserName == name; });
    return it == list.end() ? nullptr : &*it;
  }

  // home_ and skew_ are declared before server_, so they are constructed before options() builds
  // the clock that reads them.
  test::TempHome home_;
  double skew_ = 0;
  GatewayServer server_;
  CurlHttpClient client_;
  int port_ = 0;
};

TEST_F(GatewayIntegrationTest, LoginWithAccountsAndCodes) {
  ASSERT_NE(port_, 0);
  EXPECT_EQ(login("host", "host123"), "000/account");
  EXPECT_EQ(login("host2", "host456"), "000/account");
  EXPECT_EQ(login("80001", "1234"), "000/conf_emcee");
  EXPECT_EQ(login("80001", "5678"), "000/conf_general");
  EXPECT_EQ(login("80003", "9012"), "000/conf_nonvote");
  EXPECT_EQ(login("host", "host456"), "009/");
  EXPECT_EQ(login("nobody", "x"), "009/");
}

TEST_F(GatewayIntegrationTest, RefusesBadSignaturesAndStaleTimestamps) {
  QueryContactsModel model;
  model.conferenceId = "80001";
  Json text = *parseJson(model.modelToJson());
  // Only the signature is overwritten, so the gateway must refuse with 006 and leave the contact
  // list empty.
  text["verifyData"] = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  model.jsonToModel(post(text.dump()));
  EXPECT_EQ(model.rpresult, "006");
  EXPECT_TRUE(model.rpContactDatas.empty());

  // 601 s is just past the timestamp window, so the login is refused with 005 until skew_ is
  // reset.
  skew_ = 601;  // the gateway's clock is ten minutes ahead of the phone's
  EXPECT_EQ(login("host", "host123"), "005/");
  skew_ = 0;
  EXPECT_EQ(login("host", "host123"), "000/account");
}

TEST_F(GatewayIntegrationTest, OneKeyEnterConfThenDialInJoinsTheConference) {
  EnterConfModel model;
  model.conferenceId = "80001";
  // The PIN is RSA-encrypted with the client's public key, as the app sends it. A failed
  // encryption leaves password empty, which the ASSERT catches.
  model.password = CRSA::shareInstance().encryptByRsa("5678", CRSA::kPublicKey);
  model.telephone = "13912345678";
  model.language = "zh_CN";
  ASSERT_TRUE(model.password);
  EXPECT_EQ(roundTrip(model), "000");

  // Simulates the phone dialling the access number. Advancing the loop by 1 lets the service
  // attach the call, which is then found in conference 80001.
  server_.service().phoneDialled("13912345678", "4008190000");
  home_.loop().advance(1);
  EXPECT_EQ(server_.service().phoneCall("13912345678").conferenceId, "80001");

  // A PIN encrypted correctly but wrong, and a password that is not base64, both give 009. An
  // unknown conference gives 010.
  model.password = CRSA::shareInstance().encryptByRsa("0000", CRSA::kPublicKey);
  EXPECT_EQ(roundTrip(model), "009");
  model.password = "not base64!";
  EXPECT_EQ(roundTrip(model), "009");
  model.conferenceId = "99999";
  EXPECT_EQ(roundTrip(model), "010");
}

TEST_F(GatewayIntegrationTest, OutboundNotifyRingsThePhone) {
  WaitSysCallModel model;
  model.accessCode = "4008190000";
  model.telephone = "13912345678";
  model.conferenceId = "80001";
  EXPECT_EQ(roundTrip(model), "000");
  // A successful notify leaves the phone's line ringing (Incoming).
  EXPECT_EQ(server_.service().phoneCall("13912345678").state, LineState::Incoming);
  model.conferenceId = "80003";
  // Conference 80003 is refused with 007, the same code the poll of 80003 and polls after
  // EndConference return.
  EXPECT_EQ(roundTrip(model), "007");
  model.conferenceId = "80001";
  model.telephone.reset();  // an unverified phone sends (null)
  EXPECT_EQ(roundTrip(model), "015");
}

TEST_F(GatewayIntegrationTest, StateQueryDeliversTheOrderedMembers) {
  ConfRealTimeModel model;
  model.conferenceId = "80001";
  ASSERT_EQ(poll(model), "000");
  EXPECT_EQ(model.rpConfProperty.strConferenceId, "80001");
  // The creation time is 2400 s before the loop's current time, formatted by
  // ShanghaiTime::dateTime.
  EXPECT_EQ(model.rpConfProperty.strCreateTime, ShanghaiTime::dateTime(home_.loop().now() - 2400));
  EXPECT_TRUE(model.rpConfProperty.blCount);
  EXPECT_FALSE(model.rpConfProperty.blLock || model.rpConfProperty.blMute || model.rpConfProperty.blRecord);
  ASSERT_EQ(model.rpOnlineUsers.size(), 6u);
  EXPECT_EQ(model.rpOnlineUsers[0].strUserName, "张伟");
  EXPECT_EQ(model.rpOnlineUsers[0].intRight, 1);
  EXPECT_EQ(model.rpOnlineUsers[1].strUserName, "李娜");
  EXPECT_EQ(model.rpOnlineUsers[5].strUserName, "陈静");
  EXPECT_EQ(member(model.rpOnlineUsers, "王芳")->itStatus, 1);
  ASSERT_EQ(model.rpOfflineUsers.size(), 2u);
  EXPECT_EQ(model.rpOfflineUsers[0].strUserName, "Sophie Martin");
  EXPECT_FALSE(model.rpOfflineUsers[0].strLeftTime.empty());

  model.conferenceId = "80003";
  EXPECT_EQ(poll(model), "007");
  // After a refused poll the model still holds the six members from the previous successful poll.
  EXPECT_EQ(model.rpOnlineUsers.size(), 6u);  // a refused poll leaves the lists alone
  model.conferenceId = "99999";
  EXPECT_EQ(poll(model), "010");
}

// A conference of 10,000 with 2,500 who left: the whole state reply (over 2 MB) is read.
TEST_F(GatewayIntegrationTest, StateOfALargeConferenceIsReadWhole) {
  GatewayServer::Options o = options();
  // A separate server is started with a 10,000-member conference. The base URL is pointed at it,
  // then restored at the end so the fixture's own server is used again.
  o.service.largeConference = {"90001", 10000, 100};
  GatewayServer large(o);
  ASSERT_GT(large.start(0), 0);
  GatewayEndpoint::setBaseUrl(large.baseUrl());
  ConfRealTimeModel model;
  model.conferenceId = "90001";
  ASSERT_EQ(poll(model), "000");
  EXPECT_EQ(model.rpOnlineUsers.size(), 10000u);
  // 2,500 members are expected in the offline list next to the 10,000 online.
  EXPECT_EQ(model.rpOfflineUsers.size(), 2500u);
  EXPECT_EQ(model.rpOnlineUsers[0].intRight, 1);
  GatewayEndpoint::setBaseUrl(server_.baseUrl());
}

TEST_F(GatewayIntegrationTest, ControlCommandsShowInTheNextPoll) {
  ConfRealTimeModel model;
  model.conferenceId = "80001";
  ASSERT_EQ(poll(model), "000");
  // User ids are taken from the first poll, because ControlMember and KickMember target members by
  // id.
  const std::string li = member(model.rpOnlineUsers, "李娜")->strUserID;
  const std::string emma = member(model.rpOnlineUsers, "Emma Wilson")->strUserID;

  EXPECT_EQ(control(model, "Command_TORVAN_LockConference", "lock"), "000");
  EXPECT_EQ(control(model, "Command_TORVAN_RecordConference", "start"), "000");
  EXPECT_EQ(control(model, "Command_TORVAN_PromptSwitch", "end"), "000");
  EXPECT_EQ(control(model, "Command_TORVAN_MuteConference", "mute"), "000");
  ASSERT_EQ(poll(model), "000");
  EXPECT_TRUE(model.rpConfProperty.blLock);
  EXPECT_TRUE(model.rpConfProperty.blRecord);
  // PromptSwitch "end" shows up as blCount false. Muting the conference turns a member's status to
  // 1.
  EXPECT_FALSE(model.rpConfProperty.blCount);
  EXPECT_TRUE(model.rpConfProperty.blMute);
  EXPECT_EQ(member(model.rpOnlineUsers, "David Chen")->itStatus, 1);

  // Locked: nobody is called in.
  model.telephone = "13912345678";
  // While the conference is locked, CallMember is refused with 012.
  EXPECT_EQ(control(model, "Command_TORVAN_CallMember", "ACTION_CALLMEMBER"), "012");
  EXPECT_EQ(control(model, "Command_TORVAN_LockConference", "unlock"), "000");
  EXPECT_EQ(control(model, "Command_TORVAN_MuteConference", "nomute"), "000");
  // An action MuteConference does not know gives 014.
  EXPECT_EQ(control(model, "Command_TORVAN_MuteConference", "loud"), "014");

  EXPECT_EQ(control(model, "Command_TORVAN_ControlMember", "nonvote", li), "000");
  EXPECT_EQ(control(model, "Command_TORVAN_KickMember", "ACTION_KICKMEMBER", emma), "000");
  // Kicking the same member again gives 013, because the member has already left.
  EXPECT_EQ(control(model, "Command_TORVAN_KickMember", "ACTION_KICKMEMBER", emma), "013");
  // ControlMember for the member "default" goes out without a userId.
  EXPECT_EQ(control(model, "Command_TORVAN_ControlMember", "talk"), "008");

  // Several callees go in one telephone field as name:number pairs separated by "|". Punctuation
  // is stripped, so "(010)123456" appears as 010123456 in the next poll.
  model.telephone = "Li:(010)123456|Wang:456789012";
  EXPECT_EQ(control(model, "Command_TORVAN_CallMember", "ACTION_CALLMEMBER"), "000");
  model.telephone = "Sophie Martin:+33199001234";
  EXPECT_EQ(control(model, "Command_TORVAN_CallMember", "ACTION_CALLMEMBER"), "000");
  model.telephone = "1234";
  // "1234" is refused with 015.
  EXPECT_EQ(control(model, "Command_TORVAN_CallMember", "ACTION_CALLMEMBER"), "015");
  // Advancing the loop by 3 lets the dialled calls connect before the next poll.
  home_.loop().advance(3);
  ASSERT_EQ(poll(model), "000");
  EXPECT_FALSE(model.rpConfProperty.blMute);
  EXPECT_EQ(member(model.rpOnlineUsers, "David Chen")->itStatus, 2);
  EXPECT_EQ(member(model.rpOnlineUsers, "李娜")->itStatus, 3);
  EXPECT_EQ(member(model.rpOnlineUsers, "Emma Wilson"), nullptr);
  // The kicked member heads the offline list. A member who had left and is called back appears
  // online and no longer offline.
  EXPECT_EQ(model.rpOfflineUsers[0].strUserName, "Emma Wilson");
  EXPECT_EQ(member(model.rpOnlineUsers, "Li")->strTelephone, "010123456");
  EXPECT_NE(member(model.rpOnlineUsers, "Wang"), nullptr);
  EXPECT_NE(member(model.rpOnlineUsers, "Sophie Martin"), nullptr);
  EXPECT_EQ(member(model.rpOfflineUsers, "Sophie Martin"), nullptr);
}

TEST_F(GatewayIntegrationTest, EndConferenceStopsIt) {
  EndConfModel end;
  end.conferenceId = "80001";
  EXPECT_EQ(roundTrip(end), "000");
  // Ending an already ended conference gives 020. After that, polls and control commands get 007.
  EXPECT_EQ(roundTrip(end), "020");
  ConfRealTimeModel model;
  model.conferenceId = "80001";
  EXPECT_EQ(poll(model), "007");
  EXPECT_EQ(control(model, "Command_TORVAN_LockConference", "lock"), "007");
  end.conferenceId = "99999";
  EXPECT_EQ(roundTrip(end), "010");
}

TEST_F(GatewayIntegrationTest, BookingAndListsCarryPasswordsTheClientCanRead) {
  const double now = home_.loop().now();
  OrderConfModel order;
  order.account = "host";
  order.startTime = ShanghaiTime::dateTime(now + 600);
  order.endTime = ShanghaiTime::dateTime(now + 1500);
  order.salutatory = "Quote \" and backslash \\ kept";
  order.recordFlag = "1";
  // Start at now+600 and end at now+1500 is 900 s, exactly 15 minutes, and is refused with 011.
  // End at now+1560 (16 minutes) is accepted.
  EXPECT_EQ(roundTrip(order), "011");  // 15 minutes exactly
  order.endTime = ShanghaiTime::dateTime(now + 1560);
  ASSERT_EQ(roundTrip(order), "000");
  EXPECT_EQ(order.rpConferenceId, "80010");
  // The service lists three credentials for the new conference, in the same order as the reply's
  // emcee, general and non-voting passwords.
  const auto credentials = server_.service().credentials("80010");
  ASSERT_EQ(credentials.size(), 3u);
  EXPECT_EQ(order.rpEmceepwd, credentials[0].password);
  EXPECT_EQ(order.rpGeneralpwd, credentials[1].password);
  EXPECT_EQ(order.rpNovotepwd, credentials[2].password);
  order.account = "nobody";
  // An unknown account cannot book and gets 019.
  EXPECT_EQ(roundTrip(order), "019");

  QueryConfListModel list;
  list.account = "host";
  list.status = "0";
  ASSERT_EQ(roundTrip(list), "000");
  // Status "0" lists the two booked conferences: 80003 with its fixed passwords, then the new
  // booking. The new booking's salutatory keeps its quote and backslash through JSON escaping both
  // ways.
  ASSERT_EQ(list.rpConfListData.size(), 2u);
  const MConfModel& booked = list.rpConfListData[0];
  EXPECT_EQ(booked.strConferenceId, "80003");
  EXPECT_EQ(booked.strEmceePwd, "1234");
  EXPECT_EQ(booked.strGeneralPwd, "5678");
  EXPECT_EQ(booked.strNovotePwd, "9012");
  EXPECT_EQ(booked.type, 1);
  EXPECT_EQ(list.rpConfListData[1].strSalutatory, "Quote \" and backslash \\ kept");
  EXPECT_EQ(list.rpConfListData[1].strHaveRecord, "1");
  EXPECT_EQ(list.rpConfListData[1].strEmceePwd, credentials[0].password);

  list.status = "1";
  ASSERT_EQ(roundTrip(list), "000");
  // Status "1" lists the one running conference, 80001, with its six participants.
  ASSERT_EQ(list.rpConfListData.size(), 1u);
  EXPECT_EQ(list.rpConfListData[0].strConferenceId, "80001");
  EXPECT_EQ(list.rpConfListData[0].strPartCount, "6");
  EXPECT_EQ(list.rpConfListData[0].type, 2);
  list.account = "nobody";
  // An unknown account gives 999, and the list from the previous call is cleared.
  EXPECT_EQ(roundTrip(list), "999");
  EXPECT_TRUE(list.rpConfListData.empty());
}

TEST_F(GatewayIntegrationTest, NotificationEmailGoesToTheOutbox) {
  SendEmailModel mail;
  mail.conferenceId = "80001";
  // Receivers are comma-separated, and each address gets its own outbox entry (two here).
  mail.receiver = "li.na@example.com,emma.wilson@example.com";
  mail.topic = "周会";
  mail.idType = "conf_nonvote";
  mail.accessCode = "4008190000";
  mail.confStartTime = "2025-12-06 15:00:00";
  mail.organizer = "张伟";
  ASSERT_EQ(roundTrip(mail), "000");
  const auto outbox = server_.service().outbox();
  ASSERT_EQ(outbox.size(), 2u);
  EXPECT_EQ(outbox[1].to, "emma.wilson@example.com");
  // With idType conf_nonvote, the mail body is expected to contain the password "9012".
  EXPECT_NE(outbox[1].body.find("9012"), std::string::npos);
  // An address without a dotted domain is refused with 018.
  mail.receiver = "li.na@example";
  EXPECT_EQ(roundTrip(mail), "018");
  mail.receiver = "li.na@example.com";
  mail.conferenceId = "99999";
  EXPECT_EQ(roundTrip(mail), "010");
}

// The client posts its JSON as application/x-www-form-urlencoded: bodies up to 1 MiB are
// answered whatever the content type says (the HTTP library's own form limit was 8 KiB).
TEST_F(GatewayIntegrationTest, LargeRequestsWithTheClientsHeadersUpToOneMiB) {
  SendEmailModel mail;
  mail.conferenceId = "80001";
  std::string receivers;
  // Fifty long addresses and a 6000-byte topic push the request past 8192 bytes, as the ASSERT
  // confirms. Fifty outbox entries follow.
  for (int i = 0; i < 50; ++i) {
    receivers += (i ? "," : "") + std::string("participant.") + std::to_string(i) + "@conference-guests.example.com";
  }
  mail.receiver = receivers;
  mail.topic = std::string(6000, 't');
  mail.idType = "conf_nonvote";
  mail.accessCode = "4008190000";
  mail.confStartTime = "2025-12-06 15:00:00";
  mail.organizer = "org";
  ASSERT_GT(mail.modelToJson().size(), 8192u);
  EXPECT_EQ(roundTrip(mail), "000");
  EXPECT_EQ(server_.service().outbox().size(), 50u);

  // Past 1 MiB the request is refused without a reply the client could read.
  mail.topic = std::string(1 << 20, 't');
  EXPECT_EQ(roundTrip(mail), "");
}

TEST_F(GatewayIntegrationTest, CloudContactsPerCodeAndAccount) {
  QueryContactsModel contacts;
  contacts.conferenceId = "80001";
  // queryType 0 looks up contacts by conference code. queryType 1 looks them up by account, with
  // conferenceId carrying the account name.
  contacts.queryType = 0;
  ASSERT_EQ(roundTrip(contacts), "000");
  ASSERT_EQ(contacts.rpContactDatas.size(), 6u);
  EXPECT_EQ(contacts.rpContactDatas[0]["userId"], "c-80001-01");
  contacts.conferenceId = "host";
  contacts.queryType = 1;
  ASSERT_EQ(roundTrip(contacts), "000");
  ASSERT_EQ(contacts.rpContactDatas.size(), 12u);
  EXPECT_EQ(contacts.rpContactDatas[5]["userName"], "Emma Wilson");
  EXPECT_EQ(contacts.rpContactDatas[5]["email"], "emma.wilson@example.com");
  contacts.conferenceId = "nobody";
  // An unknown account and an unknown conference code both give 999.
  EXPECT_EQ(roundTrip(contacts), "999");
  contacts.conferenceId = "99999";
  contacts.queryType = 0;
  EXPECT_EQ(roundTrip(contacts), "999");
}

TEST_F(GatewayIntegrationTest, PhoneVerificationWithTheDeliveredCode) {
  PhoneSetModel phone;
  phone.telephone = "13912345678";
  phone.jsonToModel(post(phone.modelToJson()));
  ASSERT_EQ(phone.rpresult, "000");
  // The first request has the service issue a code, which the test reads back from the service as
  // if it had been delivered.
  const auto code = server_.service().latestAuthCode("13912345678");
  ASSERT_TRUE(code);

  // Picks a code guaranteed to differ from the real one, so the first check must fail with 016.
  phone.authCode = *code == "000000" ? "111111" : "000000";
  phone.jsonToModelForCode(post(phone.modelToJsonForCode()));
  EXPECT_EQ(phone.rpresult, "016");
  phone.authCode = *code;
  phone.jsonToModelForCode(post(phone.modelToJsonForCode()));
  EXPECT_EQ(phone.rpresult, "000");
  phone.jsonToModelForCode(post(phone.modelToJsonForCode()));
  // The code is accepted once (000). Sending it again gives 017.
  EXPECT_EQ(phone.rpresult, "017");  // used up

  PhoneSetModel bad;
  bad.telephone = "12ab";
  bad.jsonToModel(post(bad.modelToJson()));
  // A telephone containing letters is refused with 015.
  EXPECT_EQ(bad.rpresult, "015");
}

TEST_F(GatewayIntegrationTest, ProbeAnswersWithoutContent) {
  Reply reply;
  // The probe uses the 5-second variant with tag 1004 and an empty body, and must answer 204 with
  // no content.
  auto handle = HttpService::grabURL5S(server_.baseUrl() + "/probe", "", &reply, 1004);
  ASSERT_TRUE(home_.loop().runUntil([&] { return reply.done; }, 10));
  EXPECT_FALSE(reply.failed);
  EXPECT_EQ(handle->responseStatusCode(), 204);
  EXPECT_EQ(reply.body, "");
}

}  // namespace
}  // namespace dialbridge::sim
