// Typed amounts of money and quantities turned into cents.
#pragma once

#include <cstdint>
#include <string_view>

namespace frame {

struct MoneyEntry {
  bool ok = true;     // false: the text is not an amount (the screen shows "Numbers Only")
  int64_t cents = 0;  // the amount in cents, also worked out for a text that is not ok
};

// Reads `text`, typed into a field of `length` characters (8 for the prices,
// quantities and deposits of a docket, 11 for payments):
// - trailing blanks are dropped; an empty text is 0 and ok;
// - digits make the number; the first "." is the point and any later one is passed
//   over; any other character (a leading blank, a sign, a letter, a comma) makes the
//   text not ok;
// - with a point the amount has exactly two decimals, later ones dropped, not rounded
//   ("12.345" is 1234 cents, "12.3" 1230, ".5" 50, "7." 700);
// - without a point, a text of up to length - 3 characters is whole units ("12" is
//   1200 cents); a longer one is cents, of which the first length - 1 digits count.
// A text whose digits would make more than 18 digits of cents is not ok.
MoneyEntry ParseMoney(int length, std::string_view text);

// The message for a text that is not an amount: a beep, "Numbers Only" and "Press a Key
// to Continue" as barred lines on rows 22 and 23, then a key (keys typed before it
// are dropped).
void ShowNumbersMessage();

}  // namespace frame
