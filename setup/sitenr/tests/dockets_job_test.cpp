// dockets with the real sitenr as its job picker: JOB NUMBER in the customer section
// takes a job from the customer's list, or adds one in the picker, and the accepted
// docket carries it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/job_site.h"
#include "records/product.h"
#include "records/test_support.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using records::PadTo;

// Length of one docket.dat record. A file of exactly this size means the run wrote one docket line
// and no more.
constexpr size_t kDocketLineLen = 131;

records::CustomerRecord Customer(const char* name) {
  records::CustomerRecord c;
  c.name = name;
  c.street = "1 MAIN ST";
  c.suburb = "GREENVALE";
  c.state = "N.S.W";
  c.postcode = "2150";
  c.account_flag = 'Y';
  return c;
}

records::ProductRecord Drill() {
  records::ProductRecord r;
  r.product_code = "DRILL01";
  r.product_name = "HAMMER DRILL";
  r.product_type = 'H';
  r.hire_price = 4500;
  r.price_per = 'D';
  r.replacement_price = 25000;
  r.stock_available = 7;
  r.stock_controlled = 'Y';
  r.main_category = "TOOLS";
  r.sub_category = "POWER TOOLS";
  r.category_file_no = 1;
  r.total_stock = 7;
  r.discountable = 'N';
  return r;
}

// ACCT owns the single job B200 and NEWCO owns none, so one customer leads the picker to its list
// and the other to its add form.
void WriteCompany(const e2e::Terminal& t) {
  e2e::WriteCustomers(t, {{"ACCT", Customer("ACCOUNT BUILDERS")},
                          {"NEWCO", Customer("NEW COMPANY")}});
  e2e::WriteProducts(t, {Drill()});
  records::JobIndexRecord job;
  job.job_no = PadTo("B200", 10);
  job.customer_code = PadTo("ACCT", 10);
  // Site records count from 1, so this is the first record of the site file written below.
  job.site_record = 1;
  records::JobSiteRecord site;
  site.name = "BRIDGE SITE";
  site.street = "4 RIVER ROAD";
  site.suburb = "RYDE";
  site.state = "NSW";
  site.postcode = "2112";
  t.WriteDataFile(records::kJobIndexFile, records::test::Encoded(job));
  t.WriteDataFile(records::kJobSiteFile, records::test::Encoded(site));
  // The letter starts are computed from the same job number as the index entry, so the two files
  // agree when the picker adds to them.
  t.WriteDataFile(records::kJobLetterFile,
                  records::test::Image(records::LetterStartsFor({job.job_no})));
  std::string toka;
  for (int i = 1; i <= 14; ++i) toka += "OWNER LINE " + std::to_string(i) + "\r\n";
  t.WriteDataFile("toka.dat", toka);
  t.WriteFile("print.ter", "N\r\n 66 \r\n1N1\r\n");
  // One line is already waiting on the docket, 2 drills at 4500 cents, so the key script can
  // finish the docket at once without entering a product.
  records::DocketWorkLine line{Drill()};
  line.set_line_type('H');
  line.set_unit_price_cents(4500);
  line.set_quantity(2);
  t.WriteFile("invoi.001", records::test::Encoded(line));
}

e2e::RunOptions Printer(const e2e::Terminal& t) {
  e2e::RunOptions o;
  o.env.push_back({"LPT1", t.Path("lpt1.out")});
  return o;
}

// From the docket entry screen: finish the docket, pick the customer, choose JOB NUMBER
// and type `job`; the picker's keys follow; then the order number, the acceptance and
// the printer chooser's finish menu, and an empty docket ends dockets.
std::string Docket(std::string_view customer, std::string_view job, std::string_view picker) {
  // dockets and the picker read one key script in turn. The picker keys must therefore end with
  // sitenr answering and closing, or the order number po1 would be typed into the picker.
  return "<Esc>" + std::string(customer) + "<Enter><Enter>" + "<Enter>" + std::string(job) +
         "<Enter>" + std::string(picker) + "po1<Enter><Enter><Snap>Y<Enter><Esc>";
}

TEST(DocketsJobNumberTest, JobPickedFromTheCustomersListIsOnTheDocketAndItsSiteIsPrinted) {
  e2e::Terminal t;
  WriteCompany(t);
  // B200 is the only job in ACCT's list, so a single Enter in the picker takes it.
  const e2e::RunResult r = t.Run("dockets", e2e::Launch(), Docket("ACCT", "b", "<Enter>"), Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  const std::string dat = t.ReadDataFile("docket.dat");
  ASSERT_EQ(dat.size(), kDocketLineLen) << r.screen().ToString();
  EXPECT_EQ(dat.substr(7, 10), PadTo("B200", 10));   // job_no
  EXPECT_EQ(dat.substr(17, 10), PadTo("ACCT", 10));  // customer
  EXPECT_EQ(dat.substr(27, 10), PadTo("B200", 10));  // deliver_code
  const std::string printed = t.ReadFile("lpt1.out");
  // The customer record has another name and street, so these two texts show that the site record
  // of the job was read for printing.
  EXPECT_NE(printed.find("BRIDGE SITE"), std::string::npos) << printed;
  EXPECT_NE(printed.find("4 RIVER ROAD"), std::string::npos);
}

TEST(DocketsJobNumberTest, CustomerWithoutJobsAddsOneInThePicker) {
  e2e::Terminal t;
  WriteCompany(t);
  // The add form asks for the number again, then for nine site fields: five are filled, four
  // optional ones are left empty with Enter, and Y accepts.
  const std::string add = "n1<Enter>NEW SITE<Enter>8 HILL ST<Enter>DUNDAS<Enter>NSW<Enter>"
                          "2117<Enter><Enter><Enter><Enter><Enter>Y";
  const e2e::RunResult r = t.Run("dockets", e2e::Launch(), Docket("NEWCO", "n1", add), Printer(t));
  ASSERT_EQ(r.status, e2e::kStatusNormal) << r.screen().ToString() << r.stderr_text;
  const std::string dat = t.ReadDataFile("docket.dat");
  ASSERT_EQ(dat.size(), kDocketLineLen) << r.screen().ToString();
  EXPECT_EQ(dat.substr(7, 10), PadTo("N1", 10));
  EXPECT_EQ(dat.substr(17, 10), PadTo("NEWCO", 10));
  EXPECT_EQ(dat.substr(27, 10), PadTo("N1", 10));
  // N1 sorts after B200, so it is the second 25-byte entry and starts at offset 25. The 20 bytes
  // compared are job number and customer code; the site record number and flag behind them are not
  // checked.
  EXPECT_EQ(t.ReadDataFile(records::kJobIndexFile).substr(25, 20),
            PadTo("N1", 10) + PadTo("NEWCO", 10));
  EXPECT_NE(t.ReadFile("lpt1.out").find("NEW SITE"), std::string::npos);
}

}  // namespace
