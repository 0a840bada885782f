/*
 * Turns typed text into cents in two steps: one pass gathers the digits and the place of the first
 * point, then the point or the text's length decides how the digits are scaled. A bad character
 * does not stop the work, so cents is still worked out when ok is false. An amount with too many
 * digits comes back as 0.
 */
#include "frame/money.h"

#include <algorithm>
#include <string>

#include "frame/screen_kit.h"
#include "frame/session.h"

namespace frame {
namespace {

constexpr size_t kMaxDigits = 18;  // fits an int64 of cents

// The number formed by the first `count` digits, the digit string padded on the right
// with "0" where it is shorter.
bool NumberOfFirstDigits(const std::string& digits, size_t count, int64_t* out) {
  // Checked before the loop, with the padding counted, so value cannot overflow.
  if (count > kMaxDigits) return false;
  int64_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    value = value * 10 + (i < digits.size() ? digits[i] - '0' : 0);
  }
  *out = value;
  return true;
}

}  // namespace

MoneyEntry ParseMoney(int length, std::string_view text) {
  MoneyEntry entry;
  const size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return entry;  // empty or all blank: 0
  const std::string_view typed = text.substr(0, end + 1);
  const size_t n = typed.size();

  std::string digits;
  bool has_point = false;
  size_t before_point = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = typed[i];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '.') {
      if (!has_point) {
        has_point = true;
        before_point = i;
      }
    } else {
      entry.ok = false;
    }
  }

  int64_t value = 0;
  bool fits = true;
  if (has_point) {
    // "12.3" gives the digits "123" with two before the point, so four are taken and the missing
    // one is 0: 1230.
    fits = NumberOfFirstDigits(digits, before_point + 2, &value);
  } else if (static_cast<int64_t>(n) <= length - 3) {
    // Two digits are held back for the multiplication by 100.
    fits = digits.size() <= kMaxDigits - 2 && NumberOfFirstDigits(digits, digits.size(), &value);
    value *= 100;
  } else {
    // At length 8, "12345" is whole units but "123456" is 123456 cents, and an eighth digit is
    // dropped.
    const size_t count = length > 1 ? static_cast<size_t>(length - 1) : 0;
    fits = NumberOfFirstDigits(digits, std::min(count, digits.size()), &value);
  }
  if (!fits) {
    entry.ok = false;
    value = 0;
  }
  entry.cents = value;
  return entry;
}

void ShowNumbersMessage() {
  Con().Beep();
  CentreBarredText(22, "      Numbers Only       ");
  CentreBarredText(23, " Press a Key to Continue ");
  WaitForKey();
}

}  // namespace frame
