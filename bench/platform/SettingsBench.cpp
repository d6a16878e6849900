// Opening the settings store from a large file: 120,000 keys in 50 MB, as a damaged or
// hostile home might hold; start-up waits for this. Usage: build/bench/platform/settings_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/SettingsStore.h"

namespace dialbridge {
namespace {

void BM_OpenLargeSettings(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "dialbridge-settings-bench";
  std::filesystem::create_directories(dir);
  const auto file = dir / "settings.json";
  const std::size_t keys = static_cast<std::size_t>(state.range(0));
  const std::string value(50'000'000 / keys, 'v');
  std::string text = "{";
  for (std::size_t i = 0; i < keys; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":\"" + value + "\"";
  text += "}";
  Files::writeAtomically(file, text);
  for (auto _ : state) {
    JsonSettingsStore store(file);
    benchmark::DoNotOptimize(store.get("key1"));
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenLargeSettings)->Arg(120'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace dialbridge

BENCHMARK_MAIN();
