// The hire list's build: what it takes from "docket.dat", the altered copies it writes,
// and how often it reads the customer files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/session.h"
#include "platform/testing.h"
#include "records/code_index.h"
#include "records/customer.h"
#include "records/docket_line.h"
#include "records/test_support.h"
#include "stock/gearuse/gearuse.h"

namespace gearuse {
namespace {

using records::DocketLineRecord;

// The tests build small customer and docket files in a test environment, run HireLineSearch for
// one product code and check what it leaves behind. The fixture's SetUp sets the session and the
// customer files first, and each test then decides whether a docket file exists. Results are read
// back by decoding the work file "backvw1.001", whose ending is the terminal suffix set in the
// session. The list of closed files serves as a second result, showing how often the customer data
// was opened.
DocketLineRecord HireLine(const char* doc, const char* customer, const char* product, char type,
                          int32_t out, int32_t returned) {
  DocketLineRecord l;
  // Right-justifies the number in 7 characters: "1" has length 1, so six blanks go in front. The
  // subtraction is unsigned, so doc must not be longer than 7 characters.
  l.doc_no = std::string(7 - std::string(doc).size(), ' ') + doc;
  l.customer_code = customer;
  l.product_code = product;
  l.product_name = "HAMMER DRILL";
  l.line_type = type;
  l.qty_out = out;
  l.qty_returned = returned;
  l.date_out = 20240301;
  return l;
}

class HireLineSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    records::test::InstallTestHandler();
    frame::Session& s = frame::TheSession();
    s.launch.user_no = 7;
    s.launch.terminal_suffix = "001";
    s.data_dir = "data/";
    // The index entries below number the records from 1, so BRIGGS with 1 is customers[0] and
    // FORBES with 2 is customers[1]. Keep the two lists in step.
    std::vector<records::CustomerRecord> customers(2);
    // This name is 30 characters long on purpose: the list has room for 23, so the test can see it
    // cut to "BRIGGS AND SONS PTY LIM".
    customers[0].name = "BRIGGS AND SONS PTY LIMITED OF";
    customers[1].name = "FORBES EARTHMOVING";
    env_.WriteFile("data/customer.dat", records::test::Image(customers));
    env_.WriteFile("data/customer.idx",
                   records::test::Image(std::vector<records::CodeIndexRecord>{
                       records::test::Entry("BRIGGS    ", 1), records::test::Entry("FORBES    ", 2)}));
    env_.WriteFile("data/customer.sin", "");
  }
  // Counts closings of the customer file, so one look-up that opens, reads and closes it counts as
  // one read.
  int CustomerDataReads() {
    const auto& closed = env_.files().closed();
    return static_cast<int>(std::count(closed.begin(), closed.end(), "data/customer.dat"));
  }
  // Decodes whole records only; a tail shorter than kLength is left out of the result.
  std::vector<DocketLineRecord> WorkFile() {
    const std::string bytes = env_.ReadFile("backvw1.001");
    std::vector<DocketLineRecord> lines;
    for (size_t at = 0; at + DocketLineRecord::kLength <= bytes.size();
         at += DocketLineRecord::kLength) {
      lines.push_back(
          DocketLineRecord::Decode(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
    }
    return lines;
  }
  platform::testing::TestEnv env_;
};

TEST_F(HireLineSearchTest, TakesTheOpenHireLinesWithWhatIsStillOut) {
  env_.WriteFile("data/docket.dat",
                 records::test::Image(std::vector<DocketLineRecord>{
                     HireLine("1", "FORBES", "DRILL01", 'H', 5, 2),
                     HireLine("2", "FORBES", "DRILL01", 'H', 1, 0),
                     HireLine("3", "BRIGGS", "DRILL01", 'H', 2, 2),  // all back
                     HireLine("4", "BRIGGS", "DRILL01", 'S', 1, 0),  // sold
                     HireLine("5", "NOBODY", "DRILL01", 'H', 1, 0),  // no such customer
                     HireLine("6", "BRIGGS", "DRILL011", 'H', 1, 0),  // another code
                     HireLine("7", "BRIGGS", "DRILL01", 'H', 4, 1),
                 }));
  env_.WriteFile("data/docket.idx", "");
  HireLineSearch(frame::TheSession(), "DRILL01");
  const std::vector<DocketLineRecord> got = WorkFile();
  // Must stop the test on a mismatch, because the loop below uses the size of got to index the
  // four rows of want.
  ASSERT_EQ(got.size(), 4u);
  // The outstanding count is qty_out less qty_returned: docket 1 has 5 - 2 = 3 and docket 7 has 4
  // - 1 = 3. A customer that is not found keeps its line, with 23 blanks for the name.
  const struct {
    const char* doc;
    int32_t out;
    const char* name;
  } want[] = {
      {"      1", 3, "FORBES EARTHMOVING     "},
      {"      2", 1, "FORBES EARTHMOVING     "},
      {"      5", 1, "                       "},
      {"      7", 3, "BRIGGS AND SONS PTY LIM"},
  };
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].doc_no, want[i].doc) << i;
    EXPECT_EQ(got[i].qty_out, want[i].out) << i;
    EXPECT_EQ(got[i].qty_returned, 0) << i;
    EXPECT_EQ(got[i].product_name, want[i].name) << i;
    EXPECT_EQ(got[i].product_code, "DRILL01   ") << i;
  }
  // Lines 1 and 2 share FORBES: one read; NOBODY finds nothing; BRIGGS one read.
  EXPECT_EQ(CustomerDataReads(), 2);
}

TEST_F(HireLineSearchTest, NoDocketFileGivesAnEmptyList) {
  // Old bytes are put in the work file first, so the search also has to cope with what an earlier
  // run left there.
  env_.WriteFile("backvw1.001", std::string(131, 'x'));
  HireLineSearch(frame::TheSession(), "DRILL01");
  EXPECT_TRUE(WorkFile().empty());
  EXPECT_EQ(CustomerDataReads(), 0);
}

}  // namespace
}  // namespace gearuse
