// The customer list opens at the typed code through the letter start file and the index,
// and reads its lines a page at a time.
#include "outside/kit/pick_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "records/code_index.h"
#include "records/customer.h"
#include "records/test_support.h"

namespace outside {
namespace {

class CustomerListTest : public ::testing::Test {
 protected:
  void SetUp() override { records::test::InstallTestHandler(); }

  // Customers `codes` (in code order), their records in the data file in reverse order,
  // two deleted entries after the live ones, and the matching letter start file.
  void Write(const std::vector<std::string>& codes) {
    std::vector<records::CodeIndexRecord> index;
    std::vector<records::CustomerRecord> data(codes.size());
    std::vector<std::string> keys;
    for (size_t i = 0; i < codes.size(); ++i) {
      const int32_t record_no = static_cast<int32_t>(codes.size() - i);
      data[static_cast<size_t>(record_no - 1)].name = "NAME " + codes[i];
      index.push_back(records::test::Entry(codes[i], record_no));
      keys.push_back(index.back().code);
    }
    index.push_back(records::test::Entry(records::kDeletedKey, 1));
    index.push_back(records::test::Entry(records::kDeletedKey, 2));
    env_.WriteFile("d/customer.idx", records::test::Image(index));
    env_.WriteFile("d/customer.dat", records::test::Image(data));
    env_.WriteFile("d/customer.sin",
                   records::test::Image(records::LetterStartsFor(keys, 5)));
  }

  size_t Place(const std::string& typed) { return CustomerList("d/").Place(typed); }

  platform::testing::TestEnv env_;
};

TEST_F(CustomerListTest, OpensAtTheFirstCodeNotBelowTheTyped) {
  Write({"0ZONE", "ABLE", "ACME", "ACMEX", "BAKER", "BOND", "DUNNE", "DYSON", "SMITH", "ZED"});
  const struct {
    std::string typed;
    size_t at;
  } cases[] = {
      {"", 0},       {"          ", 0}, {"!", 0},     // before the first code
      {"0ZONE", 0},  {"1", 1},          {"A", 1},     {"ACME", 2},   {"ACME      ", 2},
      {"ACMEA", 3},  {"ACMEY", 4},      {"AZ", 4},    {"B", 4},      {"BOND", 5},
      {"C", 6},      {"DUNNEZ", 7},     {"E", 8},     {"SMITH", 8},  {"SMITHS", 9},
      {"ZED", 9},    {"ZEDA", 9},       {"\x7F", 9},  {"\xE0", 9},   // past the last: the last
  };
  for (const auto& c : cases) EXPECT_EQ(Place(c.typed), c.at) << "'" << c.typed << "'";

  // Without the letter start file, and with one that does not agree with the index, the
  // whole index is searched.
  env_.WriteFile("d/customer.sin", std::string());
  for (const auto& c : cases) EXPECT_EQ(Place(c.typed), c.at) << "'" << c.typed << "'";
  std::vector<records::LetterStartRecord> stale = records::LetterStartsFor(
      {"ABLE      ", "DUNNE     ", "SMITH     "});
  env_.WriteFile("d/customer.sin", records::test::Image(stale));
  for (const auto& c : cases) EXPECT_EQ(Place(c.typed), c.at) << "'" << c.typed << "'";
  EXPECT_TRUE(records::test::SeenErrors().empty());
}

TEST_F(CustomerListTest, LinesAreReadAPageAtATimeInCodeOrder) {
  std::vector<std::string> codes;
  for (int i = 0; i < 150; ++i) codes.push_back("C" + std::to_string(1000 + i));
  Write(codes);
  IndexPickList list = CustomerList("d/");
  ASSERT_EQ(list.size(), 150u);  // the deleted entries are not listed
  // Forward over page edges, then backward, then jumps to the ends.
  std::vector<size_t> order;
  for (size_t i = 0; i < 150; ++i) order.push_back(i);
  for (size_t i = 150; i-- > 0;) order.push_back(i);
  order.insert(order.end(), {149, 0, 75, 149, 148, 0});
  for (size_t i : order) {
    const PickEntry& e = list.At(i);
    ASSERT_EQ(e.code, records::PadTo(codes[i], 10)) << i;
    ASSERT_EQ(e.row.substr(0, 10), e.code);
    ASSERT_EQ(e.row.substr(12, 10), records::PadTo("NAME " + codes[i], 10)) << i;
  }
  EXPECT_EQ(list.Place("C1100"), 100u);
  EXPECT_EQ(list.At(100).code, records::PadTo("C1100", 10));
}

TEST_F(CustomerListTest, NoFilesNothingToPick) {
  IndexPickList list = CustomerList("d/");
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(list.Place("A"), 0u);
  EXPECT_TRUE(records::test::SeenErrors().empty());
}

}  // namespace
}  // namespace outside
