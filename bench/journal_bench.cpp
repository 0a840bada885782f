// "account.tot" changed as a save changes it: held in a group, the change journaled and
// committed (the flushes included). A new account in the middle of the file against an
// update of an existing one, alternating, at two sizes; reported as the ratio of the
// medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "platform/shared_file.h"
#include "records/account_total.h"
#include "records/coding.h"
#include "records/record_file.h"

namespace bench {
namespace {

using platform::Access;
using platform::Deny;

// One group: "account.tot" held read/write denying writes, the amount added, committed.
double AddInGroup(const std::string& path, const std::string& code) {
  const auto start = std::chrono::steady_clock::now();
  {
    platform::Group group = platform::OpenGroup({{path, Access::kReadWrite, Deny::kWrite}});
    records::AddToAccount(group[0], code, "NEW", 1, 20241231);
  }
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_AccountInsertAgainstUpdate_Journaled(benchmark::State& state) {
  const auto accounts = static_cast<int32_t>(state.range(0));
  constexpr int kPairs = 15;
  const std::string path = AccountFile(accounts);
  const std::string existing = AccountCode(accounts / 2 + 1);
  std::vector<double> update, insert;
  int k = 0;
  for (auto _ : state) {
    for (int pair = 0; pair < kPairs; ++pair, ++k) {
      // Odd codes just below the middle one: each new account goes in before it, so the
      // moved tail stays half the file.
      char buf[16];
      std::snprintf(buf, sizeof buf, "A%07d", accounts - 1 - 2 * (k % (accounts / 2)));
      const std::string added = records::PadTo(buf, 10);
      if (pair % 2 == 0) {
        update.push_back(AddInGroup(path, existing));
        insert.push_back(AddInGroup(path, added));
      } else {
        insert.push_back(AddInGroup(path, added));
        update.push_back(AddInGroup(path, existing));
      }
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["update_us"] = median(update);
  state.counters["insert_us"] = median(insert);
  state.counters["insert_vs_update"] = median(insert) / median(update);
}
BENCHMARK(BM_AccountInsertAgainstUpdate_Journaled)
    ->Arg(1000)->Arg(100000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
