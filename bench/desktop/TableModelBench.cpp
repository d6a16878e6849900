// One reload of a long keyed table through the bridge's list model, as a poll causes it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>
#include <string>
#include <vector>

#include "ScreenModel.h"
#include "TableModel.h"
#include "platform/ui/ViewController.h"

namespace dialbridge {
namespace {

class Members : public ViewController, public TableDataSource {
 public:
  Members() { publishTable("tbMembers", tbMembers, this); }
  std::string className() const override { return "Members"; }
  int numberOfRows(const TableView&, int) const override { return static_cast<int>(ids.size()); }
  std::string rowKey(const TableView&, int, int row) const override { return ids[static_cast<size_t>(row)]; }
  Record rowContent(const TableView&, int, int row) const override {
    return Record{{"text", ids[static_cast<size_t>(row)]}, {"selected", false}};
  }
  TableView tbMembers;
  std::vector<std::string> ids;
};

// 3,000 members; each reload swaps between two polls that differ in 10 rows (three left,
// three joined, two moved, two more in other places).
void BM_KeyedReload(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> a;
  for (int i = 0; i < n; ++i) a.push_back("u" + std::to_string(i));
  std::vector<std::string> b = a;
  b.erase(b.begin() + n / 2, b.begin() + n / 2 + 3);
  b.insert(b.begin() + n / 3, {"x1", "x2", "x3"});
  std::swap(b[10], b[n - 10]);
  std::swap(b[100], b[n - 100]);

  auto members = std::make_shared<Members>();
  members->ids = a;
  ScreenModel model(members);
  TableModel* table = model.tableModel("tbMembers");
  for (int i = 0; i < 12; ++i) table->get(i);  // what a view shows
  std::vector<std::string> next = b;
  for (auto _ : state) {
    members->ids.swap(next);  // the other poll
    table->refresh();
    benchmark::DoNotOptimize(table->count());
  }
}
BENCHMARK(BM_KeyedReload)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dialbridge

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
