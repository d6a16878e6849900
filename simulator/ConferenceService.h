#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ResultCode.h"

namespace dialbridge::sim {

// Outcome of one service operation: a result code and a short description.
struct ServiceResult {
  std::string code = result::kSuccess;
  std::string desc = "ok";

  bool ok() const { return code == result::kSuccess; }
  static ServiceResult fail(const char* code, std::string desc) { return {code, std::move(desc)}; }
};

// The three meeting-code roles, named by their "loginType".
inline constexpr char kLoginAccount[] = "account";
inline constexpr char kRoleChairperson[] = "conf_emcee";
inline constexpr char kRoleParticipant[] = "conf_general";
inline constexpr char kRoleListenOnly[] = "conf_nonvote";

// Member speaking states as the state reply shows them.
inline constexpr int kStatusListen = 1;
inline constexpr int kStatusTalk = 2;
inline constexpr int kStatusNonVoting = 3;

// A clear password that LoginAuthen may check a digest against, and the loginType it grants.
struct Credential {
  std::string password;
  std::string loginType;
};

// One member as the state reply lists it. Times are "HH:mm:ss" in Asia/Shanghai.
struct MemberRecord {
  std::string userId;
  std::string userName;
  std::string telephone;
  int right = 0;  // 1 chairperson
  int status = kStatusTalk;
  std::string joinTime;
  std::string leftTime;  // empty while present
  std::string serialNo;
};

// A running conference's state: switches and both member lists (present ones in joining
// order, departed ones most recent first).
struct ConferenceState {
  std::string conferenceId;
  std::string createTime;  // "yyyy-MM-dd HH:mm:ss" in Asia/Shanghai
  bool promptTone = false;
  bool lock = false;
  bool mute = false;
  bool record = false;
  std::vector<MemberRecord> online;
  std::vector<MemberRecord> offline;
};

// A conference as lists and bookings show it; passwords in clear.
struct ConferenceSummary {
  std::string conferenceId;
  std::string startTime;  // "yyyy-MM-dd HH:mm:ss" in Asia/Shanghai
  std::string endTime;
  std::string salutatory;
  std::string emceePassword;
  std::string generalPassword;
  std::string listenPassword;
  bool haveRecord = false;
  bool running = false;
  int onlineCount = 0;
  int type = 1;  // 1 booked for a time span, 2 permanent (always open)
};

// One cloud contact (an element of "contactData").
struct Contact {
  std::string userId;
  std::string userName;
  std::string telephone;
  std::string phone1;
  std::string phone2;
  std::string email;
};

// One notification e-mail the service "sent".
struct Mail {
  std::string to;
  std::string subject;
  std::string body;
  std::string conferenceId;
  double sentAt = 0;
};

// One member's time in a conference, as the service saw it.
struct Stay {
  std::string userId;
  std::string name;
  std::string telephone;
  double joined = 0;
  double left = 0;  // 0 while still in the call
};

// One text message a phone on the line sent.
struct TextMessage {
  std::string from;
  std::string to;
  std::string body;
  double sentAt = 0;
};

// A phone's call on the simulated phone line.
enum class LineState { None, Dialing, Incoming, Connected, Disconnected };

struct LineCall {
  LineState state = LineState::None;
  std::string number;        // the other end: the number dialled, or the caller of an incoming call
  std::string conferenceId;  // the conference the call is in; empty when none
};

// A running conference of thousands, for trying the app, the command line and benchmarks at
// scale: `members` present from the start (a quarter as many more have left), and every
// `interval` seconds `churn` of them leave while as many others join.
struct LargeConference {
  std::string code;
  int members = 0;
  int churn = 0;
  double interval = 5;  // the app's quickest poll

  static constexpr int kMaxMembers = 20000;
  // Reads "CODE:MEMBERS:CHURN" (a code of up to 12 digits other than the demo's, 1 to
  // kMaxMembers members, a churn from 0 to the members); nothing, with the reason in error,
  // otherwise.
  static std::optional<LargeConference> parse(const std::string& text, std::string& error);
};

struct ServiceOptions {
  // Seconds since 1970; the system clock when empty.
  std::function<double()> clock;
  // The dial-in access number; the client's default when empty.
  std::string accessNumber;
  // Delay before a called member (CallMember) is in the conference.
  double callInDelay = 3.0;
  // Delay before a dialled call connects.
  double dialConnectDelay = 1.0;
  // Seconds between the comings and goings in a lively conference; 0 stops them.
  double churnInterval = 20.0;
  // Seed of the random source (codes, passwords, comings and goings); 0 picks one.
  unsigned seed = 0;
  // Loads the fixed demo accounts, conferences and contacts.
  bool demoData = true;
  // Starts a large running conference besides (owned by the demo's account "host", with the
  // demo's passwords); none when its members are 0.
  LargeConference largeConference;
  // Receives the service's log lines ("voice call to ...", "mail to ..."); the debug log
  // when empty. Called with the service's lock held: it must not call back into the service.
  std::function<void(const std::string&)> log;
};

// The conference service behind the simulated gateway: accounts, meeting codes with their
// roles and passwords, booked and running conferences with members coming and going,
// contacts per account and per code, phone-verification codes, an e-mail outbox and a
// phone line. All state is in memory behind one mutex; every operation is thread-safe.
// Timed changes (calls connecting, bookings starting and ending, members coming and going)
// are applied when the next operation looks at the state, according to the clock.
class ConferenceService {
 public:
  explicit ConferenceService(ServiceOptions options = {});
  ConferenceService(const ConferenceService&) = delete;
  ConferenceService& operator=(const ConferenceService&) = delete;

  double now() const;
  const std::string& accessNumber() const { return accessNumber_; }

  // --- Identities and entry ---

  // The clear passwords an account or meeting code logs in with, each with its loginType;
  // empty for an unknown identity.
  std::vector<Credential> credentials(const std::string& loginId) const;
  // This phone is about to dial in to the conference with the given clear password.
  // telephone may be empty or "(null)" when the phone has no verified number.
  ServiceResult announceEntry(const std::string& conferenceId, const std::string& password,
                              const std::string& telephone);
  // The service is to call telephone and connect it to the conference (as its chairperson).
  ServiceResult requestCallBack(const std::string& conferenceId, const std::string& telephone,
                                const std::string& accessCode);

  // --- Live conference ---

  ServiceResult state(const std::string& conferenceId, ConferenceState& out);
  // telephones: "number", "name:number" or "name1:number1|name2:number2|...".
  ServiceResult callMembers(const std::string& conferenceId, const std::string& telephones);
  ServiceResult kickMember(const std::string& conferenceId, const std::string& userId);
  // action: "listen", "talk" or "nonvote".
  ServiceResult controlMember(const std::string& conferenceId, const std::string& userId, const std::string& action);
  ServiceResult lock(const std::string& conferenceId, bool on);
  ServiceResult mute(const std::string& conferenceId, bool on);
  ServiceResult record(const std::string& conferenceId, bool on);
  ServiceResult promptTone(const std::string& conferenceId, bool on);
  ServiceResult endConference(const std::string& conferenceId);

  // --- Bookings and lists ---

  // startTime and endTime "yyyy-MM-dd HH:mm:ss" in Asia/Shanghai; recordFlag "1" or "0".
  ServiceResult book(const std::string& account, const std::string& startTime, const std::string& endTime,
                     const std::string& salutatory, const std::string& recordFlag, ConferenceSummary& out);
  // running: "1" lists the running conferences, "0" the booked ones not started yet.
  ServiceResult listConferences(const std::string& account, const std::string& status,
                                std::vector<ConferenceSummary>& out);
  // receivers: e-mail addresses joined by ","; idType: which password the mail carries.
  ServiceResult sendNotifyEmail(const std::string& conferenceId, const std::string& receivers, const std::string& topic,
                                const std::string& idType, const std::string& accessCode,
                                const std::string& confStartTime, const std::string& organizer);

  // --- Contacts ---

  ServiceResult conferenceContacts(const std::string& conferenceId, std::vector<Contact>& out) const;
  ServiceResult accountContacts(const std::string& account, std::vector<Contact>& out) const;

  // --- Phone verification ---

  // Makes a six-digit code, "delivers" it by voice call and gives the serial that links
  // the verification to it.
  ServiceResult distributeAuthCode(const std::string& serviceType, const std::string& telephone,
                                   const std::string& distributeWay, std::string& respSerialId);
  ServiceResult verifyAuthCode(const std::string& distributeRespSerialId, const std::string& authCode,
                               const std::string& serviceType, const std::string& telephone,
                               const std::string& distributeWay);
  // The code most recently delivered to this phone and still valid.
  std::optional<std::string> latestAuthCode(const std::string& telephone) const;

  // --- The phone line (the demo's telephony) ---

  // This phone dialled number. Dialling the access number after an announced entry
  // (announceEntry) joins that conference once the call connects.
  void phoneDialled(const std::string& phone, const std::string& number);
  // The state of this phone's call.
  LineCall phoneCall(const std::string& phone);
  // Answers a ringing call (the service's call-back); false when none is ringing.
  bool answerPhone(const std::string& phone);
  // Ends this phone's call; a member on it leaves the conference.
  void hangUpPhone(const std::string& phone);

  // This phone sends the text to each number, one message per number, each logged on one
  // line. False (nothing sent) when a number is not a phone number or there is none.
  bool phoneTexted(const std::string& phone, const std::vector<std::string>& numbers, const std::string& body);

  // --- What the service sent ---

  std::vector<Mail> outbox() const;
  // Every stay in a conference since the service started, in joining order (the latest
  // 10000); empty for an unknown conference.
  std::vector<Stay> attendance(const std::string& conferenceId) const;
  // The text messages phones sent, oldest first (the latest 200).
  std::vector<TextMessage> texts() const;
  // The latest log lines, oldest first (at most 200 kept).
  std::vector<std::string> logLines() const;

 private:
  struct Member {
    std::string userId;
    std::string name;
    std::string telephone;
    int right = 0;
    int status = kStatusTalk;
    double joined = 0;
    double left = 0;
    int serialNo = 0;
  };
  enum class Phase { Booked, Running, Ended };
  struct Conference {
    std::string id;
    std::string owner;
    std::string emceePassword, generalPassword, listenPassword;
    std::string salutatory;
    double start = 0;
    double end = 0;  // 0: open-ended
    double created = 0;
    double ended = 0;
    int type = 1;
    Phase phase = Phase::Booked;
    bool haveRecord = false;
    bool lock = false, mute = false, record = false, promptTone = true;
    std::vector<Member> online;  // joining order
    std::deque<Member> offline;  // most recent departure first
    std::set<std::string> mutedByConference;
    bool lively = false;
    bool crowd = false;  // the large conference: its churn is LargeConference's
    double nextChurn = 0;
    std::size_t maxOnline = kMaxOnline;
    std::size_t maxOffline = kMaxOffline;  // the left list keeps the latest this many
    std::size_t maxStays = kMaxStays;
    std::vector<Contact> contacts;
    std::deque<Stay> stays;
  };
  struct Account {
    std::string password;
    std::vector<Contact> contacts;
  };
  struct PendingJoin {
    double due;
    std::string conferenceId;
    std::string name;
    std::string telephone;
    int right;
    int status;
  };
  struct Announcement {
    std::string conferenceId;
    std::string role;
    double expires;
  };
  struct Line {
    LineState state = LineState::None;
    std::string number;
    std::string conferenceId;  // the conference to join (pending) or joined
    std::string role;
    double due = 0;  // when Dialing connects, Incoming gives up, Disconnected is forgotten
  };
  struct Verification {
    std::string telephone;
    std::string code;
    double expires = 0;
    int failures = 0;
  };

  static constexpr std::size_t kMaxOnline = 300;
  static constexpr std::size_t kMaxOffline = 30;
  static constexpr std::size_t kMaxStays = 10000;

  void loadDemoData();
  void loadLargeConference();
  void runCrowdChurn(Conference& conference, double at);
  void advance();  // applies every timed change due by now; mutex_ held
  void startConference(Conference& conference, double at);
  void finishConference(Conference& conference, double at);
  void runChurn(Conference& conference, double at);
  void admit(Conference& conference, const std::string& name, const std::string& telephone, int right, int status,
             double at);
  void removeMember(Conference& conference, size_t index, double at);
  Conference* find(const std::string& conferenceId);
  const Conference* find(const std::string& conferenceId) const;
  ServiceResult runningConference(const std::string& conferenceId, Conference*& out);
  ServiceResult setSwitch(const std::string& conferenceId, const char* what, bool on, bool Conference::*flag);
  std::string nameFor(const Conference& conference, const std::string& telephone) const;
  std::string roleOf(const Conference& conference, const std::string& password) const;
  ConferenceSummary summarize(const Conference& conference) const;
  std::string freshPassword(const std::vector<std::string>& avoid);
  std::string freshConferenceId();
  std::string digits(int count);
  void log(const std::string& line);

  ServiceOptions options_;
  std::string accessNumber_;
  mutable std::mutex mutex_;
  std::mt19937 random_;
  std::map<std::string, Account> accounts_;
  std::map<std::string, Conference> conferences_;
  std::vector<PendingJoin> pendingJoins_;
  std::map<std::string, Announcement> announcements_;  // by telephone
  std::map<std::string, Line> lines_;                  // by phone
  std::map<std::string, Verification> verifications_;  // by respSerialId
  std::map<std::string, std::string> latestCodes_;     // telephone -> respSerialId
  std::deque<Mail> outbox_;
  std::deque<TextMessage> texts_;
  std::deque<std::string> logLines_;
  int nextMemberId_ = 1001;
  int nextSerialNo_ = 1;
  int nextConferenceNumber_ = 80010;
  bool quiet_ = false;  // while the demo data loads
};

// The digits of a telephone text with "+" kept in front, without blanks, dashes and
// brackets; nothing unless 5 to 20 digits remain and nothing else was in it.
std::optional<std::string> normalizePhone(const std::string& text);

}  // namespace dialbridge::sim
