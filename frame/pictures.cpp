/*
 * Turns numbers, cents, dates and times into text of fixed layout, and builds printed lines column
 * by column. A picture is first reduced to a shape, the value becomes an integer scaled by the
 * shape's decimals, and one shared routine lays out sign, digits and point. Dates and times are
 * instead cut out of digit text by positions counted from 1. The line builder writes to the last
 * element of its vector, which its constructor makes sure exists.
 */
#include "frame/pictures.h"

#include <cstdio>

#include "platform/env.h"
#include "records/numeric.h"

namespace frame {
namespace {

// An n of 0 or less gives 1; the product fits 64 bits up to n = 18.
int64_t PowerOfTen(int n) {
  int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

struct PictureShape {
  size_t integer_positions = 0;  // "#" and "," before the point
  int decimals = 0;              // "#" after the point
  bool has_point = false;
  bool grouped = false;  // a comma in the integer part
};

// Without a point, find gives npos and the whole picture is the integer part. Commas count as
// positions because they take up width: "###,###.##" has 7 positions and 2 decimals.
PictureShape ShapeOf(std::string_view picture) {
  PictureShape shape;
  const size_t point = picture.find('.');
  shape.has_point = point != std::string_view::npos;
  const std::string_view integer_part = picture.substr(0, point);
  shape.integer_positions = integer_part.size();
  shape.grouped = integer_part.find(',') != std::string_view::npos;
  if (shape.has_point) {
    for (char c : picture.substr(point + 1)) {
      if (c == '#') ++shape.decimals;
    }
  }
  return shape;
}

std::string GroupInThrees(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in when the digits still to come are a multiple of three: "1234567" gets one at
    // i = 1 (6 left) and i = 4 (3 left). The test i > 0 keeps "123" from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// `scaled` is the number times 10^decimals, already rounded.
std::string FormatScaled(const PictureShape& shape, int64_t scaled) {
  const bool negative = scaled < 0;
  // Magnitude without overflow for the most negative value.
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-(scaled + 1)) + 1 : static_cast<uint64_t>(scaled);
  // With two decimals the unit is 100, so -50 splits into whole 0 and fraction 50; the sign is
  // kept apart in `negative`.
  const auto unit = static_cast<uint64_t>(PowerOfTen(shape.decimals));
  const uint64_t whole = magnitude / unit;
  const uint64_t fraction = magnitude % unit;

  std::string body;
  if (whole != 0) {
    body = std::to_string(whole);
    if (shape.grouped) body = GroupInThrees(body);
  } else if (shape.integer_positions > 0) {
    body = "0";
  }
  // The sign joins the digits before the width is checked, so it uses up an integer position:
  // "-9999" fits five, "-99999" does not.
  if (negative) body.insert(0, "-");

  std::string out;
  if (body.size() > shape.integer_positions) {
    out = "%" + body;
  } else {
    out = std::string(shape.integer_positions - body.size(), ' ') + body;
  }
  if (shape.has_point) {
    out += '.';
    if (shape.decimals > 0) {
      std::string digits = std::to_string(fraction);
      // The fraction is below the unit, so its text is never longer than the decimals and the
      // subtraction cannot wrap. A fraction of 5 with two decimals becomes "05".
      out += std::string(static_cast<size_t>(shape.decimals) - digits.size(), '0') + digits;
    }
  }
  return out;
}

// Characters `from` (counted from 1) for `count`, as far as the text reaches.
std::string_view Mid(std::string_view s, size_t from, size_t count) {
  // A start past the end gives empty text, where substr could throw. Short dates depend on this: 0
  // has no characters at 5 or 7. Positions begin at 1, so `from` must not be 0.
  if (from > s.size()) return {};
  return s.substr(from - 1, count);
}

// What a picture shows for a value that is no number: "%" in every position.
std::string NoNumber(std::string_view picture) { return std::string(picture.size(), '%'); }

}  // namespace

std::string FormatPicture(std::string_view picture, double value) {
  const PictureShape shape = ShapeOf(picture);
  const double scaled = value * static_cast<double>(PowerOfTen(shape.decimals));
  // 2^63 is the first double beyond int64; NaN fails both comparisons.
  constexpr double kBeyond = 9223372036854775808.0;
  // The range is tested after scaling, because the scaled number is what must fit 64 bits, and
  // before the conversion to an integer.
  if (!(scaled > -kBeyond && scaled < kBeyond)) return NoNumber(picture);
  return FormatScaled(shape, records::RoundHalfEven(scaled));
}

std::string FormatStoredCents(std::string_view picture, double stored_cents) {
  // Tested before rounding, so NaN and infinities never reach the conversion to whole cents.
  if (!records::IsStoredMoney(stored_cents)) return NoNumber(picture);
  return FormatCents(picture, records::RoundHalfEven(stored_cents));
}

std::string FormatCents(std::string_view picture, int64_t cents) {
  const PictureShape shape = ShapeOf(picture);
  int64_t scaled = cents;
  if (shape.decimals < 2) {
    // The division stays in integers, so halves are exact: with no decimals 1250 / 100 gives 12
    // and 1350 / 100 gives 14.
    scaled = records::DivideRoundHalfEven(cents, PowerOfTen(2 - shape.decimals));
  } else if (shape.decimals > 2) {
    // Further decimals only add zeros: 1234 cents with three decimals becomes 12340, shown as
    // 12.340.
    scaled = cents * PowerOfTen(shape.decimals - 2);
  }
  return FormatScaled(shape, scaled);
}

std::string NumberText(int64_t n) {
  // Adding 1 before negating keeps the most negative value in range; the 1 is put back in unsigned
  // arithmetic.
  if (n < 0) return "-" + std::to_string(static_cast<uint64_t>(-(n + 1)) + 1);
  return " " + std::to_string(n);
}

std::string PrintedNumber(int64_t n) { return NumberText(n) + " "; }

std::string InField(std::string_view text, size_t width) {
  // Width 0 is handled apart because width - 1 would wrap round. "12345" in width 4 shows "%" and
  // three blanks.
  if (text.size() > width) return width == 0 ? std::string() : "%" + std::string(width - 1, ' ');
  return std::string(text) + std::string(width - text.size(), ' ');
}

std::string NumberDigits(int64_t n) {
  std::string text = NumberText(n);
  if (text[0] == ' ') text.erase(0, 1);
  return text;
}

PrintedLines& PrintedLines::Tab(int column) {
  // The target is the number of characters standing before the column: 9 for column 10, and 0 for
  // column 1 or less.
  const size_t target = column > 1 ? static_cast<size_t>(column - 1) : 0;
  // A line exactly at the target stays in use. After this step the line is never longer than the
  // target, so resize only pads and cuts nothing.
  if (lines_.back().size() > target) lines_.emplace_back();
  lines_.back().resize(target, ' ');
  return *this;
}

std::string PrintableText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Char may be signed; without the cast, bytes from 128 up could be negative, pass as below 32
    // and be blanked.
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = ' ';
  }
  return out;
}

PrintedLines& PrintedLines::Text(std::string_view text) {
  lines_.back() += PrintableText(text);
  return *this;
}

// Line ends within the bytes do not start a new element; they stay in the current line and count
// towards the length Tab compares.
PrintedLines& PrintedLines::Raw(std::string_view bytes) {
  lines_.back() += bytes;
  return *this;
}

PrintedLines& PrintedLines::NewLine() {
  lines_.emplace_back();
  return *this;
}

std::string SystemDateText(const platform::DateTime& now) {
  char buf[32];
  // DateNumber cuts this text at positions 1, 4 and 7, so the order and the two-digit zero padding
  // must stay as they are.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", now.month, now.day, now.year);
  return buf;
}

std::string SystemTimeText(const platform::DateTime& now) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  return buf;
}

int32_t DateNumber(const platform::DateTime& now) {
  const std::string text = SystemDateText(now);
  // "03-09-2001" is joined as "2001", "03", "09" and read as 20010309.
  const std::string joined =
      std::string(Mid(text, 7, 4)) + std::string(Mid(text, 1, 2)) + std::string(Mid(text, 4, 2));
  return static_cast<int32_t>(records::NumericValueRounded(joined));
}

int16_t TimeNumber(const platform::DateTime& now) {
  const std::string text = SystemTimeText(now);
  // The seconds are left out: "09:07:30" gives "0907", read as 907, and midnight gives 0.
  const std::string joined = std::string(Mid(text, 1, 2)) + std::string(Mid(text, 4, 2));
  return static_cast<int16_t>(records::NumericValueRounded(joined));
}

int32_t TodayDate() { return DateNumber(platform::TheEnv().clock->Now()); }

int16_t TimeNow() { return TimeNumber(platform::TheEnv().clock->Now()); }

std::string DateForm(int32_t yyyymmdd) {
  const std::string s = NumberDigits(yyyymmdd);
  return std::string(Mid(s, 7, 2)) + "-" + std::string(Mid(s, 5, 2)) + "-" +
         std::string(Mid(s, 1, 4));
}

std::string DateColumn(int32_t yyyymmdd) {
  constexpr size_t kWidth = 10;  // dd-mm-yyyy
  std::string s = DateForm(yyyymmdd);
  // DateForm yields at most 2 + 1 + 2 + 1 + 4 = 10 characters, so padding is enough and nothing
  // needs cutting.
  if (s.size() < kWidth) s.append(kWidth - s.size(), ' ');
  return s;
}

std::string ViewDateForm(int32_t yyyymmdd) {
  const std::string s = NumberDigits(yyyymmdd);
  // A text of two characters or fewer is taken whole, so 7 gives "7--7", while 1234567 gives
  // "67-56-1234".
  const std::string_view last_two = std::string_view(s).substr(s.size() > 2 ? s.size() - 2 : 0);
  return std::string(last_two) + "-" + std::string(Mid(s, 5, 2)) + "-" + std::string(Mid(s, 1, 4));
}

std::string TimeForm(int32_t hhmm) {
  std::string s = NumberDigits(hhmm);
  // Leading zeros bring the hour and minute to their fixed places: 5 becomes "0005" and then
  // "00:05".
  if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
  return std::string(Mid(s, 1, 2)) + ":" + std::string(Mid(s, 3, 2));
}

}  // namespace frame
