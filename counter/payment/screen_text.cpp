// Small texts and messages shared by payment's screens.
#include <cmath>

#include "counter/payment/payment.h"
#include "frame/screen_kit.h"
#include "frame/session.h"
#include "records/numeric.h"

namespace payment {

int64_t StoredCents(double stored) { return records::StoredCents(stored); }

// Writes cents with a colon where a decimal point would stand: 7000 becomes "70:00" and -750
// becomes "-7:50".
std::string LogAmountText(int64_t cents) {
  const bool negative = cents < 0;
  // Adding 1 before the negation keeps the lowest int64_t from overflowing; the 1 goes back on
  // once the value is unsigned.
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-(cents + 1)) + 1 : static_cast<uint64_t>(cents);
  std::string digits = std::to_string(magnitude);
  // At least three digits, so that one always stands before the colon: 5 becomes "005", then
  // "0:05".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  digits.insert(digits.size() - 2, ":");
  return negative ? "-" + digits : digits;
}

void CentreFramedText(int row, std::string_view text) {
  frame::CentreText(row, "\xB4" + std::string(text) + "\xC3");
}

void PrintAt(int row, int col, std::string_view text) {
  frame::Con().Locate(row, col);
  frame::Con().Print(text);
}

void ShowNumbersOnly() {
  frame::Con().Beep();
  frame::CentreBarredText(22, "      Numbers Only       ");
  CentreFramedText(23, " Press a Key to Continue ");
  frame::WaitForKey();
}

void ShowRefusal(std::string_view line22, std::string_view line23) {
  frame::Con().Beep();
  frame::CentreBarredText(22, line22);
  frame::CentreBarredText(23, line23);
  frame::WaitForKey();
}

void ShowNotSaved(std::string_view problem, std::string_view outcome) {
  frame::Con().Beep();
  // The question answered before it no longer stands on the help line.
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, "");
  frame::SetColours(frame::kMessageColours);
  // The box goes down before the two texts because they lie inside it, on rows 21 and 22 of its 19
  // to 24.
  frame::DrawBox(19, 16, 24, 65);
  frame::CentreText(21, problem);
  frame::CentreText(22, outcome);
  frame::WaitForKey();
}

}  // namespace payment
