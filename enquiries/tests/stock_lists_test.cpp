// shelfchk's full stocktake and gearuse's parts not on hire over thousands of products,
// whole program: products stored in an order other than their codes', so that the list
// jumps about the product file, and enough of them that the files are read and the list
// written in many blocks. The list file must hold each listed product whole, byte for
// byte, in the order of the code index.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "records/code_index.h"
#include "records/coding.h"
#include "records/product.h"
#include "records/record_file.h"
#include "records/test_support.h"
#include "tests/e2e/harness.h"

namespace {

constexpr int32_t kProducts = 15'000;

TEST(StockListsTest, WholeListsCopyEveryProductInCodeOrder) {
  e2e::Terminal t;
  // Record i + 1 holds the product of code number (i × 7919) mod kProducts; every 7th
  // code is out on hire. Each product differs in more than its code.
  auto code_at = [](int32_t i) { return static_cast<int32_t>((int64_t{i} * 7919) % kProducts); };
  std::vector<int32_t> record_of(kProducts);
  std::string data;
  for (int32_t i = 0; i < kProducts; ++i) {
    const int32_t k = code_at(i);
    record_of[static_cast<size_t>(k)] = i + 1;
    char code[16];
    std::snprintf(code, sizeof code, "P%07d", k);
    records::ProductRecord p;
    p.product_code = code;
    p.product_name = "PRODUCT " + std::to_string(k);
    p.product_type = k % 2 == 0 ? 'H' : 'S';
    p.on_hire_qty = k % 7 == 0 ? 2 : 0;
    p.total_stock = k % 50;
    p.cost_price = k * 3;
    std::string bytes(records::ProductRecord::kLength, '\0');
    p.EncodeTo(reinterpret_cast<uint8_t*>(bytes.data()));
    data += bytes;
  }
  std::vector<records::CodeIndexRecord> index;
  for (int32_t k = 0; k < kProducts; ++k) {
    char code[16];
    std::snprintf(code, sizeof code, "P%07d", k);
    index.push_back(records::test::Entry(code, record_of[static_cast<size_t>(k)]));
  }
  index.push_back(records::test::Entry("DELETED", 1));
  index.push_back(records::test::Entry("DELETED", 2));
  t.WriteDataFile(records::kProductsDat, data);
  t.WriteDataFile(records::kProductsIdx, records::test::Image(index));

  auto product = [&](int32_t k) {
    const size_t at = static_cast<size_t>(record_of[static_cast<size_t>(k)] - 1) *
                      records::ProductRecord::kLength;
    return data.substr(at, records::ProductRecord::kLength);
  };
  std::string everything, not_on_hire;
  for (int32_t k = 0; k < kProducts; ++k) {
    everything += product(k);
    if (k % 7 != 0) not_on_hire += product(k);
  }

  std::string item8;
  for (int i = 1; i < 8; ++i) item8 += "<Down>";
  item8 += "<Enter>";
  const struct {
    const char* program;
    const char* result;
    const std::string& expected;
    const char* first_code;  // on the list's first line
  } kCases[] = {
      {"shelfchk", "enqstoc.001", everything, "P0000000"},
      {"gearuse", "enqpar.001", not_on_hire, "P0000001"},  // P0000000 is on hire
  };
  for (const auto& c : kCases) {
    const e2e::RunResult r = t.Run(c.program, e2e::Launch(), item8 + "<Snap><Esc><Esc><Esc>");
    ASSERT_EQ(r.status, e2e::kStatusNormal) << c.program << "\n" << r.screen().ToString();
    ASSERT_GE(r.snaps.size(), 1u) << c.program;
    EXPECT_NE(r.snaps[0].Text(5, 1, 80).find(c.first_code), std::string::npos)
        << c.program << "\n" << r.snaps[0].ToString();
    const std::string got = t.ReadFile(c.result);
    EXPECT_EQ(got.size(), c.expected.size()) << c.program;
    EXPECT_TRUE(got == c.expected) << c.program << ": the list differs from the products in code order";
  }
}

}  // namespace
