// debtvw's account screens run whole and headless over the fixture company: the list
// of accounts owing, the account panel, the unpaid invoice totals with their running
// total, the invoice lines and their full view, and the log records they write.
#include <gtest/gtest.h>

#include <string>

#include "enquiries/debtvw/tests/fixture.h"
#include "tests/e2e/harness.h"

namespace {

using debtvw_fixture::BeepCount;
using debtvw_fixture::LogTexts;
using debtvw_fixture::RunDebtvw;

class BrowseTest : public ::testing::Test {
 protected:
  void SetUp() override { debtvw_fixture::WriteCompany(term_); }
  e2e::Terminal term_;
};

TEST_F(BrowseTest, Probe) {
  const e2e::RunResult r = RunDebtvw(term_, "<Snap><Enter><Snap><Down><Enter><Snap><Down><Down><Enter><Snap><Enter><Snap><Enter><Snap><Enter><Snap><Enter><Snap>");
  for (const auto& s : r.snaps) std::cout << s.ToString() << "\n";
}

}  // namespace
