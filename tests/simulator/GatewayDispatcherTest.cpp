/*
 * Unit-tests the simulated gateway's request dispatcher in-process, with no network. Each test
 * builds a request body, passes it to GatewayDispatcher::handle, parses the reply text and checks
 * the result code and fields. The fixture pins the service clock to kNow and silences logging so
 * replies are repeatable. request() stamps and signs a valid envelope, so a test can tamper with
 * exactly one field and see which code comes back. The cases cover envelope checks, the reply's
 * key order, login digests, malformed input and oversized bodies.
 */
#include <gtest/gtest.h>

#include "simulator/GatewayDispatcher.h"
#include "simulator/ShanghaiTime.h"

namespace dialbridge::sim {
namespace {

// One fixed instant shared by the service clock and every request timestamp, so a request offset
// of -601 is exactly 601 seconds before the gateway's "now".
constexpr double kNow = 1765000000.0;

class GatewayDispatcherTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order (service_, crypto_, dispatcher_), so both objects
  // handed to the dispatcher already exist when it is constructed.
  GatewayDispatcherTest() : service_(options()), dispatcher_(service_, crypto_) {}

  static ServiceOptions options() {
    ServiceOptions o;
    // A constant clock keeps timestamp-window checks and any times in replies the same on every
    // run.
    o.clock = [] { return kNow; };
    o.churnInterval = 0;
    o.log = [](const std::string&) {};
    return o;
  }

  // A correctly signed request with the given command and fields, sent at kNow + offset.
  static Json request(const std::string& command, Json fields = Json::object(), double offset = 0) {
    Json r = {{"sender", "TORVAN_MOBILEAPP"}, {"command", command}};
    // Extra fields are copied in before timestamp, serialId and verifyData are written, so those
    // three always end up as computed below.
    for (auto& [key, value] : fields.items()) r[key] = value;
    // The same formatted string is stored and signed, so the signature matches only this exact
    // timestamp text.
    const std::string timestamp = ShanghaiTime::compact(kNow + offset);
    r["timestamp"] = timestamp;
    const std::string serialId = "0A0B0C0D-1111-2222-3333-444455556666";
    r["serialId"] = serialId;
    // The signature is computed from sender, command, timestamp and serialId only, so other fields
    // can be removed or changed without breaking it.
    r["verifyData"] = GatewayCrypto::signature("TORVAN_MOBILEAPP", command, timestamp, serialId);
    return r;
  }

  Json send(const std::string& body) {
    // A reply that is not a JSON object is recorded as a failure, and an empty object is returned
    // so callers' value() lookups fall back to their defaults instead of throwing.
    auto reply = parseJson(dispatcher_.handle(body));
    EXPECT_TRUE(reply && reply->is_object()) << body;
    return reply ? *reply : Json::object();
  }
  Json send(const Json& body) { return send(body.dump()); }

  ConferenceService service_;
  GatewayCrypto crypto_;
  GatewayDispatcher dispatcher_;
};

const Json kState = {{"conferenceId", "80001"}};

TEST_F(GatewayDispatcherTest, EnvelopeChecks) {
  // Both helpers take the request by value, so each case starts from an unchanged copy of good.
  auto tampered = [](Json r, const char* key, Json value) {
    r[key] = std::move(value);
    return r;
  };
  auto without = [](Json r, const char* key) {
    r.erase(key);
    return r;
  };
  const Json good = request("Command_TORVAN_QueryConfRealtimeInfo", kState);
  struct Case {
    std::string body;
    std::string code;
  };
  // A timestamp 590 s in the past is still accepted, while 601 s either way gives 005. Any body
  // that does not parse to a JSON object (empty text, arrays, null, truncated text) gives 001.
  const Case cases[] = {
      {good.dump(), "000"},
      {request("Command_TORVAN_QueryConfRealtimeInfo", kState, -590).dump(), "000"},
      {"", "001"},
      {"not json", "001"},
      {"[1,2]", "001"},
      {"null", "001"},
      {"{\"command\":", "001"},
      {without(good, "command").dump(), "002"},
      {tampered(good, "command", "Command_TORVAN_Unknown").dump(), "002"},
      {tampered(good, "command", 5).dump(), "002"},
      {tampered(good, "sender", "SOMEONE").dump(), "003"},
      {without(good, "sender").dump(), "003"},
      {tampered(good, "timestamp", "2025-12-06 13:46:40").dump(), "004"},
      {tampered(good, "timestamp", 20251206134640).dump(), "004"},
      {request("Command_TORVAN_QueryConfRealtimeInfo", kState, -601).dump(), "005"},
      {request("Command_TORVAN_QueryConfRealtimeInfo", kState, 601).dump(), "005"},
      {tampered(good, "verifyData", "AAAAAAAAAAAAAAAAAAAAAAAAAAA=").dump(), "006"},
      {tampered(good, "serialId", "another").dump(), "006"},  // the serial is signed
      {without(good, "verifyData").dump(), "008"},
      {without(good, "conferenceId").dump(), "008"},
      {tampered(good, "conferenceId", 80001).dump(), "008"},
  };
  for (const Case& c : cases) {
    const Json reply = send(c.body);
    // Every reply, refused or not, must carry a result, a non-empty desc and a 36-character
    // respSerialId. Only accepted replies may carry conference data.
    EXPECT_EQ(reply.value("result", ""), c.code) << c.body;
    EXPECT_FALSE(reply.value("desc", "").empty()) << c.body;
    EXPECT_EQ(reply.value("respSerialId", "").size(), 36u) << c.body;
    if (c.code != "000") {
      EXPECT_FALSE(reply.contains("confProperty")) << c.body;
    }
  }
}

TEST_F(GatewayDispatcherTest, ReplyEchoesTheSerialAndKeepsTheKeyOrder) {
  const std::string text = dispatcher_.handle(request("Command_TORVAN_QueryConfRealtimeInfo", kState).dump());
  // rfind with position 0 checks that the raw text starts with result followed by desc, which
  // looking up keys in the parsed object would not reveal.
  EXPECT_EQ(text.rfind("{\"result\":\"000\",\"desc\":", 0), 0u) << text;
  const Json reply = *parseJson(text);
  EXPECT_EQ(reply["serialId"], "0A0B0C0D-1111-2222-3333-444455556666");
  std::vector<std::string> keys;
  // ordered_json keeps keys in the order they appear in the text, so the comparison below checks
  // the order in which the dispatcher wrote them.
  const auto written = nlohmann::ordered_json::parse(text);  // keys in the order written
  for (auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"result", "desc", "serialId", "respSerialId", "confProperty",
                                            "onlineUserInfo", "offUserInfo"}));
  // The first online entry is the chair: right "1", status "2". Times come out as hh:mm:ss
  // strings.
  const Json& chair = reply["onlineUserInfo"][0];
  EXPECT_EQ(chair["right"], "1");
  EXPECT_EQ(chair["status"], "2");
  EXPECT_EQ(chair["userName"], "张伟");
  EXPECT_EQ(chair["joinDateTime"], "13:06:40");
  EXPECT_EQ(reply["offUserInfo"][0]["leftTime"], "13:40:40");
  EXPECT_EQ(reply["confProperty"]["count"], "1");
  EXPECT_EQ(reply["confProperty"]["lock"], "0");
}

TEST_F(GatewayDispatcherTest, LoginDigestIsCheckedAgainstTheClearPassword) {
  auto login = [&](const std::string& id, const std::string& password, double offset = 0) {
    Json r = request("Command_TORVAN_LoginAuthen",
                     {{"loginId", id}, {"password", ""}, {"language", "zh_CN"}, {"extData", {{"terminateId", "x"}}}},
                     offset);
    // The empty placeholder is replaced by a digest of the id, the clear password and this
    // request's own timestamp. Because the password is not signed, the envelope signature still
    // holds.
    r["password"] = GatewayCrypto::loginDigest(id, password, r["timestamp"].get<std::string>());
    return send(r);
  };
  EXPECT_EQ(login("host", "host123")["loginType"], "account");
  EXPECT_EQ(login("80001", "1234")["loginType"], "conf_emcee");
  // Shifting the request 30 s into the past still passes, because the digest is built from the
  // same shifted timestamp.
  EXPECT_EQ(login("80001", "5678", -30)["loginType"], "conf_general");
  EXPECT_EQ(login("80003", "9012")["loginType"], "conf_nonvote");
  // A known id with the wrong password and an unknown id both give 009, and no loginType is
  // returned.
  EXPECT_EQ(login("host", "host456")["result"], "009");
  EXPECT_EQ(login("nobody", "x")["result"], "009");
  EXPECT_FALSE(login("host", "wrong").contains("loginType"));

  // A digest made at another second does not pass.
  Json r = request("Command_TORVAN_LoginAuthen", {{"loginId", "host"}, {"password", ""}});
  // The digest uses a timestamp one second earlier than the one in the envelope, so it must not
  // match.
  r["password"] = GatewayCrypto::loginDigest("host", "host123", ShanghaiTime::compact(kNow - 1));
  EXPECT_EQ(send(r)["result"], "009");
}

TEST_F(GatewayDispatcherTest, OddInputNeverBreaksTheGateway) {
  const std::string huge(200000, 'x');
  // The bodies include: a missing signature, invalid UTF-8, a lone surrogate escape, a
  // 200,000-byte command, an embedded NUL, mistyped envelope fields, 10,000 unclosed brackets, an
  // oversized telephone, an out-of-range end year, a salutatory containing quote-and-key text, a
  // null field, and 100,000 nested arrays.
  const std::string bodies[] = {
      "{\"command\":\"Command_TORVAN_LoginAuthen\",\"sender\":\"TORVAN_MOBILEAPP\"}",
      "{\"sender\":\"\xff\xfe\",\"command\":\"Command_TORVAN_OrderConf\"}",
      "{\"a\":\"\\ud800\"}",
      "{\"command\":\"" + huge + "\"}",
      std::string("{\"command\":\"Command_TORVAN_EndConference\"") + '\0' + ",}",
      "{\"command\":[],\"sender\":{},\"timestamp\":null}",
      "{" + std::string(10000, '[') + "}",
      request("Command_TORVAN_CallMember", {{"conferenceId", "80001"}, {"telephone", huge}}).dump(),
      request("Command_TORVAN_OrderConf", {{"account", "host"},
                                           {"startTime", "9999-12-31 23:59:59"},
                                           {"endTime", "99999-12-31 23:59:59"},
                                           {"salutatory", "\"},\"recordFlag\":\"1"},
                                           {"recordFlag", "0"}})
          .dump(),
      request("Command_TORVAN_VerifyAuthCode", {{"distributeRespSerialId", nullptr}}).dump(),
      "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
  };
  for (const std::string& body : bodies) {
    const Json reply = send(body);
    // The default "000" means a reply without any result also counts as a failure.
    EXPECT_NE(reply.value("result", "000"), "000") << body.substr(0, 80);
  }
}

// Requests of 1 MiB shaped to cost the most (many keys, deep nesting, many values) are
// refused as not JSON before a tree is built; the same request without the bulk passes.
TEST_F(GatewayDispatcherTest, CostlyRequestShapesAreRefusedUnparsed) {
  Json state = request("Command_TORVAN_QueryConfRealtimeInfo", kState);
  auto padded = [&](const std::string& member) {
    std::string text = state.dump();
    // Index 1 is just after the opening brace, so the pad member comes first and the signed
    // envelope after it stays valid.
    return text.insert(1, "\"pad\":" + member + ",");
  };
  std::string keys = "{";
  // Keys are appended until the text is 16 bytes short of 1 MiB (1,048,576). Each entry such as
  // ,"12345":0 is about 10–11 bytes, which gives the roughly 95,000 keys named below.
  for (int i = 0; keys.size() < (1 << 20) - 16; ++i) keys += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
  keys += "}";
  std::string values = "[0";
  while (values.size() < (1 << 20) - 16) values += ",0";
  values += "]";
  struct Case {
    const char* name;
    std::string body;
    const char* result;
  } cases[] = {
      {"95,000 keys", padded(keys), result::kNotJson},
      {"half a million values", padded(values), result::kNotJson},
      {"deep nesting", padded(std::string(500000, '[') + std::string(500000, ']')), result::kNotJson},
      {"a few values", padded("[1,2,3]"), "000"},
  };
  // SCOPED_TRACE labels any failure with the case name, because the bodies are too large to print.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(send(c.body)["result"], c.result);
  }
}

}  // namespace
}  // namespace dialbridge::sim
