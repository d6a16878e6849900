/*
 * Pins the exact JSON text each gateway request model writes, so that field order, omitted fields,
 * escaping and signing are all checked byte for byte. Each case builds a model through the
 * fixture's make(), which fixes serialId so the signed input is known. It then compares
 * modelToJson() against a template whose {ts}, {sig}, {digest} and {null} placeholders are filled
 * from kStamp and the local hmac helper. The fixture stores a device id before every test and
 * holds a TempHome whose virtual loop the timestamps follow. Other tests cover escaping round
 * trips, timestamp formatting under several TZ values, serial creation and the state a model keeps
 * between sends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "gateway/ConfRealTimeModel.h"
#include "gateway/EndConfModel.h"
#include "gateway/EnterConfModel.h"
#include "gateway/LoginModel.h"
#include "gateway/OrderConfModel.h"
#include "gateway/PhoneSetModel.h"
#include "gateway/QueryConfListModel.h"
#include "gateway/QueryContactsModel.h"
#include "gateway/SendEmailModel.h"
#include "gateway/WaitSysCallModel.h"
#include "platform/SettingsStore.h"
#include "support/TempHome.h"
#include "unity/Base64.h"
#include "unity/HmacSHA1Service.h"

namespace dialbridge {
namespace {

// The virtual clock's start, 2025-12-06 05:46:40 UTC, in Shanghai.
constexpr char kStamp[] = "20251206134640";

// Rebuilds a signature the way the expected texts need it: HMAC-SHA1 of text under the fixed key,
// then Base64. The templates are filled from this helper rather than from stored constants.
std::string hmac(const std::string& text) {
  return Base64::stringByEncodingData(HmacSHA1Service::hmacSHA1Ecode("qarvel_signer", text));
}

// The next search starts after the inserted text, so a replacement that contains from is not
// scanned again. Example: replacing "{ts}" in "{ts}-{ts}" takes two passes and leaves two stamps.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

class RequestTextTest : public ::testing::Test {
 protected:
  // terminateId in the login and phone-set texts comes from this stored id. One test changes it,
  // and this resets it for the next test.
  void SetUp() override { SettingsStore::standard().set(settings::kUUIDKey, "DEVICE-ID"); }

  // Fixes the model's serial so the text is known.
  template <typename Model>
  Model make() {
    Model m;
    m.serialId = "S-1";
    return m;
  }

  // Provides the virtual loop whose clock the models read; SerialIsMadeOncePerModel advances it to
  // move the timestamp.
  test::TempHome home_;
};

// Fixed vectors check the signing primitives on their own. The template test below recomputes its
// values with the same helper on both sides, so it could not catch a wrong key or input order.
TEST_F(RequestTextTest, SignatureAndDigestMatchKnownValues) {
  // Computed independently of the client for these inputs.
  EXPECT_EQ(CommonRequest::signature("TORVAN_MOBILEAPP", "Command_TORVAN_LoginAuthen", kStamp, "S-1"),
            "Yzb2IVg6NtXoqDEI8VpOexAUP2E=");
  // The template test rebuilds this digest from loginId, password, a fixed text and the stamp,
  // joined in that order with no separators.
  EXPECT_EQ(LoginModel::passwordDigest("host1", "secret", kStamp), "Watx/Lke3DCbpOk0eUxv6WEbXGi=");
}

// Each row pairs a command with a builder and the exact text it must produce. modelToJson leaves
// out the fields a command does not use, so together the rows record which fields each command
// sends and in what order.
TEST_F(RequestTextTest, EveryCommandFillsItsTemplateExactly) {
  struct Row {
    std::string command;
    std::function<std::string()> build;
    std::string expected;  // {ts}, {sig} and {digest} stand for the computed values
  };
  // Every text opens with sender and command, and most end with timestamp, serialId and verifyData
  // in that order. Rows that put extData or other fields among these spell their whole ending out.
  const std::string head = R"({"sender":"TORVAN_MOBILEAPP","command":")";
  const std::string tail = R"("timestamp":"{ts}","serialId":"S-1","verifyData":"{sig}"})";
  // One ConfRealTimeModel builder serves many commands, and the model decides from command and
  // action which fields to write. With identical inputs, the query sends only conferenceId,
  // CallMember sends the telephone list and KickMember sends userId.
  auto realtime = [this](const char* command, const char* action, const char* userId) {
    // The closure copies the three pointers. They point at string literals, which have static
    // storage, so they outlive the closure.
    return [=, this] {
      auto m = make<ConfRealTimeModel>();
      m.command = command;
      m.conferenceId = "8001";
      m.action = action;
      m.userId = userId;
      m.telephone = "Ann:139|Bob:138";
      return m.modelToJson();
    };
  };
  // Rows run in order and share the settings store, so a row that changes a setting must restore
  // it before it returns.
  std::vector<Row> rows = {
      {"Command_TORVAN_LoginAuthen",
       [this] {
         auto m = make<LoginModel>();
         m.language = "zh_CN";
         m.loginId = "host1";
         m.password = "secret";
         m.telephone = "13800000000";  // never sent
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_LoginAuthen","loginId":"host1","password":"{digest}","language":"zh_CN",)" +
           R"("timestamp":"{ts}","serialId":"S-1","extData":{"terminateId":"DEVICE-ID"},"verifyData":"{sig}"})"},
      {"Command_TORVAN_OneKeyEnterConf",
       [this] {
         // An unset field is written as the quoted text (null), not as JSON null or an empty
         // string. The {null} placeholder stands for that text.
         auto m = make<EnterConfModel>();
         m.conferenceId = "123456";
         m.password = "ENC+/==";
         m.language = "zh_CN";  // telephone never set
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_OneKeyEnterConf","conferenceId":"123456","password":"ENC+/==",)" +
           R"("telephone":"{null}","language":"zh_CN",)" + tail},
      {"Command_TORVAN_OutboundNotify",
       [this] {
         auto m = make<WaitSysCallModel>();
         m.accessCode = "4008190000";
         m.telephone = "13800000000";
         m.conferenceId = "123456";
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_OutboundNotify","accessCode":"4008190000","telephone":"13800000000",)" +
           R"("conferenceId":"123456",)" + tail},
      {"Command_TORVAN_QueryConfRealtimeInfo", realtime("Command_TORVAN_QueryConfRealtimeInfo", "default", "u7"),
       head + R"(Command_TORVAN_QueryConfRealtimeInfo","conferenceId":"8001",)" + tail},
      {"Command_TORVAN_CallMember", realtime("Command_TORVAN_CallMember", "ACTION_CALLMEMBER", "default"),
       head + R"(Command_TORVAN_CallMember","conferenceId":"8001","telephone":"Ann:139|Bob:138",)" + tail},
      {"Command_TORVAN_KickMember", realtime("Command_TORVAN_KickMember", "ACTION_KICKMEMBER", "u7"),
       head + R"(Command_TORVAN_KickMember","conferenceId":"8001","userId":"u7",)" + tail},
      {"Command_TORVAN_ControlMember", realtime("Command_TORVAN_ControlMember", "listen", "u7"),
       head + R"(Command_TORVAN_ControlMember","conferenceId":"8001","userId":"u7","action":"listen",)" + tail},
      // A member whose id is the text "default" goes out without its id.
      {"Command_TORVAN_ControlMember", realtime("Command_TORVAN_ControlMember", "nonvote", "default"),
       head + R"(Command_TORVAN_ControlMember","conferenceId":"8001","action":"nonvote",)" + tail},
      {"Command_TORVAN_LockConference", realtime("Command_TORVAN_LockConference", "lock", "default"),
       head + R"(Command_TORVAN_LockConference","conferenceId":"8001","action":"lock",)" + tail},
      {"Command_TORVAN_MuteConference", realtime("Command_TORVAN_MuteConference", "nomute", "default"),
       head + R"(Command_TORVAN_MuteConference","conferenceId":"8001","action":"nomute",)" + tail},
      {"Command_TORVAN_RecordConference", realtime("Command_TORVAN_RecordConference", "start", "default"),
       head + R"(Command_TORVAN_RecordConference","conferenceId":"8001","action":"start",)" + tail},
      {"Command_TORVAN_PromptSwitch", realtime("Command_TORVAN_PromptSwitch", "end", "default"),
       head + R"(Command_TORVAN_PromptSwitch","conferenceId":"8001","action":"end",)" + tail},
      {"Command_TORVAN_OrderConf",
       [this] {
         // An empty salutatory is still written as "". For this command extData comes after
         // verifyData and holds telephone, terminateId and ipAddress.
         auto m = make<OrderConfModel>();
         m.account = "host1";
         m.startTime = "2025-12-24 09:00:00";
         m.endTime = "2025-12-24 10:00:00";
         m.salutatory = "";
         m.recordFlag = "1";
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_OrderConf","account":"host1","startTime":"2025-12-24 09:00:00",)" +
           R"("endTime":"2025-12-24 10:00:00","salutatory":"","recordFlag":"1","timestamp":"{ts}",)" +
           R"("serialId":"S-1","verifyData":"{sig}",)" +
           R"("extData":{"telephone":"","terminateId":"DEVICE-ID","ipAddress":""}})"},
      {"Command_TORVAN_OrderConf",
       [this] {
         // The stored telephone goes into extData.telephone. With it set, terminateId comes out
         // empty even though the device id is still stored. The setting is removed before
         // returning so that later rows see it unset.
         SettingsStore::standard().set(settings::kTelephone, "13900000000");
         auto m = make<OrderConfModel>();
         m.account = "host1";
         m.startTime = "a";
         m.endTime = "b";
         m.salutatory = "Welcome";
         m.recordFlag = "0";
         auto text = m.modelToJson();
         SettingsStore::standard().remove(settings::kTelephone);
         return text;
       },
       head + R"(Command_TORVAN_OrderConf","account":"host1","startTime":"a","endTime":"b",)" +
           R"("salutatory":"Welcome","recordFlag":"0","timestamp":"{ts}","serialId":"S-1","verifyData":"{sig}",)" +
           R"("extData":{"telephone":"13900000000","terminateId":"","ipAddress":""}})"},
      {"Command_TORVAN_QueryConfList",
       [this] {
         auto m = make<QueryConfListModel>();
         m.account = "host1";
         m.status = "1";
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_QueryConfList","account":"host1","status":"1",)" + tail},
      {"Command_TORVAN_EndConference",
       [this] {
         auto m = make<EndConfModel>();
         m.conferenceId = "8001";
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_EndConference","conferenceId":"8001",)" + tail},
      {"Command_TORVAN_SendNotifyEmail",
       [this] {
         auto m = make<SendEmailModel>();
         m.conferenceId = "8001";
         m.receiver = "a@example.com,b@example.com";
         m.topic = "Weekly";
         m.idType = "conf_general";
         m.accessCode = "4008190000";
         m.confStartTime = "2025-12-24 09:00:00";
         m.organizer = "Li";
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_SendNotifyEmail","conferenceId":"8001","receiver":"a@example.com,b@example.com",)" +
           R"("topic":"Weekly","idType":"conf_general","accessCode":"4008190000",)" +
           R"("confStartTime":"2025-12-24 09:00:00","organizer":"Li",)" + tail},
      {"Command_TORVAN_QueryConfContacts",
       [this] {
         // With queryType left at its default, the command is QueryConfContacts and conferenceId
         // is sent under its own name.
         auto m = make<QueryContactsModel>();
         m.conferenceId = "123456";
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_QueryConfContacts","conferenceId":"123456",)" + tail},
      {"Command_TORVAN_QueryAccountContacts",
       [this] {
         auto m = make<QueryContactsModel>();
         // A nonzero queryType switches the command to QueryAccountContacts and writes this same
         // field under the key account.
         m.conferenceId = "host1";
         m.queryType = 2;  // any value but 0
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_QueryAccountContacts","account":"host1",)" + tail},
      {"Command_TORVAN_DistributeAuthCode",
       [this] {
         // PhoneSetModel starts with no command. modelToJson writes DistributeAuthCode with fixed
         // serviceType and distributeWay values, and puts extData before verifyData.
         auto m = make<PhoneSetModel>();
         m.telephone = "13800000000";
         return m.modelToJson();
       },
       head + R"(Command_TORVAN_DistributeAuthCode","serviceType":"bindMobileNumber","telephone":"13800000000",)" +
           R"("distributeWay":"voice","timestamp":"{ts}","serialId":"S-1","extData":{"terminateId":"DEVICE-ID"},)" +
           R"("verifyData":"{sig}"})"},
      {"Command_TORVAN_VerifyAuthCode",
       [this] {
         auto m = make<PhoneSetModel>();
         m.telephone = "13800000000";
         m.respSerialId = "R-9";
         m.authCode = "4321";
         // modelToJsonForCode writes VerifyAuthCode. respSerialId goes out as
         // distributeRespSerialId ahead of the phone fields, and no extData is sent.
         return m.modelToJsonForCode();
       },
       head + R"(Command_TORVAN_VerifyAuthCode","distributeRespSerialId":"R-9","authCode":"4321",)" +
           R"("serviceType":"bindMobileNumber","telephone":"13800000000","distributeWay":"voice",)" + tail},
  };

  // Placeholders are filled per row because {sig} covers the command. Its input is sender, a fixed
  // phrase, command, stamp and serial, concatenated with no separators.
  for (const auto& row : rows) {
    std::string expected = replaceAll(row.expected, "{ts}", kStamp);
    expected = replaceAll(expected, "{sig}", hmac("TORVAN_MOBILEAPPappkeyphrase" + row.command + kStamp + "S-1"));
    expected = replaceAll(expected, "{null}", "(null)");
    // Only the login row contains {digest}, so for every other row this replacement changes
    // nothing.
    expected = replaceAll(expected, "{digest}", hmac(std::string("host1secretWELDRAMOXQUN") + kStamp));
    std::string text = row.build();
    EXPECT_EQ(text, expected) << row.command;
    // Besides matching exactly, each output must be accepted by parseJson.
    EXPECT_TRUE(parseJson(text)) << row.command;
  }
}

// Hostile values go into account and salutatory, which OrderConfModel writes as given. Each must
// come back unchanged after parsing, and the key list must stay fixed, so a quote inside a value
// cannot add or move a field.
TEST_F(RequestTextTest, ValuesAreEscapedAndRoundTrip) {
  const std::string nasty[] = {
      R"(x","recordFlag":"1)",  // would inject a field
      "back\\slash \"quoted\"",
      "line\nbreak\ttab\r\b\f\x01\x1f",               // control characters
      "\xe6\xac\xa2\xe8\xbf\x8e \xf0\x9f\x8e\x89 /",  // non-ASCII stays as it is
  };
  for (const auto& value : nasty) {
    auto m = make<OrderConfModel>();
    m.account = value;
    m.salutatory = value;
    m.recordFlag = "0";
    const std::string text = m.modelToJson();
    auto parsed = parseJson(text);
    ASSERT_TRUE(parsed) << value;
    EXPECT_EQ((*parsed)["salutatory"], value);
    EXPECT_EQ((*parsed)["account"], value);
    EXPECT_EQ((*parsed)["recordFlag"], "0");
    std::vector<std::string> keys;
    const auto written = nlohmann::ordered_json::parse(text);  // keys in the order written
    for (const auto& item : written.items()) keys.push_back(item.key());
    // These are eleven keys in template order; a value that broke out of its string would change
    // this list.
    EXPECT_THAT(keys, ::testing::ElementsAre("sender", "command", "account", "startTime", "endTime", "salutatory",
                                             "recordFlag", "timestamp", "serialId", "verifyData", "extData"));
    // startTime is never set in this loop, so every pass writes the (null) text for it.
    EXPECT_EQ((*parsed)["startTime"], "(null)");
  }
  // The device identifier in a nested object, and the digest over the raw values.
  SettingsStore::standard().set(settings::kUUIDKey, "dev\"ice");
  // The device id was changed after SetUp on purpose, so that the nested extData value also needs
  // escaping.
  auto login = make<LoginModel>();
  login.loginId = "a\"b";
  login.password = "p\\w";
  auto parsed = parseJson(login.modelToJson());
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)["loginId"], "a\"b");
  EXPECT_EQ((*parsed)["extData"]["terminateId"], "dev\"ice");
  // The digest is taken over the raw loginId and password, not over their escaped JSON forms.
  EXPECT_EQ((*parsed)["password"], hmac(std::string("a\"bp\\wWELDRAMOXQUN") + kStamp));
  EXPECT_EQ((*parsed)["language"], "(null)");
}

TEST_F(RequestTextTest, TimestampIsShanghaiWallClock) {
  // formatTimestamp must give Shanghai wall-clock time, eight hours ahead of UTC with no daylight
  // saving, whatever TZ says. Example: 0 seconds is midnight UTC and so ends in 080000. The .999
  // case shows that fractions are dropped, not rounded.
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "19700101080000"},          {1765000000.999, "20251206134640"},
      {1735660799, "20241231235959"},  // 15:59:59 UTC
      {1735660800, "20250101000000"},  // the next day begins at 16:00 UTC
      {951782400, "20000229080000"},   // leap day
  };
  // TZ is saved and restored so later tests see the original zone. An unset TZ is unset again
  // rather than set to empty, because an empty TZ can mean UTC.
  const char* oldTz = std::getenv("TZ");
  std::string saved = oldTz ? oldTz : "";
  // The three zones have different offsets, one of them fractional. tzset makes the C library read
  // TZ again after each change.
  for (const char* tz : {"UTC", "America/New_York", "Asia/Kolkata"}) {
    ::setenv("TZ", tz, 1);
    ::tzset();
    for (const auto& c : cases) EXPECT_EQ(CommonRequest::formatTimestamp(c.seconds), c.text) << tz;
  }
  if (oldTz) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

// Each model makes its own uppercase UUID serial when constructed. ConfRealTimeModel defaults to
// the query command, with action and userId set to "default". The other two models start with no
// command, because theirs is chosen when the text is written.
TEST_F(RequestTextTest, SerialIsMadeOncePerModel) {
  ConfRealTimeModel a, b;
  std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  ASSERT_TRUE(a.serialId && std::regex_match(*a.serialId, uuid));
  EXPECT_NE(a.serialId, b.serialId);
  EXPECT_EQ(a.sender, "TORVAN_MOBILEAPP");
  EXPECT_EQ(a.command, "Command_TORVAN_QueryConfRealtimeInfo");
  EXPECT_EQ(a.action, "default");
  EXPECT_EQ(a.userId, "default");
  EXPECT_FALSE(QueryContactsModel().command);
  EXPECT_FALSE(PhoneSetModel().command);

  // Two sends within one second are identical; a later one is signed anew.
  a.conferenceId = "8001";
  // The timestamp has one-second resolution. After 0.5 s the text, signature included, is
  // identical; after 1.5 s in total the stamp moves from ...40 to ...41 and the signature changes.
  auto first = a.modelToJson();
  home_.loop().advance(0.5);
  EXPECT_EQ(a.modelToJson(), first);
  // modelToJson stores verifyData and timestamp on the model, so after each send they hold that
  // send's values.
  auto signature = a.verifyData;
  home_.loop().advance(1.0);
  auto later = a.modelToJson();
  EXPECT_NE(later, first);
  EXPECT_NE(a.verifyData, signature);
  EXPECT_EQ(a.timestamp, "20251206134641");
}

TEST_F(RequestTextTest, StatefulSends) {
  // Without setting the password again, the second login digests the first digest.
  auto login = make<LoginModel>();
  login.loginId = "host1";
  login.password = "secret";
  // modelToJson replaces password with its digest in place, so after the first call the field
  // holds the digest.
  login.modelToJson();
  auto firstDigest = *login.password;
  login.modelToJson();
  EXPECT_EQ(login.password, hmac("host1" + firstDigest + "WELDRAMOXQUN" + kStamp));

  // The state query after a ControlMember keeps the member's id but does not send it.
  auto live = make<ConfRealTimeModel>();
  live.conferenceId = "8001";
  live.command = "Command_TORVAN_ControlMember";
  live.action = "talk";
  live.userId = "u7";
  live.rpresult = "";
  EXPECT_THAT(live.modelToJson(), ::testing::HasSubstr(R"("userId":"u7","action":"talk")"));
  // Switching back to the query command and the default action is enough to stop userId being
  // written; the model still keeps the id.
  live.command = ConfRealTimeModel::kQueryCommand;
  live.action = ConfRealTimeModel::kDefault;
  EXPECT_THAT(live.modelToJson(), ::testing::Not(::testing::HasSubstr("u7")));
  EXPECT_EQ(live.userId, "u7");

  // VerifyAuthCode from a model rebuilt from the settings: the stored link, its own serial,
  // and an empty result until the reply arrives.
  PhoneSetModel verify;
  verify.telephone = "13800000000";
  verify.respSerialId = "R-stored";
  verify.authCode = "1234";
  // modelToJsonForCode clears rpresult as it writes the text, so a caller sees "" until a reply
  // sets it again.
  verify.rpresult = "000";
  auto parsed = parseJson(verify.modelToJsonForCode());
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)["distributeRespSerialId"], "R-stored");
  // Unlike the make() rows, this model keeps the serial it generated itself.
  EXPECT_EQ((*parsed)["serialId"], *verify.serialId);
  EXPECT_EQ(verify.rpresult, "");
}

}  // namespace
}  // namespace dialbridge
