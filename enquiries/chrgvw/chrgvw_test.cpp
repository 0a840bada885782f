// chrgvw's match rules on invoice lines written out field by field.
#include "enquiries/chrgvw/chrgvw.h"

#include <gtest/gtest.h>

#include <vector>

#include "records/coding.h"
#include "records/invoice.h"

namespace chrgvw {
namespace {

// Builds invoice 501 with source number 1001. The invoicing person is 7 and the paying person 9,
// so a search that read the wrong one of the two fields would show up.
records::InvoiceLineRecord Line(char source_kind, char type, char paid_flag) {
  records::InvoiceLineRecord l;
  l.invoice_no = "    501";
  l.source_kind = source_kind;
  l.source_no = "   1001";
  l.invoice_date = 20240301;
  l.customer_code = records::PadTo("FORBES", 10);
  l.job_no = records::PadTo("J100", 10);
  l.product_code = records::PadTo("GENSET", 10);
  l.line_type = type;
  l.invoiced_by = 7;
  l.paid_by = 9;
  l.paid_flag = paid_flag;
  return l;
}

// The record is encoded first because matchers work on stored bytes. An empty matcher counts as no
// match, so an expected false does not prove that the code is known.
bool Matches(int code, std::string_view criterion, const records::InvoiceLineRecord& l) {
  std::vector<uint8_t> b(records::InvoiceLineRecord::kLength);
  l.EncodeTo(b.data());
  const enquiry::Matcher m = MakeMatcher(code, criterion);
  return m && m(b.data());
}

// One docket line, hired and with a zero paid flag, serves all the cases in the table. Codes 10
// and 11 are left to the test below.
TEST(ChrgvwMatchTest, EachSearchCodeTestsItsField) {
  const auto docket_line = Line('D', 'H', '\0');
  const struct {
    int code;
    const char* criterion;
    bool match;
  } kCases[] = {
      {1, "    501", true},
      {2, "    500    600", true},
      {2, "    600    500", false},
      {3, "20240301", true},
      {3, "20240302", false},
      {4, "FORBES    ", true},
      // The job needs its customer too.
      {5, "J100      FORBES    ", true},
      {5, "J100      ABBEYCON  ", false},
      {5, "J100      ", false},
      // The same number is a docket under 6 and a return under 7.
      {6, "   1001", true},
      {7, "   1001", false},
      // A product answer shorter than the field finds nothing.
      {8, "GENSET    ", true},
      {8, "GENSET", false},
      {9, "H", true},
      {9, "S", false},
      {12, "0007", true},
      {12, "70000", false},
      {13, "9", true},
      {13, "     ", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Matches(c.code, c.criterion, docket_line), c.match)
        << c.code << " '" << c.criterion << "'";
  }
  // On a return line the answers of 6 and 7 change places, though the number is the same.
  EXPECT_TRUE(Matches(7, "   1001", Line('R', 'H', '\0')));
  EXPECT_FALSE(Matches(6, "   1001", Line('R', 'H', '\0')));
}

// Runs over hired and sold lines to show that the type has no say in the paid state, and that a
// zero byte and 'N' both count as unpaid.
TEST(ChrgvwMatchTest, PaidStateByThePaidFlagAlone) {
  for (const char type : {'H', 'S'}) {
    EXPECT_TRUE(Matches(10, "Y", Line('D', type, '\0')));
    EXPECT_TRUE(Matches(10, "Y", Line('D', type, 'N')));
    EXPECT_FALSE(Matches(10, "Y", Line('D', type, 'Y')));
    EXPECT_TRUE(Matches(11, "Y", Line('D', type, 'Y')));
    EXPECT_FALSE(Matches(11, "Y", Line('D', type, '\0')));
  }
}

}  // namespace
}  // namespace chrgvw
