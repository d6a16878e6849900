// One poll of live control end to end, as the window's main loop lives through it every few
// seconds (the reply is parsed and ordered on the HTTP client's thread before, as in the app;
// BM_ParseAndOrder times that part): the reply taken in, the names' heights measured with the desktop's
// font metrics, both keyed member tables of the bridge brought up to date, and (a moment later, in
// a turn of its own) the attendance ledger and the announcements. Target: at
// most 16 ms (one frame at 60 Hz) at 3,000 members. The parts are measured on their own
// too, to show where the time goes. Usage: build/bench/desktop/poll_cycle_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "QtTextMetrics.h"
#include "ScreenModel.h"
#include "TableModel.h"
#include "app/LocalizationManager.h"
#include "conference/MeetingController.h"
#include "gateway/ConfRealTimeModel.h"
#include "gateway/GatewayEndpoint.h"
#include "gateway/OnlineUserInfo.h"
#include "platform/SettingsStore.h"
#include "platform/TextMetrics.h"
#include "platform/ui/NavigationController.h"
#include "support/FakeHttpClient.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄"};
const char* const kGiven[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋"};
const char* const kLatin[] = {"Emma Wilson", "David Chen", "Sophie Martin", "Oliver Brown", "James Lee"};

std::string nameOf(int i) {
  if (i % 4 == 3) return std::string(kLatin[i % 5]) + " " + std::to_string(i);
  return std::string(kSurnames[i % 8]) + kGiven[i / 8 % 10] + kGiven[i / 80 % 10] + std::to_string(i % 97);
}

std::string clock(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
  return text;
}

// A "000" state reply with `members` people: a tenth of them have left. `shift` varies
// the roster the way consecutive polls do: a few people leave, join and change state.
std::string stateReply(int members, int shift) {
  std::string text = R"({"result":"000","desc":"ok","confProperty":{"conferenceId":"80001","lock":false,)"
                     R"("mute":false,"record":false,"count":true,"createTime":"2026-03-02 09:30:00"},)";
  const int left = members / 10;
  auto member = [&](int i, bool online) {
    const int id = i + (i % 500 == 7 ? shift : 0);  // a few come and go between polls
    std::string m = R"({"userID":"u)" + std::to_string(id) + R"(","userName":")" + nameOf(id) +
                    R"(","telephone":"138)" + std::to_string(10000000 + id) + R"(","right":)" + (id == 0 ? "1" : "0") +
                    R"(,"groupNo":"1","serialNo":")" + std::to_string(id) +
                    R"(","subConfName":"","collegeStatus":"0",)";
    if (online) {
      m += R"("status":)" + std::to_string((id + shift / 3) % 7 == 0 ? 1 : 2) + R"(,"joinDateTime":")" +
           clock(9 * 3600 + id * 3) + R"("})";
    } else {
      m += R"("joinDateTime":")" + clock(9 * 3600 + id) + R"(","leftTime":")" + clock(9 * 3600 + id * 5) + R"("})";
    }
    return m;
  };
  text += R"("onlineUserInfo":[)";
  for (int i = 0; i < members - left; ++i) text += (i ? "," : "") + member(i, true);
  text += R"(],"offUserInfo":[)";
  for (int i = members - left; i < members; ++i) text += (i > members - left ? "," : "") + member(i, false);
  return text + "]}";
}

class Root : public ViewController {
 public:
  std::string className() const override { return "Root"; }
};

// The app's side: a home, the language tables, the desktop's metrics and a scripted gateway.
struct Setting {
  test::TempHome home;
  test::FakeHttpClient http;
  Setting() {
    SettingsStore::standard().set("LocalLanguage", "en");
    LocalizationManager::shareManager().reloadLanguage();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
    TextMetrics::setShared(std::make_shared<QtTextMetrics>());
  }
  ~Setting() { TextMetrics::setShared(nullptr); }
};

// Live control on screen with its bridge; two replies alternate as consecutive polls.
void BM_PollCycle(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  Setting setting;
  const std::string replies[] = {stateReply(members, 0), stateReply(members, 1)};
  NavigationController nav(std::make_shared<Root>());
  auto control = std::make_shared<MeetingController>();
  control->strCode = "80001";
  nav.push(control);
  ScreenModel model(control);
  TableModel* online = model.tableModel("tbOnline");
  TableModel* offline = model.tableModel("tbOffline");
  setting.home.loop().advance(0);
  setting.http.respondToLast(replies[1]);
  // The rows a window shows; or every row, as after scrolling through both tables.
  const int shown = state.range(1) != 0 ? members : 14;
  for (int i = 0; i < shown; ++i) {
    online->get(i);
    offline->get(i % std::max(1, offline->count()));
  }
  int poll = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setting.home.loop().advance(5);  // the next tick sends the poll
    // The HTTP client's thread reads the reply before the main loop gets it.
    HttpResponse response{200, replies[poll++ % 2], ""};
    const auto& exchange = setting.http.exchanges().back();
    exchange->prepareResponse(response);
    state.ResumeTiming();
    exchange->deliverResponse(std::move(response));
    // The ledger and the announcements take the poll in a later turn: counted too.
    setting.home.loop().advance(MeetingController::kCompanionDelay);
    benchmark::DoNotOptimize(online->count() + offline->count());
  }
  state.counters["rows"] = online->count() + offline->count();
}
BENCHMARK(BM_PollCycle)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({3000, 1})
    ->ArgNames({"members", "allRead"})
    ->Unit(benchmark::kMillisecond);

// The first poll of a screen: every name measured.
void BM_FirstPoll(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  Setting setting;
  const std::string reply = stateReply(members, 0);
  for (auto _ : state) {
    state.PauseTiming();
    auto nav = std::make_unique<NavigationController>(std::make_shared<Root>());
    auto control = std::make_shared<MeetingController>();
    control->strCode = "80001";
    nav->push(control);
    auto model = std::make_unique<ScreenModel>(control);
    setting.home.loop().advance(0);
    state.ResumeTiming();
    setting.http.respondToLast(reply);
    state.PauseTiming();
    model.reset();
    nav.reset();
    setting.http.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPoll)->Arg(3000)->Unit(benchmark::kMillisecond);

// The parts. Parse and order only:
void BM_ParseAndOrder(benchmark::State& state) {
  const std::string reply = stateReply(static_cast<int>(state.range(0)), 0);
  ConfRealTimeModel model;
  for (auto _ : state) {
    model.jsonToModel(reply);
    benchmark::DoNotOptimize(model.rpOnlineUsers.data());
  }
}
BENCHMARK(BM_ParseAndOrder)->Arg(3000)->Unit(benchmark::kMillisecond);

// Measuring every name with the desktop's font metrics, nothing kept:
void BM_MeasureEveryName(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  Setting setting;
  std::vector<std::string> names;
  for (int i = 0; i < members; ++i) names.push_back(nameOf(i) + " (Talk)");
  for (auto _ : state) {
    double total = 0;
    for (const auto& name : names) total += OnlineUserInfo::heightOf(name);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_MeasureEveryName)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dialbridge

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
