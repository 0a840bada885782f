// Two machines of one shop, the counter's saves: a docket line save, a docket
// acceptance, a payment and a return, each killed on machine A at every change it makes
// to a file, met first by a save of machine B's own terminal that opens the same files,
// then A's terminal started again (tests/e2e/two_machines.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "counter/credits/tests/company.h"
#include "counter/dockets/tests/company.h"
#include "counter/payment/tests/company.h"
#include "records/account_total.h"
#include "records/deposit.h"
#include "records/docket_line.h"
#include "records/invoice.h"
#include "records/number_index.h"
#include "records/payment.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/two_machines.h"

namespace {

using e2e::DecodeAll;
using e2e::two_machines::Explain;
using e2e::two_machines::kA;
using e2e::two_machines::kB;
using e2e::two_machines::kSuffix;
using e2e::two_machines::Layout;
using e2e::two_machines::LayoutName;
using e2e::two_machines::Machine;
using e2e::two_machines::SaveKind;
using e2e::two_machines::Shop;
using e2e::two_machines::Start;
using records::AccountTotalRecord;
using records::DepositRecord;
using records::DocketLineRecord;
using records::InvoiceLineRecord;
using records::InvoiceTotalRecord;
using records::NumberIndexRecord;
using records::PadTo;
using records::PaymentRecord;

template <class R>
std::vector<R> Data(const Shop& shop, std::string_view name) {
  return DecodeAll<R>(shop.drive().ReadDataFile(name));
}

std::string Number(int n) { return records::FormatDocNumber(n); }

// Documents numbered 1 to `count` in order, each index entry pointing at a line of its own
// number, and every line of the line file belonging to a document of the index.
void ExpectNumberedInOrder(const std::vector<NumberIndexRecord>& index,
                           const std::vector<DocketLineRecord>& lines, size_t count,
                           std::string_view what) {
  ASSERT_EQ(index.size(), count) << what;
  for (size_t i = 0; i < index.size(); ++i) {
    EXPECT_EQ(index[i].number, Number(static_cast<int>(i + 1))) << what;
    const auto first = static_cast<size_t>(index[i].first_record);
    ASSERT_TRUE(first >= 1 && first <= lines.size()) << what << " " << i;
    EXPECT_EQ(lines[first - 1].doc_no, index[i].number) << what;
  }
  for (const DocketLineRecord& line : lines) {
    EXPECT_TRUE(std::any_of(index.begin(), index.end(),
                            [&](const NumberIndexRecord& e) { return e.number == line.doc_no; }))
        << what << " line of " << line.doc_no;
  }
}

// ---- the kinds of save ----

// -- a docket line saved: the stock goes out, and the line goes into the terminal's work
// file by way of its pending change in its folder, marked in its record in the data
// directory.

using dockets_company::kEnterTwoDrills;
using dockets_company::P;
using dockets_company::WorkLine;

void WriteDocketsCompany(const Shop& shop) {
  dockets_company::WriteCompany(shop.drive());
  for (Machine m : {kA, kB}) shop.Term(m).WriteFile("print.ter", dockets_company::kPrintTer);
}

// A's docket in hand holds ten blades.
void WriteLineSaveCompany(const Shop& shop) {
  WriteDocketsCompany(shop);
  shop.Term(kA).WriteFile("invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10));
}

std::string WorkFile(const Shop& shop, Machine m) {
  return shop.Term(m).ReadFile(std::string("invoi.") + kSuffix[m]);
}

std::vector<records::DocketWorkLine> WorkLines(const Shop& shop, Machine m) {
  return DecodeAll<records::DocketWorkLine>(WorkFile(shop, m));
}

records::ProductRecord ProductOf(const Shop& shop, const char* file, std::string_view code) {
  return e2e::FindProduct(shop.drive().ReadDataFile(file), code);
}

// The docket screen, waiting for a key: what a save left is finished before it.
std::vector<e2e::RunResult> StartDocketsAgain(const Shop& shop, int /*round*/) {
  std::vector<e2e::RunResult> runs{shop.Run(kA, "dockets", "")};
  // A docket saved whole stops at the printer chooser of its documents, printed again.
  if (shop.drive().DataExists("jdockets.001")) runs.push_back(shop.Run(kA, "dockets", "<Enter>"));
  EXPECT_EQ(runs.back().status, e2e::kStatusScriptEnded) << Explain(runs.back());
  EXPECT_TRUE(runs.back().screen().Contains("Delivery Docket Screen")) << Explain(runs.back());
  return runs;
}

void CheckLineSave(const Shop& shop, const std::vector<e2e::RunResult>&, bool* saved) {
  // A's work file: its sale line, then the drill line when saved; B's: its drill line.
  const auto a = WorkLines(shop, kA);
  const auto b = WorkLines(shop, kB);
  ASSERT_GE(a.size(), 1u);
  ASSERT_LE(a.size(), 2u);
  EXPECT_EQ(records::test::Encoded(a[0]), WorkLine(P("BLADE9"), 'S', 495, 10));
  *saved = a.size() == 2;
  ASSERT_EQ(b.size(), 1u);
  for (const auto* line : {*saved ? &a[1] : nullptr, &b[0]}) {
    if (line == nullptr) continue;
    EXPECT_EQ(line->product.product_code, PadTo("DRILL01", 10));
    EXPECT_EQ(line->line_type(), 'H');
    EXPECT_EQ(line->quantity(), 2);
  }
  // Stock out exactly for the lines saved, the category copy alike.
  const int out = 2 * (1 + (*saved ? 1 : 0));
  const auto drill = ProductOf(shop, "products.dat", "DRILL01");
  EXPECT_EQ(drill.stock_available, 7 - out);
  EXPECT_EQ(drill.on_hire_qty, 3 + out);
  EXPECT_EQ(drill.total_hired, 3 + out);
  EXPECT_EQ(records::test::Encoded(ProductOf(shop, "p1.dat", "DRILL01")),
            records::test::Encoded(drill));
  EXPECT_EQ(ProductOf(shop, "products.dat", "BLADE9").stock_available, 100);
}

// -- a docket accepted: numbered, its lines in both ledgers, its deposit, the sale
// invoiced at once and the account moved, the documents printed.

// Each terminal's docket in hand, its lines saved (their stock out) before: A's ten
// blades and two drills, B's one blade and one drill.
void WriteAcceptanceCompany(const Shop& shop) {
  WriteDocketsCompany(shop);
  shop.Term(kA).WriteFile(
      "invoi.001", WorkLine(P("BLADE9"), 'S', 495, 10) + WorkLine(P("DRILL01"), 'H', 4500, 2));
  shop.Term(kB).WriteFile(
      "invoi.002", WorkLine(P("BLADE9"), 'S', 495, 1) + WorkLine(P("DRILL01"), 'H', 4500, 1));
}

// The docket finished for cash customer CASHZ, no delivery, a deposit of 12.50, the sale
// invoiced now, the documents printed, then an empty docket ends dockets.
std::string AcceptKeys() {
  return dockets_company::FinishAndPick("CASHZ") + dockets_company::NoDeliveryOrder("") +
         "12.5<Enter><Enter>Y" + dockets_company::kPrintedAndDone;
}

void CheckAcceptance(const Shop& shop, const std::vector<e2e::RunResult>&, bool* saved) {
  // A's docket is saved exactly when its work file is empty; otherwise it is all there.
  const std::string a_work = WorkFile(shop, kA);
  *saved = a_work.empty();
  if (!*saved) {
    EXPECT_EQ(a_work, WorkLine(P("BLADE9"), 'S', 495, 10) + WorkLine(P("DRILL01"), 'H', 4500, 2));
  }
  EXPECT_TRUE(WorkFile(shop, kB).empty());
  const size_t dockets = 1 + (*saved ? 1 : 0);

  const auto index = Data<NumberIndexRecord>(shop, "docket.idx");
  const auto lines = Data<DocketLineRecord>(shop, "docket.dat");
  ExpectNumberedInOrder(index, lines, dockets, "docket.idx");
  ASSERT_EQ(lines.size(), 2 * dockets);
  EXPECT_EQ(shop.drive().ReadDataFile("accout.dat"), shop.drive().ReadDataFile("docket.dat"));
  // Which docket is whose: A's has ten blades.
  int blades = 0;
  for (const DocketLineRecord& l : lines) {
    EXPECT_EQ(l.customer_code, PadTo("CASHZ", 10));
    if (l.product_code == PadTo("BLADE9", 10)) blades += l.qty_out;
  }
  EXPECT_EQ(blades, 1 + (*saved ? 10 : 0));

  // One deposit of each docket, one invoice of each sale line, the account moved once.
  const auto deposits = Data<DepositRecord>(shop, "deposit.dat");
  ASSERT_EQ(deposits.size(), dockets);
  for (size_t i = 0; i < deposits.size(); ++i) {
    EXPECT_EQ(deposits[i].deposit_cents, 1250);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(deposits[j].docket_no, deposits[i].docket_no);
  }
  const auto invoices = Data<NumberIndexRecord>(shop, "invoice.idx");
  EXPECT_EQ(invoices.size(), dockets);
  for (size_t i = 0; i < invoices.size(); ++i)
    EXPECT_EQ(invoices[i].number, Number(static_cast<int>(i + 1)));
  const auto invoice_lines = Data<InvoiceLineRecord>(shop, "invoice.dat");
  ASSERT_EQ(invoice_lines.size(), dockets);
  double invoiced = 0;
  for (const auto& l : invoice_lines) invoiced += l.line_total_cents;
  EXPECT_EQ(invoiced, 495.0 * (1 + (*saved ? 10 : 0)));
  const auto totals = Data<InvoiceTotalRecord>(shop, "invoice.tot");
  ASSERT_EQ(totals.size(), dockets);
  const auto accounts = Data<AccountTotalRecord>(shop, "account.tot");
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].total_owing_cents, invoiced);
  EXPECT_EQ(e2e::CountLogTexts(shop.drive(), "Created Delivery Docket"), static_cast<int>(dockets));
  EXPECT_EQ(e2e::CountLogTexts(shop.drive(), "Immediate Invoice"), static_cast<int>(dockets));

  // Stock went out as the lines were saved, before: the acceptance moves none.
  const auto drill = ProductOf(shop, "products.dat", "DRILL01");
  EXPECT_EQ(drill.stock_available, 7);
  EXPECT_EQ(ProductOf(shop, "products.dat", "BLADE9").stock_available, 100);
  EXPECT_EQ(records::test::Encoded(ProductOf(shop, "p1.dat", "DRILL01")),
            records::test::Encoded(drill));
  if (*saved) {
    EXPECT_GE(dockets_company::CountOf(shop.Term(kA).ReadFile("lpt1.out"), "INVOICED TO"), 1);
  }
}

// -- a payment: CASHD's 50.00 taken from its deposits onto invoice 20 on A; ACCT's
// 100.00 onto invoice 3 on B.

void WritePaymentCompany(const Shop& shop) {
  using namespace payment_test;
  const e2e::Terminal& d = shop.drive();
  WriteCustomers(d);
  WriteSettings(d);
  for (Machine m : {kA, kB}) shop.Term(m).WriteFile("print.ter", d.ReadFile("print.ter"));
  WriteRecords(d, records::kAccountTot,
               std::vector{Account("ACCT", 10000), Account("CASHD", 5000)});
  WriteRecords(
      d, records::kInvoiceTot,
      std::vector{Total("3", "ACCT", 20240301, 10000), Total("20", "CASHD", 20240301, 5000)});
  WriteRecords(d, records::kInvoiceDat,
               std::vector{Line("3", 'D', "ACCT", 10000), Line("20", 'D', "CASHD", 3000),
                           Line("20", 'D', "CASHD", 2000)});
  WriteRecords(d, records::kDepositDat,
               std::vector{Deposit("CASHD", 2000, 0), Deposit("CASHD", 4000, 0)});
  WriteRecords(d, records::kAccoutDat, std::vector{GoodsOut("CASHD", false)});
}

// The next start: what it says first (a box about the payment cut short, if any), a key,
// then out of the receipt offer or the customer section, and the end.
std::vector<e2e::RunResult> StartPaymentAgain(const Shop& shop, int /*round*/) {
  std::vector<e2e::RunResult> runs{shop.Run(kA, "payment", "<Snap> <Snap><Down><Enter><Esc>")};
  EXPECT_EQ(runs.back().status, e2e::kStatusNormal) << Explain(runs.back());
  return runs;
}

void CheckPayment(const Shop& shop, const std::vector<e2e::RunResult>& restart, bool* saved) {
  const auto payments = Data<PaymentRecord>(shop, records::kPaymentDat);
  std::map<std::string, std::vector<double>> paid;
  for (const PaymentRecord& p : payments)
    paid[std::string(records::TrimRight(p.customer_code))].push_back(p.amount_cents);
  EXPECT_EQ(paid["ACCT"], std::vector<double>{10000.0});
  ASSERT_LE(paid["CASHD"].size(), 1u);
  *saved = paid["CASHD"].size() == 1;
  if (*saved) {
    EXPECT_EQ(paid["CASHD"][0], 5000.0);
  }
  EXPECT_EQ(payments.size(), 1 + (*saved ? 1u : 0u));
  // What the next start said agrees with the files.
  const e2e::Screen& said = restart.at(0).snaps.at(0);
  if (said.Contains("It Was Saved In Full")) {
    EXPECT_TRUE(*saved);
  }
  if (said.Contains("Not Saved At All")) {
    EXPECT_FALSE(*saved);
  }

  const auto totals = Data<InvoiceTotalRecord>(shop, records::kInvoiceTot);
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[0].amount_paid_cents, 10000.0);
  EXPECT_EQ(totals[0].amount_owing_cents, 0.0);
  EXPECT_EQ(totals[1].amount_paid_cents, *saved ? 5000.0 : 0.0);
  EXPECT_EQ(totals[1].amount_owing_cents, *saved ? 0.0 : 5000.0);
  const auto lines = Data<InvoiceLineRecord>(shop, records::kInvoiceDat);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].paid_flag, 'Y');
  for (size_t i : {1u, 2u}) EXPECT_EQ(lines[i].paid_flag, *saved ? 'Y' : '\0') << i;
  const auto accounts = Data<AccountTotalRecord>(shop, records::kAccountTot);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0].total_owing_cents, 0.0);
  EXPECT_EQ(accounts[1].total_owing_cents, *saved ? 0.0 : 5000.0);
  // The deposits taken once, to the cent.
  int32_t claimed = 0;
  for (const DepositRecord& d : Data<DepositRecord>(shop, records::kDepositDat)) {
    claimed += d.claimed_cents;
  }
  EXPECT_EQ(claimed, *saved ? 5000 : 0);
  EXPECT_EQ(e2e::CountLogTexts(shop.drive(), "Payment From Customer ACCT"), 1);
  EXPECT_EQ(e2e::CountLogTexts(shop.drive(), "Payment From Customer CASHD"), *saved ? 1 : 0);
}

// -- a return: both lines of docket 270 back on A, of docket 271 on B (the same goods,
// the same customer), each with its credit invoice.

using credits_test::DocketLine;

void WriteReturnCompany(const Shop& shop) {
  const e2e::Terminal& d = shop.drive();
  credits_test::WriteCompany(d);
  for (Machine m : {kA, kB}) shop.Term(m).WriteFile("print.ter", d.ReadFile("print.ter"));
  credits_test::WriteDockets(d, {DocketLine("270", "JOBCO", "PAINT", 'S', 2000, 3, 0, 'Y'),
                                 DocketLine("270", "JOBCO", "GENSET", 'H', 9000, 1),
                                 DocketLine("271", "JOBCO", "PAINT", 'S', 2000, 3, 0, 'Y'),
                                 DocketLine("271", "JOBCO", "GENSET", 'H', 9000, 1)});
  std::vector<InvoiceLineRecord> sold;
  std::vector<NumberIndexRecord> index;
  for (const char* n : {"4", "5"}) {
    InvoiceLineRecord l =
        credits_test::InvoiceLine(n, 'D', n[0] == '4' ? "270" : "271", "PAINT", 2000, 6000);
    l.customer_code = PadTo("JOBCO", 10);
    l.line_type = 'S';
    l.quantity = 3;
    sold.push_back(l);
    NumberIndexRecord e;
    e.number = Number(std::stoi(n));
    e.first_record = static_cast<int32_t>(sold.size());
    index.push_back(e);
  }
  d.WriteDataFile(records::kInvoiceIdx, records::test::Image(index));
  d.WriteDataFile(records::kInvoiceDat, records::test::Image(sold));
  AccountTotalRecord a;
  a.customer_code = PadTo("JOBCO", 10);
  a.current_cents = 18000;
  a.total_owing_cents = 18000;
  d.WriteDataFile(records::kAccountTot, records::test::Image(std::vector{a}));
}

std::string ReturnKeys(std::string_view docket) {
  return "<Enter>" + std::string(docket) +
         "<Enter><Enter><Enter>Y<Down><Enter>Y<Esc><Down><Enter>Y<Enter><Esc><Esc>";
}

// The next start: a return saved whole is printed again first.
std::vector<e2e::RunResult> StartCreditsAgain(const Shop& shop, int /*round*/) {
  std::vector<e2e::RunResult> runs{shop.Run(kA, "credits", "<Snap><Enter><Snap><Esc><Esc>")};
  EXPECT_EQ(runs.back().status, e2e::kStatusNormal) << Explain(runs.back());
  return runs;
}

void CheckReturn(const Shop& shop, const std::vector<e2e::RunResult>&, bool* saved) {
  const auto docket = Data<DocketLineRecord>(shop, records::kDocketDat);
  ASSERT_EQ(docket.size(), 4u);
  // B's return whole; A's whole or not at all.
  EXPECT_EQ(docket[2].qty_returned, 3);
  EXPECT_EQ(docket[3].qty_returned, 1);
  *saved = docket[0].qty_returned != 0;
  EXPECT_EQ(docket[0].qty_returned, *saved ? 3 : 0);
  EXPECT_EQ(docket[1].qty_returned, *saved ? 1 : 0);
  // The goods-out ledger alike, but for the docket's mark of a line all back.
  const auto goods_out = Data<DocketLineRecord>(shop, records::kAccoutDat);
  ASSERT_EQ(goods_out.size(), docket.size());
  for (size_t i = 0; i < docket.size(); ++i) {
    std::string in_docket = records::test::Encoded(docket[i]);
    std::string out = records::test::Encoded(goods_out[i]);
    constexpr size_t kDeliverCodeAt = 27;  // DocketLineRecord::deliver_code, 10 long
    in_docket.replace(kDeliverCodeAt, 10, 10, ' ');
    out.replace(kDeliverCodeAt, 10, 10, ' ');
    EXPECT_EQ(out, in_docket) << "line " << i + 1;
  }
  const size_t returns = 1 + (*saved ? 1 : 0);

  const auto lines = Data<DocketLineRecord>(shop, records::kReturnsDat);
  ExpectNumberedInOrder(Data<NumberIndexRecord>(shop, records::kReturnsIdx), lines, returns,
                        "returns.idx");
  EXPECT_EQ(lines.size(), 2 * returns);
  EXPECT_EQ(shop.drive().ReadDataFile(records::kAccinDat),
            shop.drive().ReadDataFile(records::kReturnsDat));
  // Each return's lines name its own docket, each docket once.
  std::map<std::string, int> returned_from;
  for (const DocketLineRecord& l : lines) ++returned_from[l.cross_ref];
  EXPECT_EQ(returned_from[Number(271)], 2);
  EXPECT_EQ(returned_from[Number(270)], *saved ? 2 : 0);

  // A credit invoice of each return, numbered on from 5 without a gap: its line of the
  // paint back, its totals (the paint, less the customer's discount), and the account
  // moved once.
  const auto index = Data<NumberIndexRecord>(shop, records::kInvoiceIdx);
  ASSERT_EQ(index.size(), 2 + returns);
  for (size_t i = 0; i < index.size(); ++i)
    EXPECT_EQ(index[i].number, Number(static_cast<int>(i + 4)));
  const auto invoice_lines = Data<InvoiceLineRecord>(shop, records::kInvoiceDat);
  ASSERT_EQ(invoice_lines.size(), 2 + returns);
  for (size_t i = 2; i < invoice_lines.size(); ++i) {
    EXPECT_EQ(invoice_lines[i].invoice_no, Number(static_cast<int>(i + 4)));
    EXPECT_EQ(invoice_lines[i].line_total_cents, -6000.0);
  }
  double credited = 0;
  for (const InvoiceTotalRecord& t : Data<InvoiceTotalRecord>(shop, records::kInvoiceTot)) {
    EXPECT_TRUE(t.invoice_no == Number(6) || (returns == 2 && t.invoice_no == Number(7)))
        << t.invoice_no;
    credited += t.invoice_total_cents;
  }
  EXPECT_EQ(credited, -5700.0 * static_cast<double>(returns));
  const auto accounts = Data<AccountTotalRecord>(shop, records::kAccountTot);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].current_cents, 18000.0 - 5700 * static_cast<double>(returns));
  EXPECT_EQ(e2e::CountLogTexts(shop.drive(), "Created Return Docket"), static_cast<int>(returns));

  // The stock back once per return, the category copy alike.
  const auto paint = ProductOf(shop, "products.dat", "PAINT");
  const auto genset = ProductOf(shop, "products.dat", "GENSET");
  const int n = static_cast<int>(returns);
  EXPECT_EQ(paint.stock_available, 20 + 3 * n);
  EXPECT_EQ(genset.stock_available, 5 + n);
  EXPECT_EQ(genset.on_hire_qty, 4 - n);
  for (const char* code : {"PAINT", "GENSET"}) {
    EXPECT_EQ(records::test::Encoded(ProductOf(shop, "p1.dat", code)),
              records::test::Encoded(ProductOf(shop, "products.dat", code)))
        << code;
  }
}

// B saves the same on its own terminal: it opens the files A's save opens.
const Start kLineSave{"dockets", "", kEnterTwoDrills, e2e::kStatusScriptEnded};
const Start kAcceptance{"dockets", "", AcceptKeys(), e2e::kStatusNormal};

const SaveKind kKinds[] = {
    {"LineSave", WriteLineSaveCompany, kLineSave, {kLineSave}, StartDocketsAgain,
     CheckLineSave},
    {"Acceptance", WriteAcceptanceCompany, kAcceptance, {kAcceptance}, StartDocketsAgain,
     CheckAcceptance},
    {"Payment", WritePaymentCompany,
     {"payment", "", "CASHD<Enter><Enter>50<Enter>0<Enter>Y<Enter><Down><Enter><Esc>",
      e2e::kStatusNormal},
     {{"payment", "", payment_test::Pick("ACCT") + "100<Enter>Y<Down><Enter><Esc>",
       e2e::kStatusNormal}},
     StartPaymentAgain, CheckPayment},
    {"Return", WriteReturnCompany, {"credits", "", ReturnKeys("270"), e2e::kStatusNormal},
     {{"credits", "", ReturnKeys("271"), e2e::kStatusNormal}}, StartCreditsAgain, CheckReturn},
};

// ---- the sweep ----

// One kind of save in one layout.
struct Sweep {
  size_t kind;
  Layout layout;
};

std::vector<Sweep> Sweeps() {
  std::vector<Sweep> out;
  for (Layout layout : {Layout::kOwnPaths, Layout::kOneCommonPath}) {
    for (size_t kind = 0; kind < std::size(kKinds); ++kind) out.push_back({kind, layout});
  }
  return out;
}

void PrintTo(const Sweep& s, std::ostream* os) {
  *os << kKinds[s.kind].name << " " << LayoutName(s.layout);
}

std::string SweepName(const ::testing::TestParamInfo<Sweep>& info) {
  return std::string(kKinds[info.param.kind].name) + "_" + LayoutName(info.param.layout);
}

class TwoMachinesTest : public ::testing::TestWithParam<Sweep> {};

// A's save killed at its k-th change of a file, for every k of the run (until the save
// runs whole); B's save on its own terminal next, the first to meet what A left; then A's
// terminal started again.
TEST_P(TwoMachinesTest, KilledOnOneMachineMetFirstByTheOtherThenStartedAgain) {
  if (const std::string why = e2e::MountNamespaceBlocker(); !why.empty()) GTEST_SKIP() << why;
  e2e::two_machines::SweepKilledOnA(kKinds[GetParam().kind], GetParam().layout);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, TwoMachinesTest, ::testing::ValuesIn(Sweeps()), SweepName);

class TwoMachinesShopTest : public ::testing::TestWithParam<Layout> {};

// What makes the sweep one of two machines: each reaches the company's files through the
// drive at its own root and finds its own terminal's work where its install keeps it,
// and reaches neither the other machine's terminal folder nor the drive where the test
// keeps it.
TEST_P(TwoMachinesShopTest, EachMachineSeesTheDriveAtItsRootItsOwnFolderAndNothingElse) {
  if (const std::string why = e2e::MountNamespaceBlocker(); !why.empty()) GTEST_SKIP() << why;
  Shop shop(GetParam());
  WriteDocketsCompany(shop);
  shop.Term(kA).WriteFile("invoi.001", WorkLine(P("DRILL01"), 'H', 4500, 1));
  shop.Term(kB).WriteFile("invoi.002", WorkLine(P("GENSET"), 'B', 9000, 1));
  for (Machine m : {kA, kB}) {
    const e2e::RunResult r = shop.Run(m, "dockets", "");
    EXPECT_EQ(r.status, e2e::kStatusScriptEnded) << Explain(r);
    EXPECT_TRUE(r.screen().Contains(m == kA ? "DRILL01" : "GENSET")) << Explain(r);
    EXPECT_FALSE(r.screen().Contains(m == kA ? "GENSET" : "DRILL01")) << Explain(r);
  }
  // "menu.con" naming, by its path on the test's side, the data directory or the other
  // terminal's folder: not there.
  for (Machine m : {kA, kB}) {
    const Machine other = m == kA ? kB : kA;
    for (const std::string& dir : {shop.drive().data_dir(), shop.Term(other).dir() + "/"}) {
      shop.Term(m).WriteFile("menu.con", e2e::MenuConRecord("Company 1", dir));
      const e2e::RunResult r = shop.Run(m, "dockets", "<Esc>");
      EXPECT_EQ(r.status, e2e::kStatusRefused) << Explain(r);
      EXPECT_TRUE(r.screen().Contains("The data directory of Company 1 was not found"))
          << Explain(r);
    }
  }
}

std::string LayoutTestName(const ::testing::TestParamInfo<Layout>& param) {
  return LayoutName(param.param);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TwoMachinesShopTest,
                         ::testing::Values(Layout::kOwnPaths, Layout::kOneCommonPath),
                         LayoutTestName);

}  // namespace
