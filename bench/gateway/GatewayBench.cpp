// Request building and signing; state reply parsing and member ordering beside a plain parse.
#include <benchmark/benchmark.h>

#include <string>

#include "gateway/ConfRealTimeModel.h"
#include "gateway/LoginModel.h"
#include "platform/Json.h"
#include "platform/SettingsStore.h"
#include "platform/VirtualLoop.h"

namespace dialbridge {
namespace {

// A state reply with n present and n / 4 departed members, times and rights mixed.
std::string stateReply(int n) {
  Json online = Json::array(), offline = Json::array();
  for (int i = 0; i < n; ++i) {
    auto hh = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    // Hours run from 08 to 17, and hh pads single digits. For example, i = 1 gives hh(15), hh(13)
    // and hh(31), which is "15:13:31".
    std::string time = hh(8 + (i * 7) % 10) + ":" + hh((i * 13) % 60) + ":" + hh((i * 31) % 60);
    // Status cycles through "1", "2" and "3", right is "1" for every 50th member, and every third
    // member (i % 3 == 0) gets a non-Latin name. All values are strings.
    Json member = {{"status", std::to_string(1 + i % 3)},
                   {"right", i % 50 == 0 ? "1" : "0"},
                   {"collegeStatus", "0"},
                   {"groupNo", "1"},
                   {"joinDateTime", time},
                   {"serialNo", std::to_string(i)},
                   {"subConfName", "main"},
                   {"telephone", "1380000" + std::to_string(1000 + i)},
                   {"userID", "u" + std::to_string(i)},
                   {"userName", i % 3 ? "Member " + std::to_string(i) : "\u674e\u56db" + std::to_string(i)}};
    // The member is pushed to online before the erases, so the online copy keeps status and
    // collegeStatus.
    online.push_back(member);
    // Every fourth member (i % 4 == 0) is also listed as departed, so n = 100 gives 100 present
    // and 25 departed.
    if (i % 4 == 0) {
      member.erase("status");
      member.erase("collegeStatus");
      member["leftTime"] = time;
      offline.push_back(member);
    }
  }
  Json reply = {{"result", "000"},
                {"desc", "success"},
                {"serialId", "0E7F3B1C-4A2D-4E8B-9C61-2F5D8A7B3E90"},
                {"confProperty",
                 {{"conferenceId", "8001"},
                  {"count", "1"},
                  {"createTime", "2025-12-06 13:00:00"},
                  {"lock", "0"},
                  {"mute", "0"},
                  {"record", "1"}}},
                {"onlineUserInfo", online},
                {"offUserInfo", offline}};
  return reply.dump();
}

void BM_BuildAndSignLogin(benchmark::State& state) {
  VirtualLoop loop;
  MainLoop::setMain(&loop);
  // A settings store and the virtual main loop are installed for the model's lifetime and cleared
  // after the loop, so other benchmarks in this binary run without them.
  SettingsStore::setStandard(std::make_shared<JsonSettingsStore>("/nonexistent/dialbridge-bench/settings.json"));
  LoginModel model;
  model.language = "zh_CN";
  model.loginId = "host1";
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Advancing the virtual clock by a second before each build gives each request its own
    // timestamp.
    loop.advance(1.0);  // a new timestamp, so nothing is reused from the last request
    model.password = "secret";
    std::string text = model.modelToJson();
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  // This is the total of all iterations, which gives a bytes-per-second rate for building and
  // signing.
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  SettingsStore::setStandard(nullptr);
  MainLoop::setMain(nullptr);
}
BENCHMARK(BM_BuildAndSignLogin);

void BM_PlainJsonParse(benchmark::State& state) {
  std::string text = stateReply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A plain parse of the same text is the baseline that parsing plus ordering is compared
    // against.
    auto parsed = parseJson(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainJsonParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StateReplyParseAndOrder(benchmark::State& state) {
  std::string text = stateReply(static_cast<int>(state.range(0)));
  ConfRealTimeModel model;
  for (auto _ : state) {
    model.jsonToModel(text);
    benchmark::DoNotOptimize(model.rpOnlineUsers.data());
  }
  // Every generated member is present, so the online list must hold exactly range(0) entries. Any
  // other count marks the run as failed instead of reporting its time.
  if (model.rpOnlineUsers.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("parse failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StateReplyParseAndOrder)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dialbridge

// BENCHMARK_MAIN supplies main. No main loop or settings are installed globally;
// BM_BuildAndSignLogin sets up its own.
BENCHMARK_MAIN();
