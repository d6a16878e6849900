// The fixed demo data, and the comings and goings that keep the demo conference alive.
#include <algorithm>
#include <cmath>

#include "ConferenceService.h"
#include "ShanghaiTime.h"

namespace dialbridge::sim {

namespace {

// A display name and a dialable number; the strings are literals, so kRegulars entries and the
// pointers runChurn keeps to them stay valid for the whole program.
struct Person {
  const char* name;
  const char* telephone;
};

// The people who drop in and out of the demo conference on their own.
constexpr Person kRegulars[] = {
    {"李娜", "13800138002"},           {"Emma Wilson", "+442079460958"}, {"王芳", "13800138003"},
    {"David Chen", "13800138007"},     {"陈静", "13800138005"},          {"赵磊", "13800138008"},
    {"Sophie Martin", "+33199001234"}, {"黄敏", "13800138010"},          {"Oliver Brown", "13800138011"},
    {"孙丽", "13800138013"},           {"James Lee", "13800138014"},
};

}  // namespace

// Seeds two accounts and two conferences: one running, with a past of arrivals and departures, and
// one booked for later. quiet_ stays true across every admit and removeMember call below and goes
// back to false only at the end.
void ConferenceService::loadDemoData() {
  quiet_ = true;
  const double t0 = now();

  Account host;
  host.password = "host123";
  host.contacts = {
      {"c-host-01", "张伟", "13800138001", "010-62345678", "", "zhang.wei@example.com"},
      {"c-host-02", "李娜", "13800138002", "", "", "li.na@example.com"},
      {"c-host-03", "王芳", "13800138003", "", "", ""},
      {"c-host-04", "刘洋", "13800138004", "13900139004", "021-55550104", ""},
      {"c-host-05", "陈静", "13800138005", "", "", "chen.jing@example.com"},
      {"c-host-06", "Emma Wilson", "+442079460958", "", "", "emma.wilson@example.com"},
      {"c-host-07", "David Chen", "13800138007", "", "", "david.chen@example.org"},
      {"c-host-08", "赵磊", "13800138008", "", "", ""},
      {"c-host-09", "Sophie Martin", "+33199001234", "", "", "sophie.martin@example.net"},
      {"c-host-10", "黄敏", "13800138010", "0755-81234567", "", ""},
      {"c-host-11", "Oliver Brown", "13800138011", "", "", ""},
      {"c-host-12", "周杰", "13800138012", "13900139012", "", "zhou.jie@example.com"},
  };
  accounts_["host"] = std::move(host);
  accounts_["host2"] = Account{"host456", {}};

  Conference demo;
  demo.id = "80001";
  demo.owner = "host";
  demo.emceePassword = "1234";
  demo.generalPassword = "5678";
  demo.listenPassword = "9012";
  demo.salutatory = "欢迎参加项目周会 / Welcome to the weekly project call";
  demo.type = 2;
  demo.phase = Phase::Running;
  // Both times are floored whole seconds forty minutes before now, so the joins below, at offsets
  // up to 720 seconds, all fall within the first twelve minutes of the call.
  demo.created = demo.start = std::floor(t0) - 40 * 60;
  demo.promptTone = true;
  demo.lively = true;
  demo.nextChurn = t0 + options_.churnInterval;
  demo.contacts = {
      {"c-80001-01", "李娜", "13800138002", "", "", "li.na@example.com"},
      {"c-80001-02", "Emma Wilson", "+442079460958", "", "", "emma.wilson@example.com"},
      {"c-80001-03", "王芳", "13800138003", "", "", ""},
      {"c-80001-04", "孙丽", "13800138013", "13900139013", "", "sun.li@example.com"},
      {"c-80001-05", "James Lee", "13800138014", "", "", "james.lee@example.com"},
      {"c-80001-06", "吴刚", "13800138015", "", "", ""},
  };
  const double c = demo.created;
  // Only this member gets right 1; runChurn leaves right-1 members out of its leave candidates, so
  // this one stays in the call.
  admit(demo, "张伟", "13800138001", 1, kStatusTalk, c);
  admit(demo, "赵磊", "13800138008", 0, kStatusTalk, c + 60);
  admit(demo, "李娜", "13800138002", 0, kStatusTalk, c + 120);
  admit(demo, "Emma Wilson", "+442079460958", 0, kStatusTalk, c + 180);
  admit(demo, "Sophie Martin", "+33199001234", 0, kStatusTalk, c + 240);
  admit(demo, "王芳", "13800138003", 0, kStatusListen, c + 300);
  admit(demo, "David Chen", "13800138007", 0, kStatusTalk, c + 480);
  admit(demo, "陈静", "13800138005", 0, kStatusTalk, c + 720);
  // The two who left: 赵磊 twenty minutes ago, Sophie Martin six minutes ago.
  for (const auto& [telephone, left] : {std::pair{"13800138008", t0 - 1200}, std::pair{"+33199001234", t0 - 360}}) {
    // Both numbers were admitted just above, so the search finds them and the iterator difference
    // is a valid index into online.
    auto it =
        std::find_if(demo.online.begin(), demo.online.end(), [&](const Member& m) { return m.telephone == telephone; });
    // With the start forty minutes back, leaving 1200 seconds ago is 20 minutes in and 360 seconds
    // ago is 34 minutes in, both after their joins.
    removeMember(demo, static_cast<size_t>(it - demo.online.begin()), std::floor(left));
  }
  conferences_.emplace(demo.id, std::move(demo));

  // Booked for tomorrow 10:00 to 11:00, Beijing time.
  Conference booked;
  booked.id = "80003";
  booked.owner = "host";
  booked.emceePassword = "1234";
  booked.generalPassword = "5678";
  booked.listenPassword = "9012";
  booked.salutatory = "季度总结会";
  // Moves now into local seconds and floors to local midnight; the next line adds a day and ten
  // hours, then shifts back. Example with offset O: if t0 + O = 100000, localDay is 86400 and
  // start is 86400 + 86400 + 36000 − O.
  const double localDay = std::floor((t0 + ShanghaiTime::kOffsetSeconds) / 86400) * 86400;
  booked.start = localDay + 86400 + 10 * 3600 - ShanghaiTime::kOffsetSeconds;
  booked.end = booked.start + 3600;
  booked.type = 1;
  conferences_.emplace(booked.id, std::move(booked));

  quiet_ = false;
}

// Takes one random step using the shared random_ engine: either drops one present regular or dials
// in one who is away.
void ConferenceService::runChurn(Conference& conference, double at) {
  auto isRegular = [](const std::string& telephone) {
    return std::any_of(std::begin(kRegulars), std::end(kRegulars),
                       [&](const Person& p) { return telephone == p.telephone; });
  };
  // Indices into online taken before any change, which is why a single removal by index is fine.
  std::vector<size_t> present;  // regulars in the call
  for (size_t i = 0; i < conference.online.size(); ++i)
    if (conference.online[i].right != 1 && isRegular(conference.online[i].telephone)) present.push_back(i);
  std::vector<const Person*> away;
  for (const Person& p : kRegulars)
    if (std::none_of(conference.online.begin(), conference.online.end(),
                     [&](const Member& m) { return m.telephone == p.telephone; }))
      away.push_back(&p);

  std::uniform_int_distribution<int> coin(0, 1);
  bool leave;
  // Locked with 3 or fewer present does nothing, and locked with more leaves. Unlocked with 3 or
  // fewer joins, with 7 or more or nobody away leaves, and otherwise a fair coin decides; for
  // example 5 present and 4 away gives a coin flip.
  if (conference.lock) {
    if (present.size() <= 3) return;  // nobody may join; a few stay
    leave = true;
  } else if (present.size() <= 3) {
    leave = false;
  } else if (present.size() >= 7 || away.empty()) {
    leave = true;
  } else {
    leave = coin(random_) == 0;
  }
  if (leave) {
    if (present.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, present.size() - 1);
    removeMember(conference, present[pick(random_)], at);
  } else {
    if (away.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, away.size() - 1);
    const Person* person = away[pick(random_)];
    // One newcomer in four joins as a listener, the rest as talkers, all with right 0.
    std::uniform_int_distribution<int> voice(0, 3);
    admit(conference, person->name, person->telephone, 0, voice(random_) == 0 ? kStatusListen : kStatusTalk, at);
  }
}

}  // namespace dialbridge::sim
