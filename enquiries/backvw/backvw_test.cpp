// backvw's match rules on return lines written out field by field.
#include "enquiries/backvw/backvw.h"

#include <gtest/gtest.h>

#include <vector>

#include "records/coding.h"
#include "records/docket_line.h"

namespace backvw {
namespace {

records::DocketLineRecord Return(char type, int32_t out, int32_t returned) {
  records::DocketLineRecord l;
  l.doc_no = "   2001";
  l.customer_code = records::PadTo("ABBEYCON", 10);
  l.job_no = records::PadTo("", 10);
  l.product_code = records::PadTo("DRILL01", 10);
  l.line_type = type;
  l.qty_out = out;
  l.qty_returned = returned;
  l.date_out = 20240101;
  l.date_in = 20240305;
  l.cross_ref = "   1001";
  l.received_by = 8;
  return l;
}

bool Matches(int code, std::string_view criterion, const records::DocketLineRecord& l) {
  std::vector<uint8_t> b(records::DocketLineRecord::kLength);
  l.EncodeTo(b.data());
  const enquiry::Matcher m = MakeMatcher(code, criterion);
  return m && m(b.data());
}

TEST(BackvwMatchTest, ReturnLinesByTheirOwnFields) {
  const auto hire = Return('H', 5, 2);
  EXPECT_TRUE(Matches(1, "   2001", hire));
  EXPECT_TRUE(Matches(3, "20240305", hire));   // the day the goods came back
  EXPECT_FALSE(Matches(3, "20240306", hire));  // not the day they went out
  EXPECT_TRUE(Matches(10, "   1001", hire));   // the delivery docket
  EXPECT_TRUE(Matches(11, "8", hire));
  EXPECT_FALSE(Matches(11, "70000", hire));
  // Goods still out after the return, of either line type; finished when nothing is.
  EXPECT_TRUE(Matches(8, "", Return('S', 5, 2)));
  EXPECT_FALSE(Matches(8, "", Return('H', 3, 3)));
  EXPECT_TRUE(Matches(9, "", Return('H', 3, 3)));
  for (const int code : {1, 2, 4, 5, 6, 7, 10}) EXPECT_FALSE(Matches(code, "", hire)) << code;
}

}  // namespace
}  // namespace backvw
