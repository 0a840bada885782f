// The fixture company of payment's whole-program tests: customers, and the money files
// of a counter that has invoiced, credited and taken deposits, written through the
// records layer; and the files a run leaves, read back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/account_total.h"
#include "records/deposit.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/payment.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace payment_test {

// Customers: ACCT (credit account), CASHD (no credit account), CRED (credit account,
// in credit), NOREC (no account record).
void WriteCustomers(const e2e::Terminal& t);

// "print.ter" with the receipt printed on LPT1 without the printer menu, page length
// `page_length`, no letterhead; and "toka.dat".
void WriteSettings(const e2e::Terminal& t, int page_length = 66, bool ask_printer = false);

// An invoice total owing `total_cents` - `paid_cents`.
records::InvoiceTotalRecord Total(std::string_view invoice_no, std::string_view code, int32_t date,
                                  int64_t total_cents, int64_t paid_cents = 0);
// An account record with everything in the current bucket, which ends on the 31st of
// March 2024, and the older buckets ending at the ends of the months before.
records::AccountTotalRecord Account(std::string_view code, int64_t current_cents,
                                    int64_t days30_cents = 0);
records::InvoiceLineRecord Line(std::string_view invoice_no, char kind, std::string_view code,
                                int64_t total_cents);
records::DepositRecord Deposit(std::string_view code, int32_t deposit_cents, int32_t claimed_cents);
// A docket line of "accout.dat", open or closed.
records::DocketLineRecord GoodsOut(std::string_view code, bool closed);

template <class R>
void WriteRecords(const e2e::Terminal& t, std::string_view name, const std::vector<R>& recs) {
  t.WriteDataFile(name, records::test::Image(recs));
}
template <class R>
std::vector<R> ReadRecords(const e2e::Terminal& t, std::string_view name) {
  return e2e::DecodeAll<R>(t.ReadDataFile(name));
}

// The texts of the records of "7.log", trailing blanks removed.
std::vector<std::string> LogTexts(const e2e::Terminal& t);

// LPT1 mapped to "lpt1.out" in the terminal's directory.
e2e::RunOptions Printer(const e2e::Terminal& t);

// The last snapshot whose screen holds `text`; nullptr when none does.
const e2e::Screen* SnapWith(const e2e::RunResult& r, std::string_view text);

// Keys: the customer typed in the customer section and picked in the picker.
std::string Pick(std::string_view code);

// Expects on `s` the box that says a payment in hand was not saved, from (19, 16) to
// (24, 65) in 15 on 4: `problem` and "Payment Not Saved - Press a Key" on rows 21 and
// 22, and inside it nothing else, no frame of a box drawn before it; an empty help line.
void ExpectNotSavedBox(const e2e::Screen& s, std::string_view problem);

}  // namespace payment_test
