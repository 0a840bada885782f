// The printed return docket: the goods a return took back into stock, for the spool of
// credits (after the return's credit invoice, if any) and again for reprint.
//
// Each page: the common heading, the "CREDITED FROM" address block (with "INVOICE TO"
// beside it when the goods came from another delivery address), the return's reference
// lines and the column headings. The line counter starts at 22 on the first page and
// at 21 on a continued page; a page whose counter reaches page length - 12 is closed.
// Every page, the last included, ends with the footer saying the goods were received.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "counter/documents/pages.h"

namespace documents {

// One returned line.
struct ReturnPrintLine {
  std::string docket_no;     // 7, right-justified; blank for a money credit
  std::string product_code;  // 10
  std::string product_name;  // 23 (the first 16 are printed)
  std::string job_no;        // 10
  int32_t unit_price_cents = 0;
  char price_per = ' ';
  int32_t qty_out = 0;
  int32_t qty_returned = 0;
};

struct ReturnDocument {
  std::string date_text;  // the launch line's date text
  std::string return_no;  // 7, right-justified
  std::string order_no;   // 10; printed after "Order No.|" (empty on the first print)
  Party customer;
  Party delivery;  // the job site or delivery customer; code blank when none
  std::vector<ReturnPrintLine> lines;
  // Printed again from "returns.dat": the block says "RETURNED FROM"; a run of lines of
  // the same product, job number and unit price is a group, each group preceded by an
  // empty line and a group of more than one line followed by its "Total Returned "
  // (under 23 "="), except the last group; the footer fills to page length - 12 and is
  // marked "This is a Reprinted Return Docket", with the invoicing date line on the
  // last page when from_tomorrow.
  bool reprinted = false;
  bool from_tomorrow = false;
  int32_t start_date = 0;  // yyyymmdd, printed when from_tomorrow
};

// One copy of the return docket.
PrintedCopy PrintReturnDocket(const PageSetup& setup, const ReturnDocument& ret);

}  // namespace documents
