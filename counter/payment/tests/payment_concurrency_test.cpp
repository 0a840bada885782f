// payment, whole program, several terminals at once: a save that waits behind a held
// invoice file holds nothing meanwhile, and a list another terminal overtook is never
// saved.
#include <gtest/gtest.h>


#include "counter/payment/tests/company.h"
#include "records/allocation.h"
#include "records/coding.h"
#include "records/number_index.h"
#include "records/product.h"

namespace payment_test {
namespace {

using records::AccountTotalRecord;
using records::InvoiceTotalRecord;
using records::PaymentRecord;

// ACCT owes 100.00 on invoice 3.
void WriteOneInvoice(const e2e::Terminal& t) {
  WriteCustomers(t);
  WriteSettings(t);
  WriteRecords(t, records::kInvoiceTot, std::vector{Total("3", "ACCT", 20240301, 10000)});
  WriteRecords(t, records::kInvoiceDat, std::vector{Line("3", 'D', "ACCT", 10000)});
  WriteRecords(t, records::kAccountTot, std::vector{Account("ACCT", 10000)});
}

// True once terminal `suffix` has allocated its payment and gone on to the save.
bool Allocated(const e2e::Terminal& t, const char* suffix) {
  const auto list =
      e2e::DecodeAll<records::AllocationEntryRecord>(t.ReadFile(std::string("invoice.") + suffix));
  for (const auto& e : list) {
    if (e.allocate_cents != 0) return true;
  }
  return false;
}

void WriteAt(platform::File& file, uint64_t offset, const std::string& bytes) {
  ASSERT_EQ(file.WriteAt(offset, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}),
            0);
}

e2e::RunOptions PrinterFor(const e2e::Terminal& t, const char* out) {
  e2e::RunOptions o;
  o.env.push_back({"LPT1", t.Path(out)});
  return o;
}

TEST(PaymentConcurrencyTest, SaveWaitsBehindAHeldInvoiceFileThenFindsTheListOvertaken) {
  e2e::Terminal t;
  WriteOneInvoice(t);
  // Another terminal writing an immediate invoice holds "invoice.dat".
  auto invoice_dat = t.Hold(t.DataPath(records::kInvoiceDat), platform::Access::kReadWrite,
                            platform::Deny::kWrite);
  e2e::Process payment =
      t.Start("payment", e2e::Launch(),
              Pick("ACCT") + "100<Enter>Y<Snap> <Snap>70<Enter>Y<Down><Enter><Esc>", Printer(t));
  ASSERT_TRUE(e2e::WaitUntil(
      payment, [&] { return payment.WaitsFor(t.DataPath(records::kInvoiceDat)); }));
  ASSERT_TRUE(Allocated(t, "001"));

  // While it waits it holds none of the other files of its save and has written nothing.
  for (const char* name : {records::kInvoiceTot, records::kAccountTot, records::kPaymentDat}) {
    EXPECT_NO_THROW(
        t.Hold(t.DataPath(name), platform::Access::kReadWrite, platform::Deny::kReadWrite))
        << name;
  }
  EXPECT_EQ(t.ReadDataFile(records::kPaymentDat), "");
  EXPECT_FALSE(t.DataExists("7.log"));

  // Meanwhile that terminal takes 30.00 off invoice 3.
  {
    InvoiceTotalRecord paid = Total("3", "ACCT", 20240301, 10000, 3000);
    auto totals = t.Hold(t.DataPath(records::kInvoiceTot), platform::Access::kReadWrite,
                         platform::Deny::kWrite);
    WriteAt(*totals, 0, records::test::Encoded(paid));
    auto accounts = t.Hold(t.DataPath(records::kAccountTot), platform::Access::kReadWrite,
                           platform::Deny::kWrite);
    WriteAt(*accounts, 0, records::test::Encoded(Account("ACCT", 7000)));
  }
  EXPECT_TRUE(payment.Running());
  invoice_dat.reset();

  const e2e::RunResult r = payment.Wait();
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  const e2e::Screen* changed = SnapWith(r, "Invoices Changed on Another Terminal");
  ASSERT_NE(changed, nullptr);
  // Told in a box of its own over the acceptance box, nothing of which stays.
  ExpectNotSavedBox(*changed, "Invoices Changed on Another Terminal");
  EXPECT_FALSE(changed->Contains("PAYMENT ACCEPT")) << changed->ToString();
  EXPECT_FALSE(changed->Contains("Save Payment YES or NO")) << changed->ToString();
  // The same customer again, with the figures as they are now.
  const e2e::Screen& again = r.snaps.at(2);
  EXPECT_EQ(again.Text(10, 56, 24), "Total Owing.:      70.00") << again.ToString();

  const auto payments = ReadRecords<PaymentRecord>(t, records::kPaymentDat);
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(payments[0].amount_cents, 7000.0);
  const auto totals = ReadRecords<InvoiceTotalRecord>(t, records::kInvoiceTot);
  EXPECT_EQ(totals[0].amount_paid_cents, 10000.0);
  EXPECT_EQ(totals[0].amount_owing_cents, 0.0);
  EXPECT_EQ(ReadRecords<AccountTotalRecord>(t, records::kAccountTot)[0].total_owing_cents, 0.0);
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Payment From Customer ACCT for $70:00"});
}

TEST(PaymentConcurrencyTest, TwoTerminalsPayingOneInvoiceRecordItOnce) {
  e2e::Terminal t;
  WriteOneInvoice(t);
  auto invoice_dat = t.Hold(t.DataPath(records::kInvoiceDat), platform::Access::kReadWrite,
                            platform::Deny::kWrite);
  // The winner leaves the receipt offer; the other is told, then finds nothing to pay.
  const std::string keys = Pick("ACCT") + "100<Enter>Y<Down><Enter><Esc>";
  e2e::Process one = t.Start("payment", e2e::Launch(), keys, PrinterFor(t, "one.out"));
  e2e::Process two = t.Start("payment", e2e::Launch("", "0007", '2', '1', "12 MAR 2024", "002"),
                             keys, PrinterFor(t, "two.out"));
  // Both wait in their save for the invoice lines.
  for (e2e::Process* p : {&one, &two}) {
    ASSERT_TRUE(e2e::WaitUntil(*p, [&] { return p->WaitsFor(t.DataPath(records::kInvoiceDat)); }));
  }
  ASSERT_TRUE(Allocated(t, "001") && Allocated(t, "002"));
  invoice_dat.reset();
  const e2e::RunResult r1 = one.Wait();
  const e2e::RunResult r2 = two.Wait();
  ASSERT_EQ(r1.status, e2e::kStatusNormal) << r1.screen().ToString();
  ASSERT_EQ(r2.status, e2e::kStatusNormal) << r2.screen().ToString();

  const auto payments = ReadRecords<PaymentRecord>(t, records::kPaymentDat);
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(payments[0].amount_cents, 10000.0);
  const auto totals = ReadRecords<InvoiceTotalRecord>(t, records::kInvoiceTot);
  EXPECT_EQ(totals[0].amount_paid_cents, 10000.0);
  EXPECT_EQ(ReadRecords<AccountTotalRecord>(t, records::kAccountTot)[0].total_owing_cents, 0.0);
  EXPECT_EQ(LogTexts(t), std::vector<std::string>{"Payment From Customer ACCT for $100:00"});
}

TEST(PaymentConcurrencyTest, AnImmediateInvoiceAndAPaymentAtOnceBothFinish) {
  e2e::Terminal t;
  WriteOneInvoice(t);
  // Invoice 3 was numbered through "invoice.idx", so the new invoice is 4: numbers grow
  // along "invoice.dat", which the marking of paid lines relies on.
  records::NumberIndexRecord numbered;
  numbered.number = "      3";
  numbered.first_record = 1;
  WriteRecords(t, records::kInvoiceIdx, std::vector{numbered});
  records::ProductRecord blade;
  blade.product_code = "BLADE9";
  blade.product_name = "SAW BLADE 9 INCH";
  blade.product_type = 'S';
  blade.replacement_price = 1500;
  blade.stock_available = 100;
  blade.stock_controlled = 'Y';
  blade.trade_price = 495;
  blade.retail_price = 495;
  blade.main_category = "TOOLS";
  blade.sub_category = "POWER TOOLS";
  blade.category_file_no = 1;
  blade.total_stock = 100;
  blade.discountable = 'N';
  e2e::WriteProducts(t, {blade});
  // The docket of one blade sold to CASHD (no credit account), invoiced at once.
  records::DocketWorkLine line{blade};
  line.set_line_type('S');
  line.set_unit_price_cents(495);
  line.set_quantity(1);
  t.WriteFile("invoi.001", records::test::Encoded(line));

  e2e::Process dockets = t.Start(
      "dockets", e2e::Launch(),
      "<Esc>CASHD<Enter><Enter><Down><Down><Enter><Enter><Enter>Y<Enter><Enter><Esc>", Printer(t));
  e2e::Process payment =
      t.Start("payment", e2e::Launch("", "0007", '2', '1', "12 MAR 2024", "002"),
              Pick("ACCT") + "100<Enter>Y<Down><Enter><Esc>", PrinterFor(t, "two.out"));
  const e2e::RunResult d = dockets.Wait();
  const e2e::RunResult p = payment.Wait();
  ASSERT_EQ(d.status, e2e::kStatusNormal) << d.screen().ToString() << d.stderr_text;
  ASSERT_EQ(p.status, e2e::kStatusNormal) << p.screen().ToString() << p.stderr_text;

  const auto totals = ReadRecords<InvoiceTotalRecord>(t, records::kInvoiceTot);
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[0].invoice_no, "      3");
  EXPECT_EQ(totals[0].amount_owing_cents, 0.0);
  EXPECT_EQ(totals[1].invoice_no, "      4");
  EXPECT_EQ(totals[1].customer_code, "CASHD     ");
  EXPECT_EQ(totals[1].amount_owing_cents, 495.0);
  const auto payments = ReadRecords<PaymentRecord>(t, records::kPaymentDat);
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(payments[0].amount_cents, 10000.0);
  const auto accounts = ReadRecords<AccountTotalRecord>(t, records::kAccountTot);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0].total_owing_cents, 0.0);
  EXPECT_EQ(accounts[1].total_owing_cents, 495.0);
  const auto lines = ReadRecords<records::InvoiceLineRecord>(t, records::kInvoiceDat);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].paid_flag, 'Y');
  EXPECT_EQ(lines[1].paid_flag, '\0');
}

}  // namespace
}  // namespace payment_test
