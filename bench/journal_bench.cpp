// "account.tot" changed as a save changes it: held in a group, the change journaled and
// committed (the flushes included). A new account in the middle of the file against an
// update of an existing one, alternating, at two sizes; reported as the ratio of the
// medians. Beside them, the floors of any insert that moves the tail in place and makes
// it durable, measured in the same rounds on the same disk: the moved bytes written over
// a file and flushed (floor_move_us), and written to a new file and flushed, then over a
// file and flushed (floor_twice_us: a journal copy of the bytes, then the move).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/paired_runs.h"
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

// Writes `bytes` at `offset` of the file at `path` and flushes it, as plain system calls;
// `fresh` makes the file anew first. Microseconds taken.
double WriteAndFlush(const std::string& path, const std::vector<uint8_t>& bytes, off_t offset,
                     bool fresh) {
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (fresh ? O_TRUNC : 0), 0666);
  if (fd < 0 ||
      ::pwrite(fd, bytes.data(), bytes.size(), offset) != static_cast<ssize_t>(bytes.size()) ||
      ::fdatasync(fd) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  ::close(fd);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_AccountInsertAgainstUpdate_Journaled(benchmark::State& state) {
  const auto accounts = static_cast<int32_t>(state.range(0));
  constexpr int kPairs = 15;
  const std::string path = AccountFile(accounts);
  const std::string existing = AccountCode(accounts / 2 + 1);
  // The floors write the moved half (from the middle record to the end) beside the file.
  const size_t length = records::AccountTotalRecord::kLength;
  const std::vector<uint8_t> moved(static_cast<size_t>(accounts - accounts / 2) * length, 'M');
  const auto moved_at = static_cast<off_t>(static_cast<size_t>(accounts / 2) * length);
  const std::string over = path + ".floor", copy = path + ".floorjnl";
  WriteAndFlush(over, std::vector<uint8_t>(static_cast<size_t>(accounts) * length, 'F'), 0, true);
  std::vector<double> update, insert, floor_move, floor_twice;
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
      floor_move.push_back(WriteAndFlush(over, moved, moved_at, false));
      floor_twice.push_back(WriteAndFlush(copy, moved, 0, true) +
                            WriteAndFlush(over, moved, moved_at, false));
    }
  }
  ::unlink(over.c_str());
  ::unlink(copy.c_str());
  state.counters["update_us"] = Median(update);
  state.counters["insert_us"] = Median(insert);
  state.counters["insert_vs_update"] = Median(insert) / Median(update);
  state.counters["floor_move_us"] = Median(floor_move);
  state.counters["floor_twice_us"] = Median(floor_twice);
  state.counters["floor_twice_vs_update"] = Median(floor_twice) / Median(update);
}
BENCHMARK(BM_AccountInsertAgainstUpdate_Journaled)
    ->Arg(1000)->Arg(100000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
