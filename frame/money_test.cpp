#include "frame/money.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

struct MoneyCase {
  int length;
  const char* text;
  bool ok;
  int64_t cents;
};

TEST(ParseMoneyTest, DocketFieldsOfEight) {
  const MoneyCase cases[] = {
      {8, "", true, 0},
      {8, "        ", true, 0},
      {8, "12", true, 1200},
      {8, "12      ", true, 1200},  // trailing blanks dropped
      {8, "12.345", true, 1234},    // third decimal dropped, not rounded
      {8, "12.349", true, 1234},
      {8, "12.3", true, 1230},
      {8, ".5", true, 50},
      {8, "7.", true, 700},
      {8, "0.05", true, 5},
      {8, "1.2.3", true, 123},         // the second point is passed over
      {8, "99999", true, 9999900},     // up to five characters: whole units
      {8, "999999", true, 999999},     // six: cents
      {8, "9999999", true, 9999999},   // seven: cents
      {8, "12345678", true, 1234567},  // eight: the first seven digits as cents
      {8, " 12", false, 1200},         // a leading blank
      {8, "-5", false, 500},
      {8, "+5", false, 500},
      {8, "1,234", false, 123400},
      {8, "12A", false, 1200},
      {8, "1 2", false, 1200},
  };
  for (const MoneyCase& c : cases) {
    const MoneyEntry got = ParseMoney(c.length, c.text);
    EXPECT_EQ(got.ok, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(got.cents, c.cents) << '"' << c.text << '"';
  }
}

TEST(ParseMoneyTest, PaymentFieldsOfEleven) {
  const MoneyCase cases[] = {
      {11, "5", true, 500},
      {11, "12345678", true, 1234567800},     // eight characters: whole units
      {11, "123456789", true, 123456789},     // nine: cents
      {11, "12345678901", true, 1234567890},  // eleven: the first ten digits as cents
      {11, "1234.56", true, 123456},
      {11, "1234.5678", true, 123456},
      {11, "12-", false, 1200},
  };
  for (const MoneyCase& c : cases) {
    const MoneyEntry got = ParseMoney(c.length, c.text);
    EXPECT_EQ(got.ok, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(got.cents, c.cents) << '"' << c.text << '"';
  }
}

TEST(ParseMoneyTest, TooManyDigitsForCentsIsRefusedNotWrapped) {
  const MoneyEntry got = ParseMoney(40, "1234567890123456789012345.5");
  EXPECT_FALSE(got.ok);
  EXPECT_EQ(got.cents, 0);
}

}  // namespace
}  // namespace frame
