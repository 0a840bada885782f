// The data the benchmarks run over, written once into the scratch directory named by
// TOKA_BENCH_DATA (scripts/bench) and reused by later runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The scratch directory, ending in '/'.
const std::string& DataDir();

// "docket.dat" of kDocketLines lines over kCustomers customers, in the data directory.
inline constexpr int32_t kDocketLines = 1'000'000;
inline constexpr int32_t kCustomers = 100'000;
// The customer whose lines the scans look for, and how many lines it has.
std::string ScannedCustomer();
int32_t ScannedCustomerLines();
std::string DocketFile();

// "account.tot" of `accounts` accounts (codes "A" + 7 digits, even numbers), in a
// directory of its own; written afresh on each call.
std::string AccountFile(int32_t accounts);
// The stored code of account i (0-based) of such a file.
std::string AccountCode(int32_t i);

// The customer files ("customer.dat", ".idx", ".sin") of kCustomers customers in the
// data directory; their stored codes in code order.
const std::vector<std::string>& CustomerCodes();

// Installs a run-error handler for the benchmark process: busy is retried after the
// busy wait's pause, anything else ends the run.
void InstallBenchHandler();

}  // namespace bench
