// Hostile reply shapes up to the 8 MiB reply cap: the whole reply read (parse, read the
// common keys, drop the tree) through LoginModel, the model every entry reads first.
// Target: every shape under 200 ms. Usage: build/bench/gateway/reply_shape_bench
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "gateway/LoginModel.h"
#include "gateway/ReplyReader.h"
#include "platform/Json.h"

namespace dialbridge {
namespace {

constexpr std::size_t kCap = ReplyReader::kMaxReplyBytes;

// A reply whose "extRespData" is an array or object of pieces, as many as fit in bytes.
std::string reply(char open, char close, const std::function<std::string(std::size_t)>& piece, std::size_t bytes = kCap,
                  std::size_t maxPieces = SIZE_MAX) {
  std::string text = R"({"result":"000","desc":"ok","extRespData":)";
  text += open;
  for (std::size_t i = 0; i < maxPieces; ++i) {
    std::string next = piece(i);
    if (text.size() + next.size() + 8 > bytes) break;
    if (i) text += ',';
    text += next;
  }
  text += close;
  return text + "}";
}

std::string key(std::size_t i) { return "\"k" + std::to_string(i) + "\":0"; }

// Many keys with as many values as the budget lets through (the largest reply still parsed).
const std::size_t kKeysInBudget = ReplyReader::kMaxReplyValues / 2 - 8;

std::string shape(int which) {
  switch (which) {
    case 0:  // 600,000-odd keys in one object: refused by the value budget
      return reply('{', '}', key);
    case 1:  // the most keys still parsed
      return reply('{', '}', key, kCap, kKeysInBudget);
    case 2:  // many objects with a key each, up to the budget
      return reply(
          '[', ']', [](std::size_t i) { return "{" + key(i) + "}"; }, kCap, ReplyReader::kMaxReplyValues / 3 - 8);
    case 3:  // tiny values filling 8 MiB: refused by the value budget
      return reply('[', ']', [](std::size_t) { return std::string("0"); });
    case 4:  // empty objects up to the budget
      return reply(
          '[', ']', [](std::size_t) { return std::string("{}"); }, kCap, ReplyReader::kMaxReplyValues / 2 - 8);
    case 5:  // nesting at the depth limit, repeated
      return reply(
          '[', ']',
          [](std::size_t) { return std::string(kMaxJsonDepth - 2, '[') + std::string(kMaxJsonDepth - 2, ']'); }, kCap,
          ReplyReader::kMaxReplyValues / (kMaxJsonDepth - 1) - 8);
    case 6:  // nesting far past the limit: refused before building
      return reply('[', ']', [](std::size_t) { return std::string(1 << 20, '['); });
    case 7:  // one long string
      return reply('[', ']', [](std::size_t) { return "\"" + std::string(kCap - 128, 'x') + "\""; });
    case 8:  // a long string of escapes
      return reply('[', ']', [](std::size_t) {
        std::string s = "\"";
        while (s.size() < kCap - 128) s += "\\u00e9\\n";
        return s + "\"";
      });
    case 9: {  // a long string of malformed UTF-8 and bad escapes, all repaired
      return reply('[', ']', [](std::size_t) {
        std::string s = "\"";
        while (s.size() < kCap - 128) s += "\xff\\q\xe4\xb8";
        return s + "\"";
      });
    }
    default:  // Chinese text
      return reply('[', ']', [](std::size_t) {
        std::string s = "\"";
        while (s.size() < kCap - 128) s += "\xe4\xb8\xad";
        return s + "\"";
      });
  }
}

const char* kNames[] = {"keys_8MiB_refused", "keys_in_budget",  "objects_in_budget", "tiny_values_refused",
                        "empty_objects",     "depth_at_limit",  "depth_refused",     "long_string",
                        "escapes",           "repaired_string", "chinese_string"};

void BM_ReplyShape(benchmark::State& state) {
  const std::string text = shape(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  if (text.size() > kCap) state.SkipWithError("over the cap");
  LoginModel model;
  for (auto _ : state) {
    model.jsonToModel(text);
    benchmark::DoNotOptimize(model.rpresult);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["parsed"] = model.succeeded() ? 1 : 0;
}
BENCHMARK(BM_ReplyShape)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace dialbridge

BENCHMARK_MAIN();
