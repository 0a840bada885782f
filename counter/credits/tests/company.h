// The fixture company of the credits whole-program tests: customers and products, and
// dockets, returns and invoice lines written through the records layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/product.h"
#include "tests/e2e/harness.h"

namespace credits_test {

// Customers: "ACCT" (no discount, account), "DISC10" (10 %), "JOBCO" (5 %).
// Products (all stock-controlled, category file 1): "DRILL" hire, discountable; "GENSET"
// hire, not discountable; "PAINT" sale, discountable; "BLADE" sale, not discountable.
void WriteCompany(const e2e::Terminal& t);

records::ProductRecord ProductRec(const std::string& code);

// A docket line as "docket.dat" holds it.
records::DocketLineRecord DocketLine(const std::string& doc_no, const std::string& customer,
                                     const std::string& product, char type, int32_t price,
                                     int32_t qty_out, int32_t qty_returned = 0,
                                     char closed = ' ', const std::string& job_no = "");

// "docket.idx" and "docket.dat" from lines grouped by docket, in the order given (each
// docket's lines together); the index points at each docket's first line.
void WriteDockets(const e2e::Terminal& t, const std::vector<records::DocketLineRecord>& lines);

records::InvoiceLineRecord InvoiceLine(const std::string& invoice_no, char kind,
                                       const std::string& source_no, const std::string& product,
                                       int32_t price, int64_t total_cents,
                                       const std::string& job_no = "");

// A return line as "returns.dat" holds it.
records::DocketLineRecord ReturnLine(const std::string& return_no, const std::string& docket_no,
                                     const std::string& product, int32_t price, int32_t qty,
                                     const std::string& job_no = "");

// Run options with a stand-in customer picker, in the terminal's folder, that picks `code`.
e2e::RunOptions PickerAnswering(const e2e::Terminal& t, const std::string& code);

}  // namespace credits_test
