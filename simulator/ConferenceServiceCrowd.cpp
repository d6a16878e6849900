// The large conference: thousands of members with Chinese and Latin names, a steady churn.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ConferenceService.h"

namespace dialbridge::sim {

namespace {

// Thirty surnames and thirty given names give 900 two-character Chinese names before crowdName
// adds a third character.
constexpr const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                     "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗",
                                     "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹"};
constexpr const char* kGiven[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋",
                                  "勇", "艳", "杰", "娟", "涛", "明", "超", "秀", "霞", "平",
                                  "刚", "桂", "英", "华", "玉", "兰", "萍", "红", "鹏", "辉"};
// Twenty-four first names and twenty-four last names give 576 Latin names before crowdName adds a
// middle initial.
constexpr const char* kFirst[] = {"Emma",   "Oliver", "Sophie", "James", "David",  "Lucy",  "Thomas", "Grace",
                                  "Daniel", "Chloe",  "Henry",  "Alice", "Samuel", "Ella",  "Jack",   "Mia",
                                  "Lucas",  "Anna",   "Noah",   "Laura", "Adam",   "Julia", "Peter",  "Sarah"};
constexpr const char* kLast[] = {"Wilson", "Brown",  "Martin", "Lee",    "Chen",   "Smith",    "Taylor", "Moore",
                                 "Clark",  "Walker", "Young",  "King",   "Wright", "Scott",    "Green",  "Baker",
                                 "Hill",   "Adams",  "Nelson", "Carter", "Evans",  "Mitchell", "Turner", "Parker"};
constexpr std::size_t kSurnameCount = std::size(kSurnames), kGivenCount = std::size(kGiven);
constexpr std::size_t kFirstCount = std::size(kFirst), kLastCount = std::size(kLast);

// Crowd indexes stay below kMaxMembers plus its quarter and churn, far below the 10^8 that eight
// digits hold, so every crowd phone is 11 characters long.
constexpr char kPhonePrefix[] = "136";  // person i answers on 136 followed by i in eight digits

// Person i of the crowd: every other one has a Chinese name, the rest a Latin one.
std::string crowdName(std::size_t i) {
  // Even and odd indexes share k, so person 2k and person 2k+1 are built from the same counter in
  // different name sets.
  const std::size_t k = i / 2;
  if (i % 2 == 0) {
    // The surname cycles fastest and the given name advances every 30 people. For example, i =
    // 1860 gives k = 930: surname 930 % 30 = 0 ("王"), given (930 / 30) % 30 = 1 ("芳"), and more =
    // 1 adds kGiven[0], giving "王芳伟".
    std::string name = std::string(kSurnames[k % kSurnameCount]) + kGiven[(k / kSurnameCount) % kGivenCount];
    const std::size_t more = k / (kSurnameCount * kGivenCount);
    if (more > 0) name += kGiven[(more - 1) % kGivenCount];
    return name;
  }
  std::string name = std::string(kFirst[k % kFirstCount]) + " ";
  const std::size_t more = k / (kFirstCount * kLastCount);
  // After the 576 plain names, an initial from A to Z keeps names apart. For example, k = 576
  // gives more = 1 and "Emma A. Wilson".
  if (more > 0) name += std::string(1, static_cast<char>('A' + (more - 1) % 26)) + ". ";
  return name + kLast[(k / kFirstCount) % kLastCount];
}

std::string crowdPhone(std::size_t i) {
  char text[24];
  // The index is zero-padded to eight digits. For example, i = 42 gives "13600000042".
  std::snprintf(text, sizeof text, "%s%08zu", kPhonePrefix, i);
  return text;
}

// The crowd index of a telephone, or -1 for someone from outside the crowd.
long crowdIndex(const std::string& telephone) {
  if (telephone.size() != 11 || telephone.rfind(kPhonePrefix, 0) != 0) return -1;
  // Only the length and the prefix are checked before reading the eight digits after "136". For
  // example, "13600000042" gives 42, which runCrowdChurn bounds against its population.
  return std::strtol(telephone.c_str() + 3, nullptr, 10);
}

bool parseCount(const std::string& text, long max, long& out) {
  // At most nine digits keeps the value well inside a long, so strtol cannot overflow here.
  // Callers check any lower bound themselves.
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  out = std::strtol(text.c_str(), nullptr, 10);
  return out <= max;
}

}  // namespace

// The text must hold exactly two colons. For example, "90001:10000:50" gives code 90001, 10000
// members and a churn of 50. Each failure sets error and returns nothing.
std::optional<LargeConference> LargeConference::parse(const std::string& text, std::string& error) {
  const auto first = text.find(':');
  const auto second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
  if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
    error = "a large conference is CODE:MEMBERS:CHURN, e.g. 90001:10000:50";
    return std::nullopt;
  }
  LargeConference out;
  out.code = text.substr(0, first);
  if (out.code.empty() || out.code.size() > 12 ||
      !std::all_of(out.code.begin(), out.code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    error = "the large conference's code is 1 to 12 digits";
    return std::nullopt;
  }
  if (out.code == "80001" || out.code == "80003") {
    error = "the demo has conference " + out.code + " already; pick another code";
    return std::nullopt;
  }
  long members = 0, churn = 0;
  // The churn's upper bound is the members just parsed, so a churn of 0 is allowed but a churn
  // above the members is not.
  if (!parseCount(text.substr(first + 1, second - first - 1), kMaxMembers, members) || members < 1) {
    error = "the large conference's members are 1 to " + std::to_string(kMaxMembers);
    return std::nullopt;
  }
  if (!parseCount(text.substr(second + 1), members, churn)) {
    error = "the large conference's churn is 0 to its members";
    return std::nullopt;
  }
  out.members = static_cast<int>(members);
  out.churn = static_cast<int>(churn);
  return out;
}

// The large conference is skipped with a log line if its code is already taken, for example by the
// demo data. Otherwise it starts one hour before now, already running, with its present and
// departed members in place.
void ConferenceService::loadLargeConference() {
  const LargeConference& spec = options_.largeConference;
  if (conferences_.count(spec.code)) {
    log("large conference " + spec.code + " not started: the code is taken");
    return;
  }
  const double t0 = now();
  const auto members = static_cast<std::size_t>(spec.members);
  // For example, 10000 members give 2500 who have already left, so people 0 to 12499 exist at the
  // start.
  const std::size_t departed = members / 4;

  Conference crowd;
  crowd.id = spec.code;
  crowd.owner = "host";
  crowd.emceePassword = "1234";
  crowd.generalPassword = "5678";
  crowd.listenPassword = "9012";
  crowd.salutatory = "全体大会 / All-hands call";
  crowd.type = 2;
  crowd.phase = Phase::Running;
  crowd.created = crowd.start = std::floor(t0) - 60 * 60;
  crowd.lively = spec.churn > 0;
  crowd.crowd = true;
  crowd.nextChurn = t0 + spec.interval;
  // These limits are raised to the crowd's size so that the starting members, the departed ones
  // and the stays fit.
  crowd.maxOnline = members + kMaxOnline;
  crowd.maxOffline = std::max(kMaxOffline, departed);
  crowd.maxStays = std::max(kMaxStays, 4 * (members + departed));

  // Everyone arrived within the first half hour; the departed left in the last half hour,
  // the most recent first in the left list.
  auto person = [&](std::size_t i, double joined) {
    Member m;
    m.userId = "U" + std::to_string(nextMemberId_++);
    m.name = crowdName(i);
    m.telephone = crowdPhone(i);
    // Person 0 is the chairperson, whom runCrowdChurn never lets leave. Every fifth person listens
    // only.
    m.right = i == 0 ? 1 : 0;
    m.status = i % 5 == 4 ? kStatusListen : kStatusTalk;
    m.joined = joined;
    m.serialNo = nextSerialNo_++;
    return m;
  };
  const double spread = 30 * 60;
  // The extra room covers one churn step, whose joins are admitted before its leavers go.
  crowd.online.reserve(members + static_cast<std::size_t>(spec.churn));
  for (std::size_t i = 0; i < members + departed; ++i) {
    Member m = person(
        i, crowd.created + std::floor(spread * static_cast<double>(i) / static_cast<double>(members + departed)));
    if (i >= members) {
      m.left =
          std::floor(t0 - spread * static_cast<double>(members + departed - i) / static_cast<double>(departed + 1));
      crowd.stays.push_back({m.userId, m.name, m.telephone, m.joined, m.left});
      crowd.offline.push_front(std::move(m));
    } else {
      crowd.stays.push_back({m.userId, m.name, m.telephone, m.joined, 0});
      crowd.online.push_back(std::move(m));
    }
  }
  conferences_.emplace(crowd.id, std::move(crowd));
  log("large conference " + spec.code + ": " + std::to_string(members) + " members, " + std::to_string(departed) +
      " left, " + std::to_string(spec.churn) + " leaving and joining every " +
      std::to_string(static_cast<int>(spec.interval)) + " s");
}

void ConferenceService::runCrowdChurn(Conference& conference, double at) {
  const LargeConference& spec = options_.largeConference;
  const auto members = static_cast<std::size_t>(spec.members);
  // The population covers the starting members, the departed ones and a churn's worth more. Any of
  // these not present may join. For example, 10000 members with a churn of 50 give 12550, of whom
  // 2550 are away at the start.
  const std::size_t population = members + members / 4 + static_cast<std::size_t>(spec.churn);
  std::vector<bool> present(population, false);
  std::vector<std::size_t> leavers;  // places in the online list of crowd members who may leave
  for (std::size_t i = 0; i < conference.online.size(); ++i) {
    const long index = crowdIndex(conference.online[i].telephone);
    if (index < 0 || static_cast<std::size_t>(index) >= population) continue;
    present[static_cast<std::size_t>(index)] = true;
    if (conference.online[i].right != 1) leavers.push_back(i);
  }
  std::vector<std::size_t> away;
  for (std::size_t i = 0; i < population; ++i)
    if (!present[i]) away.push_back(i);

  // While locked nobody joins, and members leave only while more than half remain.
  std::size_t leaving = static_cast<std::size_t>(spec.churn);
  // For example, with 10000 members and 5200 possible leavers while locked, at most 200 leave.
  // With 5000 or fewer possible leavers, none leave.
  if (conference.lock) leaving = std::min(leaving, leavers.size() > members / 2 ? leavers.size() - members / 2 : 0);
  leaving = std::min(leaving, leavers.size());
  const std::size_t joining = conference.lock ? 0 : std::min(static_cast<std::size_t>(spec.churn), away.size());

  // One log line for the step instead of one per member. Joining first (at the end of the
  // list) keeps the leavers' places, and those who come back from the left list make room
  // there for those who go.
  quiet_ = true;
  std::shuffle(away.begin(), away.end(), random_);
  for (std::size_t k = 0; k < joining; ++k) {
    const std::size_t i = away[k];
    admit(conference, crowdName(i), crowdPhone(i), 0, i % 5 == 4 ? kStatusListen : kStatusTalk, at);
  }
  std::shuffle(leavers.begin(), leavers.end(), random_);
  // Shuffling and then truncating picks a random set of leavers of the size allowed.
  leavers.resize(leaving);
  std::sort(leavers.rbegin(), leavers.rend());  // removing from the back keeps the other places
  for (std::size_t place : leavers) removeMember(conference, place, at);
  quiet_ = false;
  // A step that changed nothing, such as a lock with too few members, writes no log line.
  if (leaving > 0 || joining > 0)
    log("conference " + conference.id + ": " + std::to_string(leaving) + " left, " + std::to_string(joining) +
        " joined, " + std::to_string(conference.online.size()) + " present");
}

}  // namespace dialbridge::sim
