// A few months of trade for the demo company, written through the suite's own record
// code as the counter programs and the month-end run outside the suite would have left
// it: delivery dockets (stock out, deposits, sale lines invoiced at once), returns
// (stock back), a money credit with its credit invoice, customer payments, and the
// accounts aged at every month end.
#pragma once

#include <cstdint>
#include <string>

namespace mkdemo {

// Writes the history into `data_dir` (ending in '/'), which already holds the demo's
// customers and products, the last day of it being `today` (yyyymmdd). The dockets,
// returns, invoice, payment and deposit files must not exist yet.
void WriteDemoHistory(const std::string& data_dir, int32_t today);

}  // namespace mkdemo
