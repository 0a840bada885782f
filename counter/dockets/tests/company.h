// The fixture company of the dockets whole-program tests (customers, products, the
// settings files), the docket lines and key sequences that drive dockets through it, and
// readers of the fields of the files a run leaves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frame/activity_log.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace dockets_company {

using records::PadTo;

// ---- fields of the files left ----

inline const uint8_t* At(const std::string& s, size_t off) {
  return reinterpret_cast<const uint8_t*>(s.data() + off);
}
inline int32_t I32At(const std::string& s, size_t off) { return records::GetInt32(At(s, off)); }
inline int16_t I16At(const std::string& s, size_t off) { return records::GetInt16(At(s, off)); }
inline double F64At(const std::string& s, size_t off) { return records::GetDouble(At(s, off)); }
inline std::string Rec(const std::string& file, size_t length, int n) {
  return file.substr(static_cast<size_t>(n - 1) * length, length);
}

// ---- the fixture company ----

struct Customer {
  const char* code;
  const char* name;
  int16_t discount_rate;
  char account_flag;
};
// In code order.
inline const Customer kCustomers[] = {
    {"ACCT", "ACCOUNT BUILDERS", 0, 'Y'},
    {"CASHY", "CASH WITH DISCOUNT", 1000, 'N'},
    {"CASHZ", "CASH NO DISCOUNT", 0, 'N'},
};

struct Product {
  const char* code;
  const char* name;
  char type;
  int32_t hire_price;
  char price_per;
  int32_t replacement;
  int32_t stock;
  int32_t retail;
  int32_t on_hire;
  char discountable;
};
// In code order; all stock-controlled, in category file 1.
inline const Product kProducts[] = {
    {"BLADE9", "SAW BLADE 9 INCH", 'S', 0, ' ', 1500, 100, 495, 0, 'Y'},
    {"DRILL01", "HAMMER DRILL", 'H', 4500, 'D', 25000, 7, 0, 3, 'N'},
    {"GENSET", "GENERATOR 5KVA", 'B', 9000, 'D', 90000, 5, 12000, 0, 'Y'},
};

inline records::CustomerRecord CustomerOf(const Customer& c) {
  records::CustomerRecord r;
  r.name = c.name;
  r.street = "1 MAIN ST";
  r.suburb = "GREENVALE";
  r.state = "N.S.W";
  r.postcode = "2150";
  r.phone = "9631 4410";
  r.fax = "9631 4411";
  r.discount_rate = c.discount_rate;
  r.account_flag = c.account_flag;
  return r;
}

inline records::ProductRecord ProductOf(const Product& p) {
  records::ProductRecord r;
  r.product_code = p.code;
  r.product_name = p.name;
  r.product_type = p.type;
  r.hire_price = p.hire_price;
  r.price_per = p.price_per;
  r.replacement_price = p.replacement;
  r.stock_available = p.stock;
  r.stock_controlled = 'Y';
  r.trade_price = p.retail;
  r.retail_price = p.retail;
  r.main_category = "TOOLS";
  r.sub_category = "POWER TOOLS";
  r.category_file_no = 1;
  r.location = "SHELF A";
  r.on_hire_qty = p.on_hire;
  r.total_hired = p.on_hire;
  r.total_stock = p.stock + p.on_hire;
  r.discountable = p.discountable;
  return r;
}

constexpr size_t kProductLen = 198;
constexpr size_t kDocketLineLen = 131;
constexpr size_t kInvoiceLineLen = 105;
constexpr size_t kInvoiceTotalLen = 61;
constexpr size_t kAccountLen = 96;
constexpr size_t kDepositLen = 63;

// ---- terminals ----

// Each terminal of one company has a suffix of its own: a save's journal and the changes
// a save leaves for the terminal's files lie in the shared data directory by that name.
// The launch line of terminal `suffix` (user 7, company 1, 12 MAR 2024).
inline std::string LaunchOn(std::string_view suffix, std::string_view tail = "") {
  return e2e::Launch(tail, "0007", '2', '1', "12 MAR 2024", suffix);
}
// The suffix of the n-th terminal (from 1) of a company: "001", "002", ...
inline std::string SuffixOf(int n) {
  std::string digits = std::to_string(n);
  return std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}
// The docket entry screen's work file of terminal `suffix`.
inline std::string WorkFileOf(std::string_view suffix) { return "invoi." + std::string(suffix); }
// The save journal of dockets on terminal `suffix`, in the data directory.
inline std::string SaveJournalOf(std::string_view suffix) {
  return "jdockets." + std::string(suffix);
}

// One docket line as the docket entry screen leaves it in "invoi." + suffix.
inline std::string WorkLine(const Product& p, char type, int32_t price, int32_t qty) {
  records::DocketWorkLine line{ProductOf(p)};
  line.set_line_type(type);
  line.set_unit_price_cents(price);
  line.set_quantity(qty);
  return records::test::Encoded(line);
}

inline constexpr char kPrintTer[] = "N\r\n 66 \r\n1N1\r\n";

inline void WriteCompany(const e2e::Terminal& t, std::string_view print_ter = kPrintTer) {
  std::vector<std::pair<std::string, records::CustomerRecord>> customers;
  for (const Customer& c : kCustomers) customers.emplace_back(c.code, CustomerOf(c));
  e2e::WriteCustomers(t, customers);
  std::vector<records::ProductRecord> products;
  for (const Product& p : kProducts) products.push_back(ProductOf(p));
  e2e::WriteProducts(t, products);

  std::string toka;
  for (int i = 1; i <= 14; ++i) toka += "OWNER LINE " + std::to_string(i) + "\r\n";
  t.WriteDataFile("toka.dat", toka);
  t.WriteFile("print.ter", print_ter);
}

inline const Product& P(std::string_view code) {
  for (const Product& p : kProducts) {
    if (code == p.code) return p;
  }
  return kProducts[0];
}

inline e2e::RunOptions Printer(const e2e::Terminal& t) {
  e2e::RunOptions o;
  o.env.push_back({"LPT1", t.Path("lpt1.out")});
  return o;
}

// Keys from the docket entry screen's menu to the customer picker's choice: the docket
// in the work file is finished, the customer code typed and picked.
inline std::string FinishAndPick(std::string_view customer) {
  return "<Esc>" + std::string(customer) + "<Enter><Enter>";
}
// Menu 5 "  NO DELIVERY  ", then the order number.
inline std::string NoDeliveryOrder(std::string_view order) {
  return "<Down><Down><Enter>" + std::string(order) + "<Enter>";
}
// After Y: the finish menu of the printer chooser, then an empty docket ends dockets.
inline constexpr char kPrintedAndDone[] = "<Enter><Esc>";
inline constexpr char kDone[] = "<Esc>";
// On the docket entry screen: a hire line of 2 DRILL01 through the product picker, at
// the shown price (the saved hire line is what offers the deposit box).
inline constexpr char kEnterTwoDrills[] = "<Enter>DRILL01<Enter><Enter><Enter>2<Enter>Y";

inline std::vector<std::string> LogTexts(const e2e::Terminal& t) {
  std::vector<std::string> out;
  for (const frame::LogRecord& r : frame::LogRecordsOf(t.ReadDataFile("7.log"))) {
    out.emplace_back(records::TrimRight(r.log_text));
  }
  return out;
}

inline int CountOf(const std::string& haystack, std::string_view needle) {
  int n = 0;
  for (size_t p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1)) {
    ++n;
  }
  return n;
}

inline std::vector<std::string> Records(const std::string& file, size_t length) {
  std::vector<std::string> out;
  for (size_t off = 0; off + length <= file.size(); off += length)
    out.push_back(file.substr(off, length));
  return out;
}

// The record of product `code` in `file` of the data directory.
inline std::string ProductRec(const e2e::Terminal& t, const char* file, std::string_view code) {
  for (const std::string& r : Records(t.ReadDataFile(file), kProductLen)) {
    if (r.substr(0, 10) == PadTo(code, 10)) return r;
  }
  ADD_FAILURE() << code << " is not in " << file;
  return std::string(kProductLen, '\0');
}


}  // namespace dockets_company
