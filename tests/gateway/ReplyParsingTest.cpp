/*
 * Drives each gateway reply model through JSON replies and checks what it reads: the keys every
 * reply shares, the replies refused whole (unparsable, too large, too many values, too deep),
 * lenient text, number and boolean reading, the ordering of a conference's present and departed
 * members, and the decryption of booking passwords. Each fixture test runs with its own temporary
 * home from `test::TempHome`. Some tests change process-wide settings (verbose logging, the shared
 * text metrics, the resource directory); the first two are reset inside their tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gateway/ConfRealTimeModel.h"
#include "gateway/EndConfModel.h"
#include "gateway/EnterConfModel.h"
#include "gateway/LoginModel.h"
#include "gateway/OrderConfModel.h"
#include "gateway/PhoneSetModel.h"
#include "gateway/QueryConfListModel.h"
#include "gateway/QueryContactsModel.h"
#include "gateway/ReplyReader.h"
#include "gateway/SendEmailModel.h"
#include "gateway/WaitSysCallModel.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/TextMetrics.h"
#include "support/TempHome.h"
#include "unity/RSA/CRSA.h"

namespace dialbridge {
namespace {

using ::testing::ElementsAre;

// Every shared key has a distinct value, so each field can be traced to the key it came from.
// `extRespData` is an object, so a model that reads it holds parsed JSON rather than text.
const char kFullReply[] =
    R"({"result":"000","desc":"ok","serialId":"S","respSerialId":"R","extRespData":{"k":[1]},"loginType":"account"})";

// Keeps only the names, in list order, so that ordering checks compare just the order.
std::vector<std::string> names(const std::vector<OnlineUserInfo>& list) {
  std::vector<std::string> out;
  for (const auto& u : list) out.push_back(u.strUserName);
  return out;
}

class ReplyParsingTest : public ::testing::Test {
 protected:
  // A temporary home for each test; the password test points the resource directory here to run
  // without the key files.
  test::TempHome home_;
};

// Each row pairs a model with whether it reads `respSerialId` and `extRespData`; every model is
// checked through the `CommonRequest` base it is stored as.
TEST_F(ReplyParsingTest, CommonKeysAndEachModelsDeviations) {
  // Fields hold stale values first, so that a key a model does not read shows.
  auto stale = [](CommonRequest& m) {
    // "old" is preset in every common field, so a field the parse skips stays "old" and cannot
    // pass for a read one.
    m.rpresult = m.rpdesc = m.rpserialId = m.respSerialId = "old";
    m.extRespData = "old";
  };
  struct Row {
    const char* name;
    // A callable rather than a fixed call, so one row can use PhoneSet's separate
    // code-verification parser.
    std::function<void(CommonRequest&)> parse;
    std::unique_ptr<CommonRequest> model;
    bool readsRespSerialId, readsExtRespData;
  };
  std::vector<Row> rows;
  auto add = [&](const char* name, std::unique_ptr<CommonRequest> m, bool resp, bool ext) {
    // Every ordinary row calls the virtual `jsonToModel` through the base reference, so each
    // model's own override is the one tested.
    rows.push_back({name, [](CommonRequest& r) { r.jsonToModel(kFullReply); }, std::move(m), resp, ext});
  };
  add("Login", std::make_unique<LoginModel>(), true, true);
  add("EnterConf", std::make_unique<EnterConfModel>(), true, true);
  add("WaitSysCall", std::make_unique<WaitSysCallModel>(), true, true);
  add("ConfRealTime", std::make_unique<ConfRealTimeModel>(), true, true);
  add("OrderConf", std::make_unique<OrderConfModel>(), true, true);
  // The conference list reply is expected to leave both `respSerialId` and `extRespData` at "old".
  add("QueryConfList", std::make_unique<QueryConfListModel>(), false, false);
  // The end-conference reply reads `respSerialId` but leaves `extRespData` at "old".
  add("EndConf", std::make_unique<EndConfModel>(), true, false);
  add("SendEmail", std::make_unique<SendEmailModel>(), true, true);
  add("QueryContacts", std::make_unique<QueryContactsModel>(), true, true);
  add("PhoneSet", std::make_unique<PhoneSetModel>(), true, true);
  // The code-verification parse reads `extRespData` but not `respSerialId`, which is how a later
  // test keeps the distribution reply's serial across verification.
  rows.push_back({"PhoneSet for code",
                  [](CommonRequest& r) { static_cast<PhoneSetModel&>(r).jsonToModelForCode(kFullReply); },
                  std::make_unique<PhoneSetModel>(), false, true});

  for (auto& row : rows) {
    stale(*row.model);
    row.parse(*row.model);
    const auto& m = *row.model;
    EXPECT_EQ(m.rpresult, "000") << row.name;
    EXPECT_TRUE(m.succeeded()) << row.name;
    EXPECT_EQ(m.rpdesc, "ok") << row.name;
    EXPECT_EQ(m.rpserialId, "S") << row.name;
    EXPECT_EQ(m.respSerialId, row.readsRespSerialId ? "R" : "old") << row.name;
    // A reading model holds the parsed object; a skipping one still holds the JSON string "old".
    EXPECT_EQ(m.extRespData, row.readsExtRespData ? Json::parse(R"({"k":[1]})") : Json("old")) << row.name;

    // An unusable reply clears what the model reads.
    row.model->jsonToModel("<html>502</html>");
    // `rpresult` is optional-like: after an HTML body it holds no value at all, not an empty
    // string.
    EXPECT_FALSE(m.rpresult) << row.name;
    EXPECT_FALSE(m.succeeded()) << row.name;
  }
}

// Each text fails differently: empty, an array or string or null at the top, a truncated object,
// an object with no result, and `big`, which is over `kMaxReplyBytes`.
TEST_F(ReplyParsingTest, UnusableRepliesLeaveTheResultEmpty) {
  std::string big = R"({"result":"000","desc":")" + std::string(ReplyReader::kMaxReplyBytes, 'x') + R"("})";
  for (std::string text : {std::string(""), std::string("[\"000\"]"), std::string("\"000\""), std::string("null"),
                           std::string(R"({"result":"000")"), std::string(R"({"desc":"no result"})"), big}) {
    LoginModel m;
    // "000" is preset so that a parse leaving the field untouched would fail the check.
    m.rpresult = "000";
    m.jsonToModel(text);
    EXPECT_FALSE(m.rpresult) << text.substr(0, 40);
  }
  // Just under the limit still parses.
  std::string fits = R"({"result":"000","desc":")" + std::string(ReplyReader::kMaxReplyBytes - 40, 'x') + R"("})";
  LoginModel m;
  m.jsonToModel(fits);
  EXPECT_EQ(m.rpresult, "000");
}

// A hostile gateway's many values: a parse costs time per value, so past the budget the
// reply is refused whole; many keys in one object parse in logarithmic time each.
TEST_F(ReplyParsingTest, RepliesPastTheValueBudgetAreRefused) {
  // Builds a reply whose `extRespData` holds `keys` members named k0, k1, … each set to 0.
  auto withKeys = [](std::size_t keys) {
    std::string text = R"({"result":"000","extRespData":{)";
    for (std::size_t i = 0; i < keys; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}}";
  };
  const std::size_t budget = ReplyReader::kMaxReplyValues;
  LoginModel m;
  // Half the budget less four keys is read; half the budget is refused, so the limit lies between
  // these two counts.
  m.jsonToModel(withKeys(budget / 2 - 4));
  EXPECT_TRUE(m.succeeded());
  EXPECT_EQ(m.extRespData.size(), budget / 2 - 4);
  // A key well inside the object is still found by name once the large object has been read.
  EXPECT_EQ(m.extRespData["k1234"], 0);
  m.jsonToModel(withKeys(budget / 2));
  EXPECT_FALSE(m.succeeded());
}

// The state of a conference of 10,000 with 2,500 who left (2.3 MB) is read whole; hostile
// replies of the same size (tiny values, deep nesting) are still refused.
TEST_F(ReplyParsingTest, ALargeConferencesStateIsReadAndHostileRepliesOfItsSizeAreNot) {
  // Ten thousand present members; every fourth one (i % 4 == 0) is also listed as departed, giving
  // 2,500. Member 0 alone has right "1", and even members get the non-Latin name.
  std::string online, offline;
  for (int i = 0; i < 10000; ++i) {
    const std::string id = std::to_string(i);
    const std::string common = R"("right":")" + std::string(i == 0 ? "1" : "0") +
                               R"(","groupNo":"0","joinDateTime":"09:)" + std::to_string(10 + i % 50) +
                               R"(:00","serialNo":")" + id + R"(","subConfName":"main","telephone":"136)" +
                               std::to_string(10000000 + i) + R"(","userID":"U)" + id + R"(","userName":")" +
                               (i % 2 ? "Emma Wilson " : "\u738b\u4f1f") + id + "\"";
    // `status` and `collegeStatus` are only written for present members; departed ones get a
    // `leftTime` instead.
    online += (i ? ",{" : "{") + std::string(R"("status":"2","collegeStatus":"0",)") + common + "}";
    if (i % 4 == 0) offline += (i ? ",{" : "{") + common + R"(,"leftTime":"10:00:00"})";
  }
  const std::string reply = R"({"result":"000","desc":"ok","serialId":"S","confProperty":{"conferenceId":"90001",)"
                            R"("count":"1","createTime":"2025-12-06 09:00:00","lock":"0","mute":"0","record":"0"},)"
                            R"("onlineUserInfo":[)" +
                            online + R"(],"offUserInfo":[)" + offline + "]}";
  // Makes sure the genuine reply is large, so the hostile replies sized from it test the same
  // size.
  ASSERT_GT(reply.size(), 2'200'000u);
  ConfRealTimeModel model;
  model.jsonToModel(reply);
  ASSERT_TRUE(model.succeeded());
  EXPECT_EQ(model.rpOnlineUsers.size(), 10000u);
  EXPECT_EQ(model.rpOfflineUsers.size(), 2500u);
  EXPECT_EQ(model.rpOnlineUsers[0].strUserName, "\u738b\u4f1f0");

  // Both hostile replies are about as long as the genuine one: one is a flat list of single
  // digits, the other is nested half its length deep.
  const std::string head = R"({"result":"000","onlineUserInfo":)";
  struct Case {
    const char* name;
    std::string text;
  } hostile[] = {
      {"tiny values", head + "[0" +
                          [&] {
                            std::string values;
                            while (values.size() < reply.size()) values += ",0";
                            return values;
                          }() +
                          "]}"},
      {"deep nesting", head + std::string(reply.size() / 2, '[') + std::string(reply.size() / 2, ']') + "}"},
  };
  for (const Case& c : hostile) {
    SCOPED_TRACE(c.name);
    ConfRealTimeModel refused;
    refused.jsonToModel(c.text);
    // A refused reply neither succeeds nor leaves partial member lists behind.
    EXPECT_FALSE(refused.succeeded());
    EXPECT_TRUE(refused.rpOnlineUsers.empty());
  }
}

// A hostile gateway's deep nesting: refused as malformed before any tree is built, so no
// model copies or destroys a deep tree (60,000 levels overflowed the stack when copied).
TEST_F(ReplyParsingTest, DeepNestingIsRefusedAsMalformed) {
  // Builds `depth` openers followed by as many closers, e.g. 3 gives "[[[]]]".
  auto nested = [](int depth, char open, char close) {
    return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
  };
  // Nests `{"a":` `depth` times around the number 1.
  auto objects = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"a":)";
    text += "1";
    text += std::string(static_cast<std::size_t>(depth), '}');
    return text;
  };
  // depth counts the whole reply: the login reply adds one level around "extRespData", the
  // contacts reply three around a contact's member.
  struct Case {
    const char* name;
    std::function<std::string(int)> value;
    int depth;
    bool accepted;
  } cases[] = {
      {"arrays at the limit", [&](int d) { return nested(d, '[', ']'); }, kMaxJsonDepth, true},
      {"objects at the limit", objects, kMaxJsonDepth, true},
      {"arrays past the limit", [&](int d) { return nested(d, '[', ']'); }, kMaxJsonDepth + 1, false},
      {"60,000 arrays", [&](int d) { return nested(d, '[', ']'); }, 60000, false},
      {"60,000 objects", objects, 60000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoginModel login;
    // The value is built one level shallower because the reply's own object adds a level.
    login.jsonToModel(R"({"result":"000","extRespData":)" + c.value(c.depth - 1) + "}");
    EXPECT_EQ(login.succeeded(), c.accepted);
    // A refused reply leaves `extRespData` null, so there is no deep tree for the copy below to
    // walk.
    EXPECT_EQ(login.extRespData.is_null(), !c.accepted);
    LoginModel copy = login;  // a copy of what was accepted stays within the stack
    EXPECT_EQ(copy.extRespData, login.extRespData);

    QueryContactsModel contacts;
    // The top object, the `contactData` array and the contact's object add three levels, hence
    // `depth` − 3 for the value.
    contacts.jsonToModel(R"({"result":"000","contactData":[{"userId":"u","x":)" + c.value(c.depth - 3) + "}]}");
    EXPECT_EQ(contacts.succeeded(), c.accepted);
    // An accepted reply yields the single contact; a refused one yields none.
    EXPECT_EQ(contacts.rpContactDatas.size(), c.accepted ? 1u : 0u);
  }
}

TEST_F(ReplyParsingTest, LenientUnicodeAndValueTypes) {
  LoginModel m;
  m.jsonToModel("{\"result\":\"000\",\"desc\":\"bad \xff utf8 \\ud800 and \\q\",\"loginType\":\"conf_emcee\"}");
  EXPECT_EQ(m.rpresult, "000");
  EXPECT_EQ(m.rpdesc, "bad \xEF\xBF\xBD utf8 \xEF\xBF\xBD and \xEF\xBF\xBD");
  EXPECT_EQ(m.rpLoginType, "conf_emcee");

  // Numbers and booleans read as their JSON text, other types as absent.
  m.jsonToModel(R"({"result":0,"desc":true,"serialId":{"a":1},"respSerialId":[1],"loginType":null})");
  EXPECT_EQ(m.rpresult, "0");
  EXPECT_EQ(m.rpdesc, "true");
  EXPECT_FALSE(m.rpserialId);
  EXPECT_FALSE(m.respSerialId);
  EXPECT_FALSE(m.rpLoginType);
}

TEST_F(ReplyParsingTest, VerboseLogShowsEveryReply) {
  // Verbose logging is turned on only while stderr is captured, and turned off before the checks
  // so that later tests log normally.
  Log::setVerbose(true);
  ::testing::internal::CaptureStderr();
  LoginModel m;
  m.jsonToModel(R"({"result":"000","desc":"ok\u001b"})");
  // The logged length is 9 bytes of `{"desc":"`, 4 of the escape sequence, 10,000 x's and 2
  // closing bytes, which is the 10015 expected below.
  m.jsonToModel("{\"desc\":\"\x1b[2J" + std::string(10000, 'x') + "\"}");
  const std::string log = ::testing::internal::GetCapturedStderr();
  Log::setVerbose(false);
  EXPECT_THAT(log, ::testing::HasSubstr(R"(rp=={"result":"000","desc":"ok\u001b"})"));
  // The raw ESC byte is shown as the text `\x1b`, so the terminal never receives the sequence
  // itself.
  EXPECT_THAT(log, ::testing::HasSubstr("rp=={\"desc\":\"\\x1b[2Jxxx"));
  EXPECT_THAT(log, ::testing::HasSubstr("... (10015 bytes)"));
  // No raw ESC byte reaches the log.
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
}

// From these cases: numbers truncate toward zero and clamp to the int32 range, and true reads as
// 1. Strings read an optional sign and leading digits after spaces and ignore the rest. No digits,
// or a space after the sign, gives 0, and null or an array gives 0.
TEST(ReplyReaderTest, LenientIntegersAndBooleans) {
  struct IntCase {
    Json value;
    std::int32_t expected;
  } ints[] = {
      {Json(7), 7},
      {Json(-7), -7},
      {Json(2.9), 2},
      {Json(-2.9), -2},
      {Json(true), 1},
      {Json(1e20), std::numeric_limits<std::int32_t>::max()},
      {Json("  -12abc"), -12},
      {Json("+5"), 5},
      {Json("2abc"), 2},
      {Json("abc"), 0},
      {Json(""), 0},
      {Json("- 3"), 0},
      {Json("99999999999999999999"), std::numeric_limits<std::int32_t>::max()},
      {Json("-99999999999"), std::numeric_limits<std::int32_t>::min()},
      {Json(nullptr), 0},
      {Json::array({1}), 0},
  };
  for (const auto& c : ints) EXPECT_EQ(ReplyReader::intValue(c.value), c.expected) << c.value.dump();

  // From these cases: a number is true when nonzero. A string is true for "YES", "yes", "true" or
  // "T", or when its digits are nonzero (" 0001", "-1"), and "00Y" is also true. "+0", blanks,
  // other text, null and objects are false.
  struct BoolCase {
    Json value;
    bool expected;
  } bools[] = {
      {Json(1), true},        {Json(0), false},     {Json(-3), true},       {Json(0.0), false},
      {Json(0.5), true},      {Json(true), true},   {Json(false), false},   {Json("YES"), true},
      {Json("yes"), true},    {Json("true"), true}, {Json("T"), true},      {Json("NO"), false},
      {Json("false"), false}, {Json("1"), true},    {Json("0"), false},     {Json(" 0001"), true},
      {Json("-1"), true},     {Json("+0"), false},  {Json("00Y"), true},    {Json(""), false},
      {Json("  "), false},    {Json("x"), false},   {Json(nullptr), false}, {Json::object(), false},
  };
  for (const auto& c : bools) EXPECT_EQ(ReplyReader::boolValue(c.value), c.expected) << c.value.dump();
}

// `orderOf` weights the colon-separated fields as hours, minutes and seconds, and adds any extra
// fields as seconds: "1:2:3:4" gives 3600 + 120 + 3 + 4 = 3727. Each field is read leniently, and
// the sum clamps to int32.
TEST(OnlineUserInfoTest, OrderKeyAndHeight) {
  struct Case {
    const char* time;
    std::int32_t order;
  } cases[] = {{"09:05:30", 9 * 3600 + 5 * 60 + 30},
               {"", 0},
               {"12", 12 * 3600},
               {"1:2:3:4", 3600 + 120 + 3 + 4},
               {" 9: 5:30x", 9 * 3600 + 5 * 60 + 30},
               {"ab:cd", 0},
               {"-1:00:00", -3600},
               {"::", 0},
               {"99999999:99999999", std::numeric_limits<std::int32_t>::max()}};
  for (const auto& c : cases) EXPECT_EQ(OnlineUserInfo::orderOf(c.time), c.order) << c.time;

  // Gives the text's length as the height only for font size 17, width 147 and word wrapping, and
  // −1 for anything else, so a call with other settings shows up as a wrong height.
  struct FixedMetrics : TextMetrics {
    using TextMetrics::heightForText;
    mutable std::string lastText;
    double heightForText(const std::string& text, double fontSize, double width, Wrap wrap) const override {
      lastText = text;
      return fontSize == 17.0 && width == 147.0 && wrap == Wrap::Words ? static_cast<double>(text.size()) : -1;
    }
  };
  auto metrics = std::make_shared<FixedMetrics>();
  TextMetrics::setShared(metrics);
  // The text is 25 digits plus " (Listen)", 34 characters, so the height is 34 and the text is
  // passed through unchanged.
  EXPECT_EQ(OnlineUserInfo::heightOf("0123456789012345678901234 (Listen)"), 34.0);
  EXPECT_EQ(metrics->lastText, "0123456789012345678901234 (Listen)");
  EXPECT_EQ(OnlineUserInfo::heightOf("a"), 21.0);  // never below 21
  // Clears the shared metrics so later tests do not use this stub.
  TextMetrics::setShared(nullptr);
}

TEST_F(ReplyParsingTest, StateReplyOrdersTheMembers) {
  ConfRealTimeModel m;
  // The property flags are given as a mix of true, "1", "NO" and "yes" to exercise lenient
  // booleans. The non-object element is skipped, and `leftTime` on a present member is ignored.
  m.jsonToModel(R"({"result":"000",
    "confProperty":{"conferenceId":"8001","count":"1","createTime":"2025-12-06 07:30:00","lock":true,
                    "mute":"NO","record":"yes"},
    "onlineUserInfo":[
      {"userName":"p930","joinDateTime":"09:30:00","right":"0","status":"2","userID":"u1","telephone":"139",
       "collegeStatus":"c","groupNo":"g","serialNo":"s","subConfName":"sub","leftTime":"ignored"},
      {"userName":"chairA","joinDateTime":"10:00:00","right":1},
      {"userName":"p900","joinDateTime":"09:00:00"},
      {"userName":"p930b","joinDateTime":"09:30:00","right":"2"},
      {"userName":"chairB","joinDateTime":"08:00:00","right":"1"},
      "not an object",
      {"userName":"p1000","joinDateTime":"10:00:00","status":"1x"}],
    "offUserInfo":[
      {"userName":"o1","leftTime":"11:00:00","joinDateTime":"09:00:00","status":"2","collegeStatus":"c"},
      {"userName":"o3","leftTime":"13:00:00"},
      {"userName":"oChair","leftTime":"10:00:00","right":"1"},
      {"userName":"o1b","leftTime":"11:00:00"}]})");
  ASSERT_EQ(m.rpresult, "000");
  const auto& p = m.rpConfProperty;
  EXPECT_EQ(p.strConferenceId, "8001");
  EXPECT_EQ(p.strCreateTime, "2025-12-06 07:30:00");
  // "count":"1", `lock` true and `record` "yes" read as true; "NO" reads as false.
  EXPECT_TRUE(p.blCount);
  EXPECT_TRUE(p.blLock);
  EXPECT_FALSE(p.blMute);
  EXPECT_TRUE(p.blRecord);

  // Chairpersons first, the later one in front; then by joining time with ties reversed.
  EXPECT_THAT(names(m.rpOnlineUsers), ElementsAre("chairB", "chairA", "p900", "p930b", "p930", "p1000"));
  // Index 4 holds p930, the first member listed, after two chairs, p900 and p930b.
  const auto& first = m.rpOnlineUsers[4];
  EXPECT_EQ(first.itStatus, 2);
  EXPECT_EQ(first.intRight, 0);
  EXPECT_EQ(first.strRight, "0");
  EXPECT_EQ(first.intOrder, 9 * 3600 + 30 * 60);
  EXPECT_EQ(first.strUserID, "u1");
  EXPECT_EQ(first.strTelephone, "139");
  EXPECT_EQ(first.strCollegeStatus, "c");
  EXPECT_EQ(first.strGroupNo, "g");
  EXPECT_EQ(first.strSerialNo, "s");
  EXPECT_EQ(first.strSubConfName, "sub");
  EXPECT_EQ(first.strLeftTime, "");  // not read for present members
  EXPECT_GE(first.height, 21.0);
  EXPECT_EQ(m.rpOnlineUsers[1].strRight, "1");
  // The status "1x" reads its leading digit, 1.
  EXPECT_EQ(m.rpOnlineUsers[5].itStatus, 1);

  // Departed: chairpersons first, then the latest leaver first, ties reversed.
  EXPECT_THAT(names(m.rpOfflineUsers), ElementsAre("oChair", "o3", "o1b", "o1"));
  const auto& o1 = m.rpOfflineUsers[3];
  // A departed member's order comes from `leftTime`, 11:00:00 = 39600 seconds, not from its join
  // time.
  EXPECT_EQ(o1.intOrder, 11 * 3600);
  EXPECT_EQ(o1.strJoinDateTime, "09:00:00");
  EXPECT_EQ(o1.itStatus, 0);           // not read for departed members
  EXPECT_EQ(o1.strCollegeStatus, "");  // likewise

  // A failed reply, or the reply to a control command, leaves the state alone.
  m.jsonToModel(R"({"result":"007","onlineUserInfo":[]})");
  EXPECT_EQ(m.rpresult, "007");
  EXPECT_EQ(m.rpOnlineUsers.size(), 6u);
  // With an action other than the default, even a successful reply leaves the member lists alone.
  m.action = "lock";
  m.jsonToModel(R"({"result":"000","onlineUserInfo":[]})");
  EXPECT_EQ(m.rpOnlineUsers.size(), 6u);

  // A state reply without the parts gives empty lists and an empty state.
  m.action = ConfRealTimeModel::kDefault;
  // A string for `confProperty` and an object for `onlineUserInfo` read as missing parts.
  m.jsonToModel(R"({"result":"000","confProperty":"x","onlineUserInfo":{}})");
  EXPECT_TRUE(m.rpOnlineUsers.empty());
  EXPECT_TRUE(m.rpOfflineUsers.empty());
  EXPECT_EQ(m.rpConfProperty.strConferenceId, "");
  EXPECT_FALSE(m.rpConfProperty.blLock);
}

// Members' times are times of day: a conference that goes on past midnight in Shanghai
// orders them from its own start, not from midnight.
TEST_F(ReplyParsingTest, AConferenceOverMidnightKeepsItsMembersInTheOrderTheyCame) {
  // With a start of 23:30, 00:10 counts as after 23:50; with no start, plain time of day puts
  // 00:10 first. In the third case, a member stamped 23:40 before a 23:45 start still sorts before
  // 23:50, not after 00:10.
  const struct {
    const char* name;
    const char* createTime;
    std::vector<std::string> present;   // names in the order expected
    std::vector<std::string> departed;  // likewise
  } cases[] = {
      {"started before midnight", "2025-12-06 23:30:00", {"j2340", "j2350", "j0010"}, {"l0005", "l2355"}},
      {"no start: by time of day", "", {"j0010", "j2340", "j2350"}, {"l2355", "l0005"}},
      {"a member stamped before the start", "2025-12-06 23:45:00", {"j2340", "j2350", "j0010"}, {"l0005", "l2355"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConfRealTimeModel m;
    m.jsonToModel(
        Json{{"result", "000"},
             {"confProperty", {{"conferenceId", "8001"}, {"createTime", c.createTime}}},
             {"onlineUserInfo", Json::array({Json{{"userName", "chair"}, {"joinDateTime", "23:30:00"}, {"right", "1"}},
                                             Json{{"userName", "j0010"}, {"joinDateTime", "00:10:00"}},
                                             Json{{"userName", "j2340"}, {"joinDateTime", "23:40:00"}},
                                             Json{{"userName", "j2350"}, {"joinDateTime", "23:50:00"}}})},
             {"offUserInfo", Json::array({Json{{"userName", "l2355"}, {"leftTime", "23:55:00"}},
                                          Json{{"userName", "l0005"}, {"leftTime", "00:05:00"}}})}}
            .dump());
    // The chairperson leads every case, whatever the times.
    std::vector<std::string> present{"chair"};
    present.insert(present.end(), c.present.begin(), c.present.end());
    EXPECT_EQ(names(m.rpOnlineUsers), present);
    EXPECT_EQ(names(m.rpOfflineUsers), c.departed);
  }
}

// The insertion rule, literally, to compare the fast ordering with.
std::vector<std::string> insertOneByOne(const Json& members, bool online) {
  // A chairperson goes to the front. Any other member goes before the first non-chair with an
  // equal or later order when present, or an equal or earlier order when departed, else to the
  // end. Placing ahead of equals is what reverses ties.
  std::vector<OnlineUserInfo> list;
  for (const auto& element : members) {
    OnlineUserInfo u = online ? OnlineUserInfo::online(element) : OnlineUserInfo::offline(element);
    auto at = list.end();
    if (u.intRight == 1) {
      at = list.begin();
    } else {
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->intRight != 1 && (online ? it->intOrder >= u.intOrder : it->intOrder <= u.intOrder)) {
          at = it;
          break;
        }
      }
    }
    list.insert(at, u);
  }
  return names(list);
}

// The member lists are read as the parse streams them; they must come out as a tree of the
// whole reply read member by member would give them, for every shape a gateway may send.
TEST_F(ReplyParsingTest, StreamedMemberListsMatchTheTreeOfTheReply) {
  // The reference reading parses the whole reply into a tree, keeps only object elements of the
  // named top-level list, and orders them with the same ordering functions.
  auto fromTree = [](const std::string& text, const char* key, bool online) {
    std::vector<OnlineUserInfo> list;
    Json reply = ReplyReader::parseReply(text);
    // Anything but a "000" result gives an empty reference list.
    if (ReplyReader::text(reply, "result") != std::optional<std::string>("000")) return list;
    const Json* array = ReplyReader::member(reply, key);
    if (array == nullptr || !array->is_array()) return list;
    for (const Json& e : *array)
      if (e.is_object()) list.push_back(online ? OnlineUserInfo::online(e) : OnlineUserInfo::offline(e));
    if (online) {
      OnlineUserInfo::orderOnline(list);
    } else {
      OnlineUserInfo::orderOffline(list);
    }
    return list;
  };
  // Joins every field of every member, so any field the streamed reading gets differently shows
  // up.
  auto fields = [](const std::vector<OnlineUserInfo>& list) {
    std::vector<std::string> out;
    for (const auto& u : list)
      out.push_back(u.strUserID + "|" + u.strUserName + "|" + u.strTelephone + "|" + u.strRight + "|" +
                    std::to_string(u.intRight) + "|" + std::to_string(u.itStatus) + "|" + u.strJoinDateTime + "|" +
                    u.strLeftTime + "|" + u.strGroupNo + "|" + u.strSerialNo + "|" + u.strSubConfName + "|" +
                    u.strCollegeStatus + "|" + std::to_string(u.intOrder));
    return out;
  };
  const std::string member = R"({"userID":"1","userName":"Li","status":2,"joinDateTime":"09:00:00"})";
  const std::vector<std::string> replies = {
      // numbers, booleans, null and nested values as member fields; a repeated key
      R"({"result":"000","onlineUserInfo":[{"userID":7,"userName":"A","right":1.5,"status":"2x","telephone":true,)"
      R"("groupNo":null,"serialNo":{"a":[1]},"subConfName":[1,{"b":2}],"joinDateTime":"09:00:00",)"
      R"("userName":"B","collegeStatus":-3,"leftTime":"10:00:00"}],)"
      R"("offUserInfo":[{"userID":"9","userName":"C","leftTime":"11:00:00","status":1,"right":"1"}]})",
      // elements that are not objects are skipped; deeper arrays named like the lists are not lists
      R"({"result":"000","onlineUserInfo":[1,"x",null,[{"userID":"no"}],{"userID":"yes"},{}],)"
      R"("confProperty":{"onlineUserInfo":[{"userID":"nested"}]}})",
      // the later of two lists wins, also when it is not an array
      (std::string(R"({"result":"000","onlineUserInfo":[)") + member + R"(],"onlineUserInfo":[{"userID":"2"}],)" +
       R"("offUserInfo":[)" + member + R"(],"offUserInfo":"none"})"),
      // malformed late in the text, or not an object at the top: nothing
      std::string(R"({"result":"000","onlineUserInfo":[)") + member + R"(]},)",
      std::string(R"([{"result":"000","onlineUserInfo":[)") + member + R"(]}])",
      // bad UTF-8 and escapes are repaired before either reading
      "{\"result\":\"000\",\"onlineUserInfo\":[{\"userID\":\"\\uZZ\",\"userName\":\"a\xff\xfe\"}]}",
      // another result: the lists stay as they were
      std::string(R"({"result":"111","onlineUserInfo":[)") + member + "]}",
  };
  // One count per reply: one member; the two objects among the skipped elements; the later
  // one-member list; none for the malformed reply and for the array at the top; one repaired
  // member; none for result "111".
  const std::size_t onlineCounts[] = {1, 2, 1, 0, 0, 1, 0};
  for (std::size_t i = 0; i < replies.size(); ++i) {
    const std::string& text = replies[i];
    SCOPED_TRACE(text);
    ConfRealTimeModel m;
    m.jsonToModel(text);
    EXPECT_EQ(m.rpOnlineUsers.size(), onlineCounts[i]);
    EXPECT_EQ(fields(m.rpOnlineUsers), fields(fromTree(text, "onlineUserInfo", true)));
    EXPECT_EQ(fields(m.rpOfflineUsers), fields(fromTree(text, "offUserInfo", false)));
  }
}

TEST_F(ReplyParsingTest, OrderingMatchesTheInsertionRule) {
  // A fixed seed keeps each of the 20 rounds reproducible.
  std::mt19937 random(20251206);
  for (int round = 0; round < 20; ++round) {
    Json online = Json::array(), offline = Json::array();
    int n = 1 + static_cast<int>(random() % 300);
    for (int i = 0; i < n; ++i) {
      // Few distinct times and rights, so ties and chairpersons are common.
      std::string time = "0" + std::to_string(random() % 4) + ":0" + std::to_string(random() % 3) + ":00";
      Json member = {{"userName", "m" + std::to_string(i)},
                     {"joinDateTime", time},
                     {"leftTime", time},
                     {"right", std::to_string(random() % 5 == 0 ? 1 : random() % 3)}};
      // Some members carry no right at all.
      if (random() % 7 == 0) member.erase("right");
      online.push_back(member);
      // The same members fill both lists, so the present and departed orderings are checked on
      // identical input.
      offline.push_back(member);
    }
    Json reply = {{"result", "000"}, {"onlineUserInfo", online}, {"offUserInfo", offline}};
    ConfRealTimeModel m;
    m.jsonToModel(reply.dump());
    EXPECT_EQ(names(m.rpOnlineUsers), insertOneByOne(online, true)) << "round " << round;
    EXPECT_EQ(names(m.rpOfflineUsers), insertOneByOne(offline, false)) << "round " << round;
  }
}

TEST_F(ReplyParsingTest, BookingAndListPasswordsAreDecrypted) {
  CRSA gateway(Paths::resources() / "public_key.pem", Paths::resources() / "private_key.pem");
  // The test encrypts with the private key and the model decrypts with the public key from the
  // resource directory.
  auto enc = [&](const char* text) { return *gateway.encryptByRsa(text, CRSA::kPrivateKey); };

  OrderConfModel order;
  // Text that is not base64 decrypts to an empty password, and the key spelled `emceePwd` is not
  // read by this model.
  order.jsonToModel(R"({"result":"000","conferenceId":"8001","emceepwd":")" + enc("111111") + R"(","generalpwd":")" +
                    enc("222222") + R"(","novotepwd":"not base64!",)" +
                    R"("emceePwd":"wrong key case","respSerialId":"R","extRespData":"e"})");
  EXPECT_EQ(order.rpConferenceId, "8001");
  EXPECT_EQ(order.rpEmceepwd, "111111");
  EXPECT_EQ(order.rpGeneralpwd, "222222");
  EXPECT_EQ(order.rpNovotepwd, "");
  EXPECT_EQ(order.respSerialId, "R");
  // Missing passwords read as empty strings, while the missing conference id reads as absent.
  order.jsonToModel(R"({"result":"000"})");  // no passwords: three empty ones
  EXPECT_EQ(order.rpEmceepwd, "");
  EXPECT_EQ(order.rpGeneralpwd, "");
  EXPECT_EQ(order.rpNovotepwd, "");
  EXPECT_FALSE(order.rpConferenceId);

  QueryConfListModel list;
  list.respSerialId = "kept";
  // The list is read even with result "999", and `respSerialId` is not read, so "kept" remains.
  // The element 7 is skipped.
  list.jsonToModel(R"({"result":"999","respSerialId":"R","confListData":[
      {"conferenceId":"8001","haveRecord":"1","onlineUserCount":"3","salutatory":"Hi","startTime":"s","endTime":"e",
       "type":"2abc","emceePwd":")" +
                   enc("1") + R"(","novotePwd":")" + enc("2") + R"(","generalPwd":")" + enc("3") + R"("},
      7,
      {"conferenceId":8002,"type":1.0,"emceepwd":")" +
                   enc("lower case key") + R"("}]})");
  EXPECT_EQ(list.rpresult, "999");
  EXPECT_EQ(list.respSerialId, "kept");
  ASSERT_EQ(list.rpConfListData.size(), 2u);
  const auto& a = list.rpConfListData[0];
  EXPECT_EQ(a.strConferenceId, "8001");
  EXPECT_EQ(a.strHaveRecord, "1");
  EXPECT_EQ(a.strPartCount, "3");
  EXPECT_EQ(a.strSalutatory, "Hi");
  EXPECT_EQ(a.strStartTime, "s");
  EXPECT_EQ(a.strEndTime, "e");
  EXPECT_EQ(a.type, 2);
  EXPECT_EQ(a.strEmceePwd, "1");
  EXPECT_EQ(a.strNovotePwd, "2");
  EXPECT_EQ(a.strGeneralPwd, "3");
  const auto& b = list.rpConfListData[1];
  EXPECT_EQ(b.strConferenceId, "8002");
  EXPECT_EQ(b.type, 1);
  EXPECT_EQ(b.strEmceePwd, "");
  // A reply without `confListData` empties the list.
  list.jsonToModel(R"({"result":"000"})");
  EXPECT_TRUE(list.rpConfListData.empty());

  // Without the public key every password is absent (empty in the records).
  Paths::setResources(home_.path());
  order.jsonToModel(R"({"result":"000","emceepwd":")" + enc("111111") + R"("})");
  EXPECT_FALSE(order.rpEmceepwd);
  list.jsonToModel(R"({"result":"000","confListData":[{"emceePwd":")" + enc("1") + R"("}]})");
  ASSERT_EQ(list.rpConfListData.size(), 1u);
  EXPECT_EQ(list.rpConfListData[0].strEmceePwd, "");
}

TEST_F(ReplyParsingTest, ContactsAndPhoneBinding) {
  QueryContactsModel contacts;
  // The string element "x" is skipped; each kept contact stays a JSON object addressed by key.
  contacts.jsonToModel(R"({"result":"000","contactData":[{"userId":"1","userName":"Ann","telephone":"139",
      "phone1":"","phone2":"","email":"a@example.com"},"x",{"userName":"Bob"}]})");
  ASSERT_EQ(contacts.rpContactDatas.size(), 2u);
  EXPECT_EQ(contacts.rpContactDatas[0]["email"], "a@example.com");
  EXPECT_EQ(contacts.rpContactDatas[1]["userName"], "Bob");
  // A `contactData` that is not an array gives no contacts.
  contacts.jsonToModel(R"({"result":"000","contactData":"none"})");
  EXPECT_TRUE(contacts.rpContactDatas.empty());

  // The distribution reply's respSerialId survives the verification reply.
  PhoneSetModel phone;
  phone.jsonToModel(R"({"result":"000","respSerialId":"R-1"})");
  EXPECT_EQ(phone.respSerialId, "R-1");
  phone.authCode = "1234";
  // Building the verification request clears `rpresult` to an empty string.
  phone.modelToJsonForCode();
  EXPECT_EQ(phone.rpresult, "");
  // The verification parse reads the result but leaves `respSerialId` from the distribution reply.
  phone.jsonToModelForCode(R"({"result":"000","respSerialId":"R-2"})");
  EXPECT_EQ(phone.rpresult, "000");
  EXPECT_EQ(phone.respSerialId, "R-1");
}

}  // namespace
}  // namespace dialbridge
