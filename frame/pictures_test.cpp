#include "frame/pictures.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace frame {
namespace {

TEST(PictureTest, AmountsInCents) {
  struct Case {
    const char* picture;
    int64_t cents;
    const char* want;
  } cases[] = {
      {"#####.##", 0, "    0.00"},
      {"#####.##", 50, "    0.50"},
      {"#####.##", 9999999, "99999.99"},
      {"#####.##", 10000000, "%100000.00"},  // one integer position too many
      {"#####.##", -500, "   -5.00"},
      {"#####.##", -50, "   -0.50"},
      {"#####.##", -999999, "-9999.99"},  // the sign takes an integer position
      {"#####.##", -9999999, "%-99999.99"},
      {"######.##", 123456, "  1234.56"},
      {"###,###,###.##", 100000000, "  1,000,000.00"},
      {"###,###,###.##", 99999999999, "999,999,999.99"},
      {"###,###,###.##", 5, "          0.05"},
      {"##,###,###.##", 123456, "     1,234.56"},
      {"##,###,###.##", -123456789, "-1,234,567.89"},
      {"##,###,###.##", 10000000000, "%100,000,000.00"},
      {"#######", 1250, "     12"},  // 12.50 rounds to the even 12
      {"#######", 1350, "     14"},
      {"###", 0, "  0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatCents(c.picture, c.cents), c.want) << c.picture << " " << c.cents;
  }
}

TEST(PictureTest, NumbersInTheirOwnUnits) {
  EXPECT_EQ(FormatPicture("###", 7), "  7");
  EXPECT_EQ(FormatPicture("###", -12), "-12");
  EXPECT_EQ(FormatPicture("###", 1234), "%1234");
  EXPECT_EQ(FormatPicture("########", 2.5), "       2");  // half to even
  EXPECT_EQ(FormatPicture("#####.##", 12.5), "   12.50");
  EXPECT_EQ(FormatPicture("#####.##", 0.125), "    0.12");
}

// A figure read from a damaged record is no number: the picture is filled with "%",
// never shown as 0.00 nor as the nearest whole number the platform makes of it.
TEST(PictureTest, FiguresThatAreNoNumberFillThePicture) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* picture;
    double stored_cents;
    const char* want;
  } cases[] = {
      {"########.##", nan, "%%%%%%%%%%%"},
      {"########.##", -nan, "%%%%%%%%%%%"},
      {"########.##", inf, "%%%%%%%%%%%"},
      {"#####.##", -inf, "%%%%%%%%"},
      {"###,###,###.##", 1e300, "%%%%%%%%%%%%%%"},
      {"###,###,###.##", -1e300, "%%%%%%%%%%%%%%"},
      {"########.##", 9007199254740994.0, "%%%%%%%%%%%"},  // beyond 2^53 cents
      {"########.##", 9007199254740992.0, "%90071992547409.92"},  // 2^53: still money
      {"########.##", 12345.0, "     123.45"},
      {"########.##", -0.0, "       0.00"},
      {"#####.##", 10000000.0, "%100000.00"},  // too wide but money: shown whole
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatStoredCents(c.picture, c.stored_cents), c.want)
        << c.picture << " " << c.stored_cents;
  }
  // Counts and dollars through their pictures.
  EXPECT_EQ(FormatPicture("########", nan), "%%%%%%%%");
  EXPECT_EQ(FormatPicture("########", -inf), "%%%%%%%%");
  EXPECT_EQ(FormatPicture("#####.##", 1e300), "%%%%%%%%");
  EXPECT_EQ(FormatPicture("#####.##", 1e17), "%%%%%%%%");  // 1e19 cents: beyond 64 bits
  EXPECT_EQ(FormatPicture("########", 2147483647.0), "%2147483647");
  EXPECT_EQ(FormatPicture("########", -2147483648.0), "%-2147483648");
}

TEST(PlainNumberTest, LeadingBlankAndTrailingBlank) {
  EXPECT_EQ(NumberText(12), " 12");
  EXPECT_EQ(NumberText(-3), "-3");
  EXPECT_EQ(PrintedNumber(0), " 0 ");
  EXPECT_EQ(PrintedNumber(-45), "-45 ");
  EXPECT_EQ(NumberDigits(7), "7");
  EXPECT_EQ(NumberDigits(-7), "-7");
}

TEST(PrintedLinesTest, ItemsGoToTheirColumnsOrToTheNextLine) {
  PrintedLines out;
  out.At(5, "AB").At(10, "CD").Text("EF");
  out.At(8, "X");   // column 8 already passed: next line
  out.At(9, "Y");   // the next character falls in column 9: no blanks
  out.At(1, "ZZ");  // passed again
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"    AB   CDEF", "       XY", "ZZ"}));
  out.NewLine().At(3, "Q");
  EXPECT_EQ(out.lines().back(), "  Q");
}

// Text from records reaches the printer without control bytes; the document's own page
// end goes as it is.
TEST(PrintedLinesTest, ControlBytesOfTextPrintAsBlanks) {
  PrintedLines out;
  out.Text(std::string("A\x1b" "E\x00\x7f\r\n\f\x1f~\x80\xb3", 12)).NewLine().Raw("\r\f");
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"A E      ~\x80\xb3", "\r\f"}));
}

TEST(DateFormTest, StoredDatesAndTimes) {
  EXPECT_EQ(DateForm(20010309), "09-03-2001");
  EXPECT_EQ(DateForm(19991231), "31-12-1999");
  EXPECT_EQ(TimeForm(907), "09:07");
  EXPECT_EQ(TimeForm(1405), "14:05");
  EXPECT_EQ(TimeForm(5), "00:05");
  EXPECT_EQ(TimeForm(0), "00:00");
}

// Printed dates cut the number's text at fixed places; the full views take the day from
// its last two digits. The two agree on every real date and part on shorter numbers.
// In a list or report column the printed form always takes its 10 positions.
TEST(DateFormTest, PrintedAndViewFormsOfShortNumbers) {
  const struct {
    int32_t date;
    const char* printed;
    const char* view;
    const char* column;
  } kCases[] = {
      {20010309, "09-03-2001", "09-03-2001", "09-03-2001"},
      {0, "--0", "0--0", "--0       "},
      {7, "--7", "7--7", "--7       "},
      {1234567, "7-56-1234", "67-56-1234", "7-56-1234 "},
      {12345, "-5-1234", "45-5-1234", "-5-1234   "},
      {-1, "---1", "-1---1", "---1      "},
      {123456789, "78-56-1234", "89-56-1234", "78-56-1234"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DateForm(c.date), c.printed) << c.date;
    EXPECT_EQ(ViewDateForm(c.date), c.view) << c.date;
    EXPECT_EQ(DateColumn(c.date), c.column) << c.date;
  }
}

TEST(DateFormTest, TodayFromTheClock) {
  const platform::DateTime now{2001, 3, 9, 9, 7, 30};
  EXPECT_EQ(SystemDateText(now), "03-09-2001");
  EXPECT_EQ(SystemTimeText(now), "09:07:30");
  EXPECT_EQ(DateNumber(now), 20010309);
  EXPECT_EQ(TimeNumber(now), 907);
  EXPECT_EQ(TimeNumber(platform::DateTime{2001, 12, 31, 0, 0, 59}), 0);
  EXPECT_EQ(TimeNumber(platform::DateTime{2001, 12, 31, 23, 59, 59}), 2359);
}

}  // namespace
}  // namespace frame
