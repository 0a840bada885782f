// Text forms of numbers, dates and times on screens, documents and reports.
//
// Money is held as cents and shown as cents / 100 through a picture; whole numbers are
// printed plain; dates are held as yyyymmdd integers and shown dd-mm-yyyy, times held
// as hhmm and shown hh:mm. Today's date and time come from the platform clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace frame {

// ---- pictures ----
//
// A picture is made of "#" (one digit position), "," and at most one ".":
// "#####.##", "###,###,###.##", "#######" and the like. The text is exactly as wide as
// the picture: the number is rounded to the picture's decimals (a half going to the
// even neighbour), its integer digits right-aligned against the point with blanks on
// the left, a single "0" when the integer part is 0, digits grouped in threes when the
// picture has a comma, a "-" just left of the first digit of a negative number. A
// number that needs more integer positions than the picture has is printed whole, wider
// than the picture, after a "%". A value that is no number at all (NaN, an infinity,
// one beyond what a whole number of 64 bits holds once rounded) fills the picture with
// "%": a damaged figure never shows as 0 or as some other number.

// `value` in the picture's own units (dollars for money pictures).
std::string FormatPicture(std::string_view picture, double value);
// An amount held in cents, exactly: FormatCents("#####.##", 50) is "    0.50".
std::string FormatCents(std::string_view picture, int64_t cents);
// A money figure as stored (an f8 field of cents): FormatCents of its rounded cents when
// it holds money (records::IsStoredMoney), else the picture filled with "%".
std::string FormatStoredCents(std::string_view picture, double stored_cents);

// A value's text shown in a field of `width` positions on a screen: the text, blank-
// padded on the right, when it fits; else "%" and blanks, so that a value too wide for
// its field never runs over what stands beside it.
std::string InField(std::string_view text, size_t width);

// ---- plain printed numbers ----

// The text of a whole number made for joining into other text: a blank (or "-" when
// negative) before its digits: " 12", "-3".
std::string NumberText(int64_t n);
// The number as it is printed alone: NumberText followed by one blank: " 12 ".
std::string PrintedNumber(int64_t n);
// NumberText without its leading blank, as names and texts are built from numbers
// ("12" for the log file "12.log", "p" + "3" + ".dat"). Negative numbers keep the "-".
std::string NumberDigits(int64_t n);

// Text from records made fit for a printer: control bytes (below 32, and 127) become
// blanks, so that a name holding ESC, CR, LF or a form feed neither commands the printer
// nor breaks a line; every character keeps its column.
std::string PrintableText(std::string_view text);

// ---- printed lines ----
//
// Documents and reports place items at given columns (counted from 1). Blanks are
// added until the next character falls in the column; when the line has already passed
// that column, the item starts a new line and goes to the column there. Items without a
// column follow directly after the previous one.
class PrintedLines {
 public:
  PrintedLines() : lines_(1) {}
  // Moves to column `column` as described above.
  PrintedLines& Tab(int column);
  // Appends text where the line stands. Control bytes (below 32, and 127) print as
  // blanks: text from records (a name holding ESC) never reaches the printer as a
  // printer command.
  PrintedLines& Text(std::string_view text);
  // Appends the document's own control bytes as they are (the CR and form feed that end
  // a page).
  PrintedLines& Raw(std::string_view bytes);
  // Tab(column) then Text(text).
  PrintedLines& At(int column, std::string_view text) { return Tab(column).Text(text); }
  // Ends the current line; the next item starts a new one.
  PrintedLines& NewLine();
  // The lines made so far, without line ends (the last one may be empty).
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// ---- dates and times ----

// The system date as the text mm-dd-yyyy, and the time as hh:mm:ss.
std::string SystemDateText(const platform::DateTime& now);
std::string SystemTimeText(const platform::DateTime& now);
// yyyymmdd made from the system date text, and hhmm from the system time text.
int32_t DateNumber(const platform::DateTime& now);
int16_t TimeNumber(const platform::DateTime& now);
// The same from the platform clock at this moment. A document that shows the date
// more than once reads the clock once (platform::TheEnv().clock->Now()) and uses the
// forms above, so that its dates agree across midnight.
int32_t TodayDate();
int16_t TimeNow();

// A stored date shown as dd-mm-yyyy ("09-03-2001" for 20010309), as documents, reports
// and lists print it; a date that is not eight digits long (0 for no date) yields the
// same cut of its shorter text ("--0").
std::string DateForm(int32_t yyyymmdd);
// The same in a column of a list or report line: padded with blanks on the right to the
// 10 positions of dd-mm-yyyy, so that no date ("--0") moves nothing after it.
std::string DateColumn(int32_t yyyymmdd);
// A stored date as the enquiries' full record views write it: the last two digits,
// "-", digits 5 and 6, "-", digits 1 to 4. The same as DateForm for an eight-digit
// date; a shorter one keeps its last digits in front, so no date (0) reads "0--0".
std::string ViewDateForm(int32_t yyyymmdd);
// A stored time shown as hh:mm ("09:07" for 907).
std::string TimeForm(int32_t hhmm);

}  // namespace frame
