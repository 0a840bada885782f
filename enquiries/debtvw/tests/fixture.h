// The fixture company of the debtvw tests: four accounts (ACME owing 0 with buckets
// set, BETA in credit, CARR owing 120.00 over three invoices, DUNN owing 50.00), their
// invoice totals and lines, customers, settings, and the printer LPT1 mapped to a file.
#pragma once

#include <string>
#include <vector>

#include "records/account_total.h"
#include "records/invoice.h"
#include "records/note.h"
#include "tests/e2e/harness.h"

namespace debtvw_fixture {

std::vector<records::AccountTotalRecord> Accounts();
void WriteCompany(const e2e::Terminal& t);
// print.ter with the page length and options given.
void WritePrintTer(const e2e::Terminal& t, int page_length, const std::string& options);
records::NoteRecord Note(std::string code, int32_t date, int16_t time, std::string text);
// An invoice total of `total` cents with `paid` paid, the last payment on `last_paid_date`.
records::InvoiceTotalRecord Total(std::string no, std::string code, int32_t date, double total,
                                  double paid, int32_t last_paid_date);

// Runs debtvw with user `user` (4 digits), LPT1 to LPT3 mapped to files of the
// terminal ("lpt1.txt" ...), beeps noted in "beeps.txt"; killed at its `crash_at`-th
// change of a file when that is not 0.
e2e::RunResult RunDebtvw(const e2e::Terminal& t, const std::string& keys,
                         const std::string& user = "0007", int crash_at = 0);
size_t BeepCount(const e2e::Terminal& t);

// The 58-byte log records of user 7 as their 50-character texts, trailing blanks cut.
std::vector<std::string> LogTexts(const e2e::Terminal& t, int user = 7);

}  // namespace debtvw_fixture
