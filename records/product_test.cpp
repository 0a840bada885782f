#include "records/product.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/testing.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/test_support.h"

namespace records {
namespace {

using test::Entry;
using test::Image;

const std::string kDir = "data/";

ProductRecord Product(std::string_view code, char discountable) {
  ProductRecord p;
  p.product_code = PadTo(code, kCodeWidth);
  p.discountable = discountable;
  return p;
}

// The index is read from entry 1 and the first equal code decides, even when a later
// entry (an index left unsorted outside the suite) points at another record.
TEST(ProductDiscountable, FirstIndexEntryWithTheCodeDecides) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  env.WriteFile(kDir + kProductsDat,
                Image(std::vector<ProductRecord>{Product("GENSET", 'Y'), Product("SAW", 'N'),
                                                 Product("BLADE", 'y'), Product("SAW", 'Y')}));
  env.WriteFile(kDir + kProductsIdx, Image(std::vector<CodeIndexRecord>{
                                         Entry("BLADE", 3), Entry("GENSET", 1), Entry("SAW", 2),
                                         Entry("SAW", 4), Entry("TORCH", 9)}));
  struct Case {
    std::string_view code;
    bool want;
  } cases[] = {
      {"GENSET", true},  {"SAW", false},  // entry 3 (record 2, "N"), not entry 4
      {"BLADE", false},                   // only "Y" counts
      {"TORCH", false},                   // the index points past the end of "products.dat"
      {"LADDER", false},                  // not in the index
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProductDiscountable(kDir, PadTo(c.code, kCodeWidth)), c.want) << c.code;
  }
  EXPECT_TRUE(test::SeenErrors().empty());
}

TEST(ProductDiscountable, NoProductFilesMeansNoDiscount) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  EXPECT_FALSE(ProductDiscountable(kDir, PadTo("GENSET", kCodeWidth)));
  env.WriteFile(kDir + kProductsIdx, Image(std::vector<CodeIndexRecord>{Entry("GENSET", 1)}));
  EXPECT_FALSE(ProductDiscountable(kDir, PadTo("GENSET", kCodeWidth)));
  EXPECT_TRUE(test::SeenErrors().empty());
}

}  // namespace
}  // namespace records
