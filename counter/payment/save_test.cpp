// The save of a payment against files another terminal changed after the list was made,
// and the journal payload that finishes a cut-short save.
#include "counter/payment/save.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "platform/testing.h"
#include "records/account_total.h"
#include "records/coding.h"
#include "records/deposit.h"
#include "records/invoice.h"
#include "platform/shared_file.h"
#include "records/test_support.h"

namespace payment {
namespace {

using platform::testing::ReadBytes;

records::InvoiceTotalRecord Total(const char* no, int64_t total) {
  records::InvoiceTotalRecord t;
  t.invoice_no = records::PadTo(no, 7);
  t.customer_code = records::PadTo("CASHD", 10);
  t.invoice_date = 20240301;
  t.invoice_total_cents = static_cast<double>(total);
  t.amount_owing_cents = static_cast<double>(total);
  return t;
}

records::DepositRecord Deposit(int32_t cents, int32_t claimed) {
  records::DepositRecord d;
  d.customer_code = records::PadTo("CASHD", 10);
  d.deposit_cents = cents;
  d.claimed_cents = claimed;
  return d;
}

class SavePaymentTest : public ::testing::Test {
 public:
  void SetUp() override {
    records::test::InstallTestHandler();
    // An invoice of 150.00 with its discount record of -7.50 stored first.
    Write(records::kInvoiceTot,
          records::test::Image(std::vector{Total("      4", -750), Total("      4", 15000)}));
    records::AccountTotalRecord a;
    a.customer_code = records::PadTo("CASHD", 10);
    a.current_cents = 14250;
    a.current_end_date = 20240331;
    a.total_owing_cents = 14250;
    Write(records::kAccountTot, records::test::Image(std::vector{a}));
    Write(records::kDepositDat, records::test::Image(std::vector{Deposit(5000, 0)}));
    save_.data_dir = dir_.path() + "/";
    save_.customer_code = "CASHD";
    save_.amount_cents = 14250;
    save_.deposit_taken_cents = 5000;
    save_.today = 20240312;
    save_.user_no = 7;
    AllocationEntry discount{"      4", "CASHD     ", "01-03-2024", -750, 0, -750, -750, -750};
    AllocationEntry invoice{"      4", "CASHD     ", "01-03-2024", 15000, 0, 15000, 15000, 15000};
    save_.list = {discount, invoice};
  }
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(dir_.File(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const char* name) { return ReadBytes(dir_.File(name)); }

  platform::testing::TempDir dir_;
  PaymentSave save_;
};

TEST_F(SavePaymentTest, TheDiscountRecordAndItsInvoiceAreToldApartByWhatTheyOwe) {
  ASSERT_EQ(SavePayment(save_), SaveResult::kSaved);
  const std::string totals = Read(records::kInvoiceTot);
  ASSERT_EQ(totals.size(), 2 * records::InvoiceTotalRecord::kLength);
  const auto first =
      records::InvoiceTotalRecord::Decode(reinterpret_cast<const uint8_t*>(totals.data()));
  const auto second = records::InvoiceTotalRecord::Decode(
      reinterpret_cast<const uint8_t*>(totals.data() + records::InvoiceTotalRecord::kLength));
  EXPECT_EQ(first.amount_paid_cents, -750.0);
  EXPECT_EQ(first.amount_owing_cents, 0.0);
  EXPECT_EQ(second.amount_paid_cents, 15000.0);
  EXPECT_EQ(second.amount_owing_cents, 0.0);
  const std::string deposits = Read(records::kDepositDat);
  EXPECT_EQ(records::DepositRecord::Decode(reinterpret_cast<const uint8_t*>(deposits.data()))
                .claimed_cents,
            5000);
  EXPECT_TRUE(records::test::SeenErrors().empty());
}

TEST_F(SavePaymentTest, AListOvertakenByAnotherTerminalWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(SavePaymentTest&)> meanwhile;
  } cases[] = {
      {"the invoice paid in part",
       [](SavePaymentTest& t) {
         auto paid = Total("      4", 15000);
         paid.amount_paid_cents = 1000;
         paid.amount_owing_cents = 14000;
         t.Write(records::kInvoiceTot,
                 records::test::Image(std::vector{Total("      4", -750), paid}));
       }},
      {"the invoice gone",
       [](SavePaymentTest& t) {
         t.Write(records::kInvoiceTot, records::test::Image(std::vector{Total("      4", -750)}));
       }},
      {"the deposit used by another payment",
       [](SavePaymentTest& t) {
         t.Write(records::kDepositDat, records::test::Image(std::vector{Deposit(5000, 1)}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.meanwhile(*this);
    const std::string totals = Read(records::kInvoiceTot);
    const std::string accounts = Read(records::kAccountTot);
    const std::string deposits = Read(records::kDepositDat);
    EXPECT_EQ(SavePayment(save_), SaveResult::kListChanged);
    EXPECT_EQ(Read(records::kInvoiceTot), totals);
    EXPECT_EQ(Read(records::kAccountTot), accounts);
    EXPECT_EQ(Read(records::kDepositDat), deposits);
    EXPECT_EQ(Read(records::kPaymentDat), "");
  }
}

// The lines of the invoice paid in full are looked for before the save holds its files;
// what another terminal does to "invoice.dat" before the hold is taken must not lead the
// save to mark a wrong line or miss one.
TEST_F(SavePaymentTest, LinesChangedBeforeTheHoldAreMarkedAsTheyStandUnderIt) {
  auto line = [](const char* no) {
    records::InvoiceLineRecord l;
    l.invoice_no = records::PadTo(no, 7);
    l.customer_code = records::PadTo("CASHD", 10);
    return l;
  };
  struct Case {
    const char* what;
    std::vector<const char*> before;    // "invoice.dat" when the save starts
    std::vector<const char*> meanwhile;  // and when its files are held
    std::vector<bool> marked;            // which lines of it the save marks paid
  } cases[] = {
      {"lines appended", {"      3", "      4", "      4"},
       {"      3", "      4", "      4", "      4", "      5"}, {false, true, true, true, false}},
      {"a lower number appended after them", {"      4", "      4"},
       {"      4", "      4", "      3", "      4"}, {false, false, false, true}},
      {"the file replaced", {"      4", "      4", "      5"},
       {"      3", "      4", "      4", "      4"}, {false, true, true, true}},
      {"a lower line undone and another put in its place", {"      4", "      4", "      3"},
       {"      4", "      4", "      5"}, {true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    save_.deposit_taken_cents = 0;
    auto image = [&](const std::vector<const char*>& nos) {
      std::vector<records::InvoiceLineRecord> lines;
      for (const char* no : nos) lines.push_back(line(no));
      return records::test::Image(lines);
    };
    Write(records::kInvoiceDat, image(c.before));
    // Another terminal holds "invoice.tot" when the save comes to take its files, and
    // changes "invoice.dat" before it lets go.
    auto held = std::make_unique<platform::SharedFile>(platform::SharedFile::Open(
        dir_.File(records::kInvoiceTot), platform::Access::kRead, platform::Deny::kWrite));
    platform::InstallRunErrorHandler([&](int error) {
      if (error != platform::kErrBusy) return platform::RunErrorAction::kSkip;
      if (held) {
        Write(records::kInvoiceDat, image(c.meanwhile));
        held.reset();
      }
      return platform::RunErrorAction::kRetry;
    });
    ASSERT_EQ(SavePayment(save_), SaveResult::kSaved);
    records::test::InstallTestHandler();
    EXPECT_FALSE(held);
    const std::string bytes = Read(records::kInvoiceDat);
    std::vector<records::InvoiceLineRecord> lines;
    for (size_t at = 0; at + records::InvoiceLineRecord::kLength <= bytes.size();
         at += records::InvoiceLineRecord::kLength) {
      lines.push_back(records::InvoiceLineRecord::Decode(
          reinterpret_cast<const uint8_t*>(bytes.data() + at)));
    }
    ASSERT_EQ(lines.size(), c.marked.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].paid_flag == 'Y', c.marked[i]) << "line " << i + 1;
      EXPECT_EQ(lines[i].invoice_no, records::PadTo(c.meanwhile[i], 7)) << "line " << i + 1;
    }
  }
}

// One payment of several invoices: the lines of each invoice paid in full are marked, from
// the end of "invoice.dat" back to the first line of a lower number, and no line of an
// invoice paid in part or not paid, nor any line of a paid one beyond that lower line.
// Also when lines of the paid invoices are appended before the save holds the file.
TEST_F(SavePaymentTest, LinesOfEachInvoicePaidInFullAndOfNoOtherAreMarked) {
  const std::vector<int> kBefore = {9, 10, 10, 11, 12, 11, 12, 13, 14, 12, 14, 15};
  struct Case {
    const char* what;
    std::vector<int> meanwhile;  // "invoice.dat" when the save's files are held
    std::vector<int> marked;     // its lines marked paid, counted from 1
  } cases[] = {
      // 10: lines 3 and 2, up to the 9; 12: 10 and 7, up to the 11 on line 6; 14: 11, up
      // to the 12 on line 10.
      {"as the list found them", kBefore, {2, 3, 7, 10, 11}},
      // Now 14 stops at the 12 appended on line 14, and that 12 is marked with 12's
      // others.
      {"lines appended before the hold",
       {9, 10, 10, 11, 12, 11, 12, 13, 14, 12, 14, 15, 14, 12, 16, 14},
       {2, 3, 7, 10, 14, 16}},
  };
  auto no = [](int n) { return records::PadTo(std::string(7 - std::to_string(n).size(), ' ') +
                                                  std::to_string(n), 7); };
  auto image = [&](const std::vector<int>& nos) {
    std::vector<records::InvoiceLineRecord> lines;
    for (int n : nos) {
      records::InvoiceLineRecord l;
      l.invoice_no = no(n);
      l.customer_code = records::PadTo("CASHD", 10);
      lines.push_back(l);
    }
    return records::test::Image(lines);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Invoices 10 to 14 owe 100.00 each: 10, 12 and 14 paid in full, 11 in part, 13 not.
    std::vector<records::InvoiceTotalRecord> totals;
    save_.list.clear();
    const int64_t allocated[] = {10000, 5000, 10000, 0, 10000};
    save_.amount_cents = 0;
    for (int i = 0; i < 5; ++i) {
      totals.push_back(Total(no(10 + i).c_str(), 10000));
      save_.list.push_back(
          {no(10 + i), "CASHD     ", "01-03-2024", 10000, 0, 10000, allocated[i], allocated[i]});
      save_.amount_cents += allocated[i];
    }
    Write(records::kInvoiceTot, records::test::Image(totals));
    save_.deposit_taken_cents = 0;
    Write(records::kInvoiceDat, image(kBefore));
    // Another terminal holds "invoice.tot" when the save comes to take its files, and
    // changes "invoice.dat" before it lets go.
    auto held = std::make_unique<platform::SharedFile>(platform::SharedFile::Open(
        dir_.File(records::kInvoiceTot), platform::Access::kRead, platform::Deny::kWrite));
    platform::InstallRunErrorHandler([&](int error) {
      if (error != platform::kErrBusy) return platform::RunErrorAction::kSkip;
      if (held) {
        Write(records::kInvoiceDat, image(c.meanwhile));
        held.reset();
      }
      return platform::RunErrorAction::kRetry;
    });
    ASSERT_EQ(SavePayment(save_), SaveResult::kSaved);
    records::test::InstallTestHandler();
    const std::string bytes = Read(records::kInvoiceDat);
    std::vector<int> marked;
    for (size_t at = 0; at + records::InvoiceLineRecord::kLength <= bytes.size();
         at += records::InvoiceLineRecord::kLength) {
      const auto line = records::InvoiceLineRecord::Decode(
          reinterpret_cast<const uint8_t*>(bytes.data() + at));
      if (line.paid_flag == 'Y') {
        marked.push_back(static_cast<int>(at / records::InvoiceLineRecord::kLength) + 1);
        EXPECT_EQ(line.paid_by, 7);
        EXPECT_EQ(line.date_paid, 20240312);
      }
    }
    EXPECT_EQ(marked, c.marked);
  }
}

PaymentSave SomePayment() {
  PaymentSave s;
  s.data_dir = "/srv/data/";
  s.customer_code = "ACCT      ";
  s.amount_cents = -999999999999;
  s.deposit_taken_cents = 9999999999;
  s.today = 20240312;
  s.user_no = 12;
  s.list = {{"      5", "ACCT      ", "05-03-2024", -3000, 0, -3000, -3000, -3000},
            {"      3", "ACCT      ", "01-03-2024", 10000, 0, 10000, 10000, 10000}};
  return s;
}

void ExpectSamePayment(const PaymentSave& back, const PaymentSave& s) {
  EXPECT_EQ(back.customer_code, s.customer_code);
  EXPECT_EQ(back.amount_cents, s.amount_cents);
  EXPECT_EQ(back.deposit_taken_cents, s.deposit_taken_cents);
  EXPECT_EQ(back.today, s.today);
  EXPECT_EQ(back.user_no, s.user_no);
  ASSERT_EQ(back.list.size(), 2u);
  EXPECT_EQ(back.list[1].invoice_no, "      3");
  EXPECT_EQ(back.list[0].allocate_cents, -3000);
}

// The payload names no place: the data directory is the one of the session that finishes
// it. Every cut of it is refused.
TEST(PaymentPayloadTest, DecodesWhatWasEncodedWithoutItsDataDirectory) {
  const PaymentSave s = SomePayment();
  const std::string bytes = EncodePayload(s);
  EXPECT_EQ(bytes.find("srv"), std::string::npos);
  PaymentSave back;
  back.data_dir = "here/";
  ASSERT_TRUE(DecodePayload(bytes, &back));
  EXPECT_EQ(back.data_dir, "here/");
  ExpectSamePayment(back, s);
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(DecodePayload(bytes.substr(0, n), &back)) << n;
  }
  EXPECT_FALSE(DecodePayload(bytes + "x", &back));
}

// An earlier build kept its data directory's path after the entries' count, with its
// length: the payment is decoded with the path passed over. A length that does not fit
// the bytes is refused.
TEST(PaymentPayloadTest, AnEarlierBuildsPathIsPassedOver) {
  const PaymentSave s = SomePayment();
  constexpr size_t kLengthAt = 36;
  const auto earlier = [&](std::string_view path, int16_t length) {
    std::string bytes = EncodePayload(s);
    bytes.insert(kLengthAt + 2, path);
    records::PutInt16(reinterpret_cast<uint8_t*>(bytes.data()) + kLengthAt, length);
    return bytes;
  };
  PaymentSave back;
  back.data_dir = "here/";
  ASSERT_TRUE(DecodePayload(earlier("/srv/data/", 10), &back));
  EXPECT_EQ(back.data_dir, "here/");
  ExpectSamePayment(back, s);
  for (const int16_t length : {int16_t{-1}, int16_t{11}, int16_t{9}, int16_t{32767}}) {
    EXPECT_FALSE(DecodePayload(earlier("/srv/data/", length), &back)) << length;
  }
}

}  // namespace
}  // namespace payment
