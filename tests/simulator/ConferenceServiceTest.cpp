/*
 * Exercises the conference simulator directly, without screens. Each test gets a fresh service
 * whose clock reads the fixture's clock_, with a fixed seed, a churn interval of 0 and the log
 * callback discarded. The tests move time only by advancing clock_, and queued calls, conference
 * starts and ends, and code expiry show in the next call made after that. Each operation returns a
 * result whose ok() or code string the tests compare, so every refusal is checked by its code.
 * Times are formatted and parsed at UTC+8, which the last test pins down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ServiceConstants.h"
#include "simulator/ConferenceService.h"
#include "simulator/ShanghaiTime.h"

namespace dialbridge::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// 2025-12-06 13:46:40 in Beijing.
constexpr double kStart = 1765000000.0;

class ConferenceServiceTest : public ::testing::Test {
 protected:
  // The clock lambda captures this, so each service call reads the current clock_. A fixed seed
  // keeps generated passwords and codes repeatable. Only the churn test sets a non-zero interval.
  // Log lines stay readable through logLines() even though the callback drops them.
  ServiceOptions options(double churn = 0) {
    ServiceOptions o;
    o.clock = [this] { return clock_; };
    o.seed = 7;
    o.churnInterval = churn;
    o.log = [](const std::string&) {};
    return o;
  }

  // Fails the test on any code other than 000 but still returns the state, default-built in that
  // case, so the caller keeps running.
  ConferenceState stateOf(const std::string& id) {
    ConferenceState s;
    EXPECT_EQ(service_.state(id, s).code, "000");
    return s;
  }

  // Collects names in list order, for order-sensitive matchers such as ElementsAre.
  static std::vector<std::string> names(const std::vector<MemberRecord>& members) {
    std::vector<std::string> out;
    for (const auto& m : members) out.push_back(m.userName);
    return out;
  }

  // Returns a pointer into the given vector, valid only while that vector lives; tests keep the
  // state in a named local before taking one.
  static const MemberRecord* member(const std::vector<MemberRecord>& members, const std::string& name) {
    auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.userName == name; });
    return it == members.end() ? nullptr : &*it;
  }

  // Declared before service_, so it is initialized first; the service is built from options() in
  // its member initializer.
  double clock_ = kStart;
  ConferenceService service_{options()};
};

TEST_F(ConferenceServiceTest, DemoConferenceIsRunningWithMembersAndTwoWhoLeft) {
  const ConferenceState s = stateOf("80001");
  // The demo conference was created 2400 s (40 minutes) before kStart. The chairperson leads the
  // online list with right 1.
  EXPECT_EQ(s.createTime, ShanghaiTime::dateTime(kStart - 2400));
  EXPECT_THAT(names(s.online), ElementsAre("张伟", "李娜", "Emma Wilson", "王芳", "David Chen", "陈静"));
  EXPECT_EQ(s.online[0].right, 1);
  EXPECT_EQ(member(s.online, "王芳")->status, kStatusListen);
  EXPECT_EQ(member(s.online, "李娜")->status, kStatusTalk);
  // Most recent departure first.
  EXPECT_THAT(names(s.offline), ElementsAre("Sophie Martin", "赵磊"));
  // The latest departure left 360 s before kStart.
  EXPECT_EQ(s.offline[0].leftTime, ShanghaiTime::timeOfDay(kStart - 360));
  EXPECT_TRUE(s.promptTone);
  EXPECT_FALSE(s.lock || s.mute || s.record);

  ConferenceState ignored;
  // 007 for a known code whose conference is not running, 010 for an unknown one.
  EXPECT_EQ(service_.state("80003", ignored).code, "007");
  EXPECT_EQ(service_.state("12345", ignored).code, "010");
}

TEST_F(ConferenceServiceTest, CredentialsOfAccountsAndCodes) {
  // An account name yields one password of login type account. A conference code yields one per
  // role, in the order emcee, general, non-voting. An unknown name yields none.
  auto host = service_.credentials("host");
  ASSERT_EQ(host.size(), 1u);
  EXPECT_EQ(host[0].password, "host123");
  EXPECT_EQ(host[0].loginType, "account");
  EXPECT_EQ(service_.credentials("host2").at(0).password, "host456");
  auto code = service_.credentials("80003");
  ASSERT_EQ(code.size(), 3u);
  EXPECT_EQ(code[0].password + code[0].loginType, "1234conf_emcee");
  EXPECT_EQ(code[1].password + code[1].loginType, "5678conf_general");
  EXPECT_EQ(code[2].password + code[2].loginType, "9012conf_nonvote");
  EXPECT_TRUE(service_.credentials("nobody").empty());
}

TEST_F(ConferenceServiceTest, SwitchesShowInTheNextState) {
  // Each switch shows in the very next state read, and switching back clears it.
  ASSERT_TRUE(service_.lock("80001", true).ok());
  ASSERT_TRUE(service_.record("80001", true).ok());
  ASSERT_TRUE(service_.promptTone("80001", false).ok());
  ConferenceState s = stateOf("80001");
  EXPECT_TRUE(s.lock);
  EXPECT_TRUE(s.record);
  EXPECT_FALSE(s.promptTone);
  ASSERT_TRUE(service_.lock("80001", false).ok());
  EXPECT_FALSE(stateOf("80001").lock);
  EXPECT_EQ(service_.lock("80003", true).code, "007");
  EXPECT_EQ(service_.mute("99999", true).code, "010");
}

TEST_F(ConferenceServiceTest, MuteSilencesTalkersAndUnmuteGivesBackOnlyTheirVoices) {
  const std::string li = member(stateOf("80001").online, "李娜")->userId;
  // Muting moves every online member but the first to listening.
  ASSERT_TRUE(service_.mute("80001", true).ok());
  ConferenceState s = stateOf("80001");
  EXPECT_TRUE(s.mute);
  EXPECT_EQ(s.online[0].status, kStatusTalk);  // the chairperson keeps talking
  for (size_t i = 1; i < s.online.size(); ++i) EXPECT_EQ(s.online[i].status, kStatusListen) << s.online[i].userName;

  ASSERT_TRUE(service_.controlMember("80001", li, "nonvote").ok());  // an explicit choice survives unmute
  // Unmuting gives talk back only to those who talked before the mute. The member set to nonvote
  // while muted keeps it, and one who was listening stays listening.
  ASSERT_TRUE(service_.mute("80001", false).ok());
  s = stateOf("80001");
  EXPECT_FALSE(s.mute);
  EXPECT_EQ(member(s.online, "李娜")->status, kStatusNonVoting);
  EXPECT_EQ(member(s.online, "王芳")->status, kStatusListen);  // was listening before the mute
  EXPECT_EQ(member(s.online, "Emma Wilson")->status, kStatusTalk);
}

TEST_F(ConferenceServiceTest, ControlMemberSetsTheSpeakingState) {
  const std::string id = member(stateOf("80001").online, "David Chen")->userId;
  // Each action maps to one status; the loop steps one member through all three.
  for (const auto& [action, status] :
       {std::pair{"listen", kStatusListen}, {"nonvote", kStatusNonVoting}, {"talk", kStatusTalk}}) {
    ASSERT_TRUE(service_.controlMember("80001", id, action).ok()) << action;
    EXPECT_EQ(member(stateOf("80001").online, "David Chen")->status, status) << action;
  }
  // An unknown action is 014 and an unknown member id is 013.
  EXPECT_EQ(service_.controlMember("80001", id, "sing").code, "014");
  EXPECT_EQ(service_.controlMember("80001", "default", "talk").code, "013");
}

TEST_F(ConferenceServiceTest, CalledMembersArriveAfterTheDelayInAllThreeForms) {
  // Three input forms: a bare number, name:number pairs joined by |, and a single name:number. A
  // number already on its way is not queued twice, and nothing arrives before the clock moves.
  ASSERT_TRUE(service_.callMembers("80001", "13912345678").ok());
  ASSERT_TRUE(service_.callMembers("80001", "Li:010123456|Wang:(021) 456-7890").ok());
  ASSERT_TRUE(service_.callMembers("80001", "刘洋:13800138004").ok());
  ASSERT_TRUE(service_.callMembers("80001", "13800138004").ok());  // already on its way: not twice
  EXPECT_EQ(stateOf("80001").online.size(), 6u);

  // After 3 s the calls have arrived in the order made. A bare number doubles as the name, and
  // punctuation and spaces are stripped, so "(021) 456-7890" becomes "0214567890".
  clock_ += 3;
  const ConferenceState s = stateOf("80001");
  EXPECT_THAT(names(s.online), ElementsAre("张伟", "李娜", "Emma Wilson", "王芳", "David Chen", "陈静", "13912345678",
                                           "Li", "Wang", "刘洋"));
  EXPECT_EQ(member(s.online, "Wang")->telephone, "0214567890");
  EXPECT_EQ(member(s.online, "Li")->joinTime, ShanghaiTime::timeOfDay(kStart + 3));

  // A typed number of a known contact gets the contact's name.
  ASSERT_TRUE(service_.callMembers("80001", "139-0013-9012").ok());
  // The dashes are stripped before the number is matched against contacts, so it arrives under the
  // contact's name.
  clock_ += 3;
  EXPECT_NE(member(stateOf("80001").online, "周杰"), nullptr);
}

TEST_F(ConferenceServiceTest, CallMemberRefusals) {
  // A non-digit, an empty number after a name and empty input are all 015. A conference that is
  // not running is 007 and an unknown one is 010.
  EXPECT_EQ(service_.callMembers("80001", "Li:12ab5678").code, "015");
  EXPECT_EQ(service_.callMembers("80001", "Li:13912345678|Wang:").code, "015");
  EXPECT_EQ(service_.callMembers("80001", "").code, "015");
  EXPECT_EQ(service_.callMembers("80003", "13912345678").code, "007");
  EXPECT_EQ(service_.callMembers("99999", "13912345678").code, "010");
  // 80000 eleven-digit numbers plus 79999 separators come to 959999 bytes, refused with 021.
  std::string many;  // a megabyte of distinct numbers is refused without working through them all
  for (int i = 0; i < 80000; ++i) many += (i ? "|" : "") + std::to_string(13900000000LL + i);
  EXPECT_EQ(service_.callMembers("80001", many).code, "021");
  ASSERT_TRUE(service_.lock("80001", true).ok());
  // A locked conference refuses calls with 012. The 10 s advance shows that none of the refused
  // calls was queued.
  EXPECT_EQ(service_.callMembers("80001", "13912345678").code, "012");
  clock_ += 10;
  EXPECT_EQ(stateOf("80001").online.size(), 6u);  // nothing of the refused calls arrived
}

TEST_F(ConferenceServiceTest, ACallOnItsWayIsNotPutThroughOnceTheConferenceIsLocked) {
  ASSERT_TRUE(service_.callMembers("80001", "13912345678").ok());
  ASSERT_TRUE(service_.lock("80001", true).ok());
  // Locking after the call was queued stops it from arriving.
  clock_ += 5;
  EXPECT_EQ(stateOf("80001").online.size(), 6u);
}

TEST_F(ConferenceServiceTest, KickedMemberMovesToTheLeftListAndKeepsItsIdWhenCalledBack) {
  const std::string id = member(stateOf("80001").online, "Emma Wilson")->userId;
  clock_ += 30;
  // The kicked member moves to the front of the left list, stamped with the clock at the kick,
  // kStart + 30. A second kick of the same id is 013.
  ASSERT_TRUE(service_.kickMember("80001", id).ok());
  ConferenceState s = stateOf("80001");
  EXPECT_EQ(member(s.online, "Emma Wilson"), nullptr);
  ASSERT_EQ(s.offline.front().userName, "Emma Wilson");
  EXPECT_EQ(s.offline.front().leftTime, ShanghaiTime::timeOfDay(kStart + 30));
  EXPECT_EQ(service_.kickMember("80001", id).code, "013");

  // Calling the same name back restores the old user id and removes the left-list entry.
  ASSERT_TRUE(service_.callMembers("80001", "Emma Wilson:+442079460958").ok());
  clock_ += 3;
  s = stateOf("80001");
  EXPECT_EQ(member(s.online, "Emma Wilson")->userId, id);
  EXPECT_EQ(member(s.offline, "Emma Wilson"), nullptr);
}

TEST_F(ConferenceServiceTest, BookingChecksTheTimesLikeTheClient) {
  auto at = [](double offset) { return ShanghaiTime::dateTime(kStart + offset); };
  struct Case {
    // salutatory has a short default, so only the oversized case needs to set it.
    std::string start, end, record, account, code, salutatory = "hi";
  };
  // The start must be later than now and the span longer than 15 minutes: at(600) to at(1500) is
  // exactly 900 s and refused, while at(1501) is 901 s and accepted. Record flag 2, an unknown
  // account and a 2001-character greeting give 014, 019 and 021.
  const Case cases[] = {
      {at(-60), at(3600), "0", "host", "011"},                // start in the past
      {at(0), at(1000), "0", "host", "011"},                  // start now is not later than now
      {at(600), at(600), "0", "host", "011"},                 // end equals start
      {at(600), at(1500), "0", "host", "011"},                // exactly 15 minutes
      {"2025-13-01 10:00:00", at(3600), "0", "host", "011"},  // no such month
      {at(600), "tomorrow", "0", "host", "011"},
      {at(600), at(1560), "2", "host", "014"},
      {at(600), at(1560), "0", "nobody", "019"},
      {at(600), at(1560), "0", "host", "021", std::string(2001, 'x')},
      {at(600), at(1501), "1", "host", "000"},  // 15 minutes and a second
  };
  for (const Case& c : cases) {
    ConferenceSummary booked;
    EXPECT_EQ(service_.book(c.account, c.start, c.end, c.salutatory, c.record, booked).code, c.code)
        << c.start << " " << c.end << " " << c.record;
  }
}

TEST_F(ConferenceServiceTest, ABookedConferenceIsListedThenRunsThenEnds) {
  ConferenceSummary booked;
  // Booking from host2 yields the next conference id and three distinct six-digit passwords.
  // credentials lists the emcee password first.
  ASSERT_TRUE(service_
                  .book("host2", ShanghaiTime::dateTime(kStart + 600), ShanghaiTime::dateTime(kStart + 2400), "欢迎",
                        "1", booked)
                  .ok());
  EXPECT_EQ(booked.conferenceId, "80010");
  for (const std::string& pwd : {booked.emceePassword, booked.generalPassword, booked.listenPassword}) {
    EXPECT_EQ(pwd.size(), 6u);
    EXPECT_TRUE(std::all_of(pwd.begin(), pwd.end(), ::isdigit)) << pwd;
  }
  EXPECT_NE(booked.emceePassword, booked.generalPassword);
  EXPECT_NE(booked.generalPassword, booked.listenPassword);
  EXPECT_NE(booked.emceePassword, booked.listenPassword);
  EXPECT_EQ(service_.credentials("80010").at(0).password, booked.emceePassword);

  std::vector<ConferenceSummary> list;
  // List kind "0" holds conferences not yet started and "1" running ones, as the clock steps below
  // show. Before the start only "0" lists the conference, and state gives 007.
  ASSERT_TRUE(service_.listConferences("host2", "0", list).ok());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].salutatory, "欢迎");
  EXPECT_EQ(list[0].startTime, ShanghaiTime::dateTime(kStart + 600));
  EXPECT_EQ(list[0].endTime, ShanghaiTime::dateTime(kStart + 2400));
  EXPECT_TRUE(list[0].haveRecord);
  ConferenceState s;
  EXPECT_EQ(service_.state("80010", s).code, "007");

  // At the booked start, kStart + 600, the conference runs with recording on and moves from list 0
  // to list 1.
  clock_ += 600;
  EXPECT_TRUE(service_.state("80010", s).ok());
  EXPECT_TRUE(s.record);
  ASSERT_TRUE(service_.listConferences("host2", "1", list).ok());
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(service_.listConferences("host2", "0", list).ok());
  EXPECT_TRUE(list.empty());

  // At kStart + 600 + 1800 = kStart + 2400, the booked end, it no longer runs and leaves list 1.
  clock_ += 1800;
  EXPECT_EQ(service_.state("80010", s).code, "007");
  ASSERT_TRUE(service_.listConferences("host2", "1", list).ok());
  EXPECT_TRUE(list.empty());
}

TEST_F(ConferenceServiceTest, ListsOfTheDemoAccounts) {
  std::vector<ConferenceSummary> list;
  // The demo account has 80001 running with six online. It also has 80003 upcoming, whose three
  // passwords join to the codes credentials gives for 80003.
  ASSERT_TRUE(service_.listConferences("host", "1", list).ok());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].conferenceId, "80001");
  EXPECT_EQ(list[0].onlineCount, 6);
  EXPECT_EQ(list[0].type, 2);
  ASSERT_TRUE(service_.listConferences("host", "0", list).ok());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].conferenceId, "80003");
  EXPECT_EQ(list[0].emceePassword + list[0].generalPassword + list[0].listenPassword, "123456789012");
  EXPECT_THAT(list[0].startTime, HasSubstr(" 10:00:00"));
  ASSERT_TRUE(service_.listConferences("host2", "1", list).ok());
  EXPECT_TRUE(list.empty());
  // An unknown account is 999 here, and list kind "2" is 014.
  EXPECT_EQ(service_.listConferences("nobody", "1", list).code, "999");
  EXPECT_EQ(service_.listConferences("host", "2", list).code, "014");
}

TEST_F(ConferenceServiceTest, EndingMovesEveryoneOutAndStopsTheConference) {
  ASSERT_TRUE(service_.callMembers("80001", "13912345678").ok());
  clock_ += 1;
  // Ending stops the conference at once; the call queued a second earlier must not bring it back.
  ASSERT_TRUE(service_.endConference("80001").ok());
  ConferenceState s;
  EXPECT_EQ(service_.state("80001", s).code, "007");
  clock_ += 5;  // the call that was on its way does not revive it
  EXPECT_EQ(service_.state("80001", s).code, "007");
  // A second end is 020 and an unknown code is 010.
  EXPECT_EQ(service_.endConference("80001").code, "020");
  EXPECT_EQ(service_.endConference("99999").code, "010");
  clock_ += 24 * 3600;  // an ended conference is forgotten after a day
  EXPECT_EQ(service_.state("80001", s).code, "010");
  std::vector<ConferenceSummary> list;
  ASSERT_TRUE(service_.listConferences("host", "1", list).ok());
  EXPECT_TRUE(list.empty());
}

TEST_F(ConferenceServiceTest, APhonesTextMessagesAreLoggedOneLinePerMessage) {
  const std::string body = "Line one\nline two, 会议 " + std::string(80, 'x');
  // One text per recipient, with the recipient reduced to digits and a leading plus: "+86
  // 139-0000-0002" becomes "+8613900000002".
  ASSERT_TRUE(service_.phoneTexted("13800138000", {"13800000001", "+86 139-0000-0002"}, body));
  const auto texts = service_.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].from, "13800138000");
  EXPECT_EQ(texts[1].to, "+8613900000002");
  EXPECT_EQ(texts[1].body, body);
  const auto log = service_.logLines();
  ASSERT_GE(log.size(), 2u);
  // Each log line puts a space in place of the body's newline, cuts a long body short and ends it
  // with "...".
  EXPECT_EQ(log[log.size() - 2].rfind("text from 13800138000 to 13800000001: Line one line two, 会议 x", 0), 0u);
  EXPECT_EQ(log.back().find('\n'), std::string::npos);
  EXPECT_EQ(log.back().substr(log.back().size() - 3), "...");

  // No recipients, or any recipient that does not parse, refuses the whole send, so the stored
  // texts stay at two.
  EXPECT_FALSE(service_.phoneTexted("13800138000", {}, body));
  EXPECT_FALSE(service_.phoneTexted("13800138000", {"13800000001", "not a number"}, body));
  EXPECT_EQ(service_.texts().size(), 2u) << "nothing sent when one number is bad";
}

TEST_F(ConferenceServiceTest, NotificationMailsGoToTheOutboxWithTheRolesPassword) {
  // Receivers are split at commas and trimmed, one mail each. Each body carries the general role's
  // password, the default access number and the start time.
  ASSERT_TRUE(service_
                  .sendNotifyEmail("80001", "a@example.com, b@example.cn", "Weekly", "conf_general", "",
                                   "2025-12-06 15:00:00", "Zhang")
                  .ok());
  const auto mails = service_.outbox();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[0].to, "a@example.com");
  EXPECT_EQ(mails[1].to, "b@example.cn");
  EXPECT_EQ(mails[0].subject, "Weekly");
  EXPECT_THAT(mails[0].body, HasSubstr("5678"));
  EXPECT_THAT(mails[0].body, HasSubstr(service::kDefaultAccessNumber));
  EXPECT_THAT(mails[0].body, HasSubstr("2025-12-06 15:00:00"));
  EXPECT_EQ(service_.logLines().back(), "mail to b@example.cn: Weekly");

  struct Case {
    std::string conference, receivers, idType, start, code;
  };
  std::string manyAddresses;
  // Fifty-one addresses, refused for their count with 021.
  for (int i = 0; i < 51; ++i) manyAddresses += "p" + std::to_string(i) + "@example.com,";
  // Malformed, empty and oversized receiver lists are 018. A bad role is 014, a short start time
  // 008 and an unknown conference 010, and none of them adds to the outbox.
  const Case refusals[] = {
      {"80001", "a@example", "conf_general", "2025-12-06 15:00:00", "018"},
      {"80001", "a@example.com,not an address", "conf_general", "2025-12-06 15:00:00", "018"},
      {"80001", " , ", "conf_general", "2025-12-06 15:00:00", "018"},
      {"80001", std::string(300000, 'a') + "@example.com", "conf_general", "2025-12-06 15:00:00", "018"},
      {"80001", manyAddresses, "conf_general", "2025-12-06 15:00:00", "021"},
      {"80001", "a@example.com", "boss", "2025-12-06 15:00:00", "014"},
      {"80001", "a@example.com", "conf_emcee", "15:00", "008"},
      {"99999", "a@example.com", "conf_emcee", "2025-12-06 15:00:00", "010"},
  };
  for (const Case& c : refusals)
    EXPECT_EQ(service_.sendNotifyEmail(c.conference, c.receivers, "t", c.idType, "400", c.start, "o").code, c.code)
        << c.receivers.substr(0, 40) << " " << c.idType;
  EXPECT_EQ(service_.outbox().size(), 2u);
}

TEST_F(ConferenceServiceTest, ContactsPerAccountAndPerCode) {
  std::vector<Contact> contacts;
  // The demo account has twelve contacts, and second phones keep their dash. Conference contacts
  // are per code, six for 80001. An unknown account and an unknown conference are both 999.
  ASSERT_TRUE(service_.accountContacts("host", contacts).ok());
  ASSERT_EQ(contacts.size(), 12u);
  EXPECT_EQ(contacts[0].userId, "c-host-01");
  EXPECT_EQ(contacts[0].userName, "张伟");
  EXPECT_EQ(contacts[3].phone2, "021-55550104");
  ASSERT_TRUE(service_.conferenceContacts("80001", contacts).ok());
  EXPECT_EQ(contacts.size(), 6u);
  ASSERT_TRUE(service_.accountContacts("host2", contacts).ok());
  EXPECT_TRUE(contacts.empty());
  EXPECT_EQ(service_.accountContacts("nobody", contacts).code, "999");
  EXPECT_EQ(service_.conferenceContacts("99999", contacts).code, "999");
}

TEST_F(ConferenceServiceTest, VerificationCodeIsDeliveredAndChecked) {
  std::string serial;
  // Distribution returns a 36-character serial and logs the six-character code under the number.
  // latestAuthCode finds it from the spaced form too.
  ASSERT_TRUE(service_.distributeAuthCode("bindMobileNumber", "13912345678", "voice", serial).ok());
  EXPECT_EQ(serial.size(), 36u);
  const auto code = service_.latestAuthCode("139 1234 5678");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->size(), 6u);
  EXPECT_EQ(service_.logLines().back(), "voice call to 13912345678: code " + *code);

  // Picks a code certain to differ from the real one.
  const std::string wrong = *code == "000000" ? "111111" : "000000";
  // A wrong code is 016, a wrong phone or unknown serial 017, another service type 014. The right
  // code succeeds once; after that the serial is spent (017) and no code remains for the number.
  EXPECT_EQ(service_.verifyAuthCode(serial, wrong, "bindMobileNumber", "13912345678", "voice").code, "016");
  EXPECT_EQ(service_.verifyAuthCode(serial, *code, "bindMobileNumber", "13900000000", "voice").code, "017");
  EXPECT_EQ(service_.verifyAuthCode("unknown", *code, "bindMobileNumber", "13912345678", "voice").code, "017");
  EXPECT_EQ(service_.verifyAuthCode(serial, *code, "other", "13912345678", "voice").code, "014");
  EXPECT_TRUE(service_.verifyAuthCode(serial, *code, "bindMobileNumber", "13912345678", "voice").ok());
  EXPECT_EQ(service_.verifyAuthCode(serial, *code, "bindMobileNumber", "13912345678", "voice").code, "017");
  EXPECT_FALSE(service_.latestAuthCode("13912345678"));

  std::string ignored;
  // A phone number with letters is 015, and the sms delivery way is 014.
  EXPECT_EQ(service_.distributeAuthCode("bindMobileNumber", "12ab", "voice", ignored).code, "015");
  EXPECT_EQ(service_.distributeAuthCode("bindMobileNumber", "13912345678", "sms", ignored).code, "014");
}

TEST_F(ConferenceServiceTest, VerificationExpiresReplacedOrAfterFiveWrongCodes) {
  std::string first, second;
  ASSERT_TRUE(service_.distributeAuthCode("bindMobileNumber", "13912345678", "voice", first).ok());
  const std::string firstCode = *service_.latestAuthCode("13912345678");
  // A second distribution to the same number voids the first serial, even with that serial's own
  // correct code.
  ASSERT_TRUE(service_.distributeAuthCode("bindMobileNumber", "13912345678", "voice", second).ok());
  EXPECT_EQ(service_.verifyAuthCode(first, firstCode, "bindMobileNumber", "13912345678", "voice").code, "017");

  const std::string code = *service_.latestAuthCode("13912345678");
  const std::string wrong = code == "000000" ? "111111" : "000000";
  // Five wrong tries each get 016, after which the right code is refused too, with 017.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(service_.verifyAuthCode(second, wrong, "bindMobileNumber", "13912345678", "voice").code, "016");
  EXPECT_EQ(service_.verifyAuthCode(second, code, "bindMobileNumber", "13912345678", "voice").code, "017");

  std::string third;
  ASSERT_TRUE(service_.distributeAuthCode("bindMobileNumber", "13912345678", "voice", third).ok());
  const std::string thirdCode = *service_.latestAuthCode("13912345678");
  // 601 s later the code has expired: it is no longer listed, and verifying gives 017.
  clock_ += 601;
  EXPECT_FALSE(service_.latestAuthCode("13912345678"));
  EXPECT_EQ(service_.verifyAuthCode(third, thirdCode, "bindMobileNumber", "13912345678", "voice").code, "017");
}

TEST_F(ConferenceServiceTest, DialInAfterAnnouncedEntryJoinsWithTheCodesRole) {
  const std::string access = service::kDefaultAccessNumber;
  // A wrong role password is 009, an unknown conference 010 and a bad phone 015. The literal
  // "(null)" phone is accepted here, unlike in requestCallBack below.
  EXPECT_EQ(service_.announceEntry("80001", "0000", "13912345678").code, "009");
  EXPECT_EQ(service_.announceEntry("99999", "5678", "13912345678").code, "010");
  EXPECT_EQ(service_.announceEntry("80001", "5678", "not a phone").code, "015");
  EXPECT_TRUE(service_.announceEntry("80001", "5678", "(null)").ok());
  ASSERT_TRUE(service_.announceEntry("80001", "9012", "13912345678").ok());

  // Dialling the access number rings for a second before connecting. The announced password
  // decides the member's right and status: 9012 gives right 0 and listening.
  service_.phoneDialled("13912345678", access);
  EXPECT_EQ(service_.phoneCall("13912345678").state, LineState::Dialing);
  clock_ += 1;
  LineCall call = service_.phoneCall("13912345678");
  EXPECT_EQ(call.state, LineState::Connected);
  EXPECT_EQ(call.conferenceId, "80001");
  const ConferenceState joined = stateOf("80001");
  const MemberRecord* me = member(joined.online, "13912345678");
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->right, 0);
  EXPECT_EQ(me->status, kStatusListen);

  // Hanging up moves the member to the front of the left list. The line reads Disconnected until
  // 10 s later, when it reads None.
  service_.hangUpPhone("13912345678");
  EXPECT_EQ(service_.phoneCall("13912345678").state, LineState::Disconnected);
  EXPECT_EQ(stateOf("80001").offline.front().userName, "13912345678");
  clock_ += 10;
  EXPECT_EQ(service_.phoneCall("13912345678").state, LineState::None);

  // Without an announcement the call connects to the service but joins nothing.
  service_.phoneDialled("13912345678", access);
  // Connected to the service but in no conference, since the earlier announcement was used up by
  // the first call.
  clock_ += 1;
  call = service_.phoneCall("13912345678");
  EXPECT_EQ(call.state, LineState::Connected);
  EXPECT_EQ(call.conferenceId, "");
}

TEST_F(ConferenceServiceTest, KickingAPhoneMemberEndsItsCall) {
  // Announcing 1234 joins with right 1, and kicking that member also ends the phone call.
  ASSERT_TRUE(service_.announceEntry("80001", "1234", "13912345678").ok());
  service_.phoneDialled("13912345678", service::kDefaultAccessNumber);
  clock_ += 1;
  const ConferenceState joined = stateOf("80001");
  const MemberRecord* me = member(joined.online, "13912345678");
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->right, 1);
  ASSERT_TRUE(service_.kickMember("80001", me->userId).ok());
  EXPECT_EQ(service_.phoneCall("13912345678").state, LineState::Disconnected);
}

TEST_F(ConferenceServiceTest, CallBackRingsAndJoinsAsChairpersonWhenAnswered) {
  // A conference that is not running is 007 and the literal "(null)" phone is 015. A call-back
  // rings the phone from the default access number whatever number was passed.
  EXPECT_EQ(service_.requestCallBack("80003", "13912345678", "4008190000").code, "007");
  EXPECT_EQ(service_.requestCallBack("80001", "(null)", "4008190000").code, "015");
  ASSERT_TRUE(service_.requestCallBack("80001", "13912345678", "4008190000").ok());
  LineCall call = service_.phoneCall("13912345678");
  EXPECT_EQ(call.state, LineState::Incoming);
  EXPECT_EQ(call.number, service::kDefaultAccessNumber);
  // Answering joins the ringing line to the conference with right 1. A second answer returns
  // false, as nothing is ringing.
  ASSERT_TRUE(service_.answerPhone("13912345678"));
  EXPECT_EQ(service_.phoneCall("13912345678").conferenceId, "80001");
  EXPECT_EQ(member(stateOf("80001").online, "13912345678")->right, 1);
  EXPECT_FALSE(service_.answerPhone("13912345678"));

  ASSERT_TRUE(service_.requestCallBack("80001", "13700000000", "4008190000").ok());
  // An unanswered call-back is disconnected by 61 s.
  clock_ += 61;
  EXPECT_EQ(service_.phoneCall("13700000000").state, LineState::Disconnected);
}

TEST_F(ConferenceServiceTest, LockedConferenceRefusesEntry) {
  // An announcement made before the lock does not get the caller in. A new announcement is 012,
  // and the dialled call is dropped after a second without a member being added.
  ASSERT_TRUE(service_.announceEntry("80001", "5678", "13912345678").ok());
  ASSERT_TRUE(service_.lock("80001", true).ok());
  EXPECT_EQ(service_.announceEntry("80001", "5678", "13912345678").code, "012");
  service_.phoneDialled("13912345678", service::kDefaultAccessNumber);
  clock_ += 1;
  EXPECT_EQ(service_.phoneCall("13912345678").state, LineState::Disconnected);
  EXPECT_EQ(member(stateOf("80001").online, "13912345678"), nullptr);
}

// Builds its own service with seed 11 and churn every 20 s. The 720 steps of 20 s make 14400 s,
// four hours, with the state read once per step.
TEST(ConferenceServiceChurnTest, MembersComeAndGoWithinBounds) {
  double clock = kStart;
  ServiceOptions o;
  o.clock = [&] { return clock; };
  o.seed = 11;
  o.churnInterval = 20;
  o.log = [](const std::string&) {};
  ConferenceService service(o);
  std::set<size_t> sizes;
  for (int i = 0; i < 720; ++i) {  // four hours
    clock += 20;
    ConferenceState s;
    ASSERT_TRUE(service.state("80001", s).ok());
    sizes.insert(s.online.size());
    // Bounds that hold at every step: 4 to 8 online, at most 30 who left, and the chairperson
    // first.
    ASSERT_GE(s.online.size(), 4u);  // the chairperson and at least three regulars
    ASSERT_LE(s.online.size(), 8u);
    ASSERT_LE(s.offline.size(), 30u);
    ASSERT_EQ(s.online[0].right, 1);
  }
  // The run must produce more than two distinct online counts.
  EXPECT_GT(sizes.size(), 2u);  // it did move
  clock += 30 * 86400;          // a month of quiet replays only a few steps
  ConferenceState s;
  EXPECT_TRUE(service.state("80001", s).ok());
}

TEST(ShanghaiTimeTest, FormatsAndParsesInUtcPlusEight) {
  // Times print at UTC+8, so second zero reads 08:00:00. Parsing takes the same forms back to the
  // same seconds, a leap day included.
  EXPECT_EQ(ShanghaiTime::compact(kStart), "20251206134640");
  EXPECT_EQ(ShanghaiTime::dateTime(kStart), "2025-12-06 13:46:40");
  EXPECT_EQ(ShanghaiTime::timeOfDay(kStart), "13:46:40");
  EXPECT_EQ(ShanghaiTime::dateTime(0), "1970-01-01 08:00:00");
  EXPECT_EQ(ShanghaiTime::parseCompact("20251206134640"), kStart);
  EXPECT_EQ(ShanghaiTime::parseDateTime("2025-12-06 13:46:40"), kStart);
  EXPECT_EQ(ShanghaiTime::parseDateTime("2024-02-29 00:00:00"), 1709136000.0);
  // Rejected compact forms: empty, one digit short or long, a non-digit, day 32, a leap day in a
  // year without one, hour 24, minute 60 and second 60.
  for (const char* bad : {"", "2025120613464", "202512061346400", "2025130613464x", "20251232134640", "20250229000000",
                          "20251206244640", "20251206136040", "20251206134660"})
    EXPECT_FALSE(ShanghaiTime::parseCompact(bad)) << bad;
  // Date-time parsing needs seconds, a space separator and dashes, and it rejects a non-digit.
  for (const char* bad : {"2025-12-06 13:46", "2025-12-06T13:46:40", "2025/12/06 13:46:40", "2025-12-06 13:46:4x"})
    EXPECT_FALSE(ShanghaiTime::parseDateTime(bad)) << bad;
}

}  // namespace
}  // namespace dialbridge::sim
