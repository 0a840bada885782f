/*
 * Builds the notes report and the account listing as lists of text lines and joins such a list
 * into spool text. Both reports start a page with Page::Header(), test the counter before each
 * entry and close a full page with Page::Footer(). The counter measures the space charged to the
 * page, not the lines pushed, so the two can differ. Record text goes through PrintableText()
 * before it reaches a line.
 */
#include "enquiries/debtvw/reports.h"

#include "frame/pictures.h"
#include "frame/print_spool.h"
#include "records/coding.h"
#include "records/numeric.h"

namespace debtvw {

namespace {

const std::string kRule(79, '=');
constexpr char kFormFeedLine[] = "\r\f";
constexpr char kMoney[] = "########.##";

struct Page {
  // Refers to the report's own list, which has to outlive the page.
  std::vector<std::string>& lines;
  int counter = 0;

  void Header(bool first, std::string_view date_text, std::string_view trading_name,
              std::string_view heading) {
    // The first page starts one higher than later ones, though each header pushes five lines.
    counter = first ? 6 : 5;
    lines.push_back(std::string(68, ' ') + std::string(date_text));
    lines.push_back(frame::CentredLine(frame::PrintableText(trading_name)));
    lines.push_back(kRule);
    lines.push_back(std::string(heading));
    lines.push_back(kRule);
  }
  void Footer() {
    lines.push_back(kRule);
    ++counter;
    lines.push_back(kFormFeedLine);
  }
};

int64_t Cents(double stored) { return records::StoredCents(stored); }

std::string AmountText(int64_t cents) { return frame::FormatCents(kMoney, cents); }
// A stored figure that holds no money prints as "%" and adds nothing to the totals.
std::string AmountText(double stored) { return frame::FormatStoredCents(kMoney, stored); }

// From column 20: four amounts each followed by a blank, then the fifth.
template <typename Amount>
std::string AmountColumns(const Amount (&amounts)[5]) {
  // 19 blanks, five amounts of 11 and four separators make 78 characters, one less than the rule.
  // The element type picks the AmountText() overload: stored doubles for an account, whole cents
  // for the totals.
  std::string line(19, ' ');
  for (int i = 0; i < 4; ++i) line += AmountText(amounts[i]) + " ";
  return line + AmountText(amounts[4]);
}

}  // namespace

std::string NoteLine(const records::NoteRecord& note) {
  return frame::DateColumn(note.note_date) + "\xB3" + frame::TimeForm(note.note_time) + "\xB3" +
         records::PadTo(frame::PrintableText(note.note_text), records::NoteRecord::kTextWidth);
}

std::vector<std::string> NotesReport(std::string_view date_text, std::string_view trading_name,
                                     int page_length,
                                     const std::vector<records::NoteRecord>& notes) {
  constexpr std::string_view kHeading = "Date       Time       Customer Notes";
  std::vector<std::string> lines;
  Page page{lines};
  page.Header(true, date_text, trading_name, kHeading);
  for (const records::NoteRecord& note : notes) {
    // At 66 lines the limit is 61: 27 notes bring the counter to 60, so the 28th still fits and
    // the 29th opens a new page. Testing before the note means that a page filled by the last note
    // is not followed by an empty one.
    if (page.counter >= page_length - 5) {
      page.Footer();
      page.Header(false, date_text, trading_name, kHeading);
    }
    lines.push_back(NoteLine(note));
    page.counter += 2;
  }
  page.Footer();
  return lines;
}

std::vector<std::string> AccountListingReport(
    std::string_view date_text, std::string_view trading_name, int page_length,
    const std::vector<records::AccountTotalRecord>& accounts) {
  constexpr std::string_view kHeading =
      "Code   Customer Name   Current     30 Days     60 Days     90 Days       Total";
  std::vector<std::string> lines;
  Page page{lines};
  page.Header(true, date_text, trading_name, kHeading);
  int64_t totals[5] = {0, 0, 0, 0, 0};
  for (const records::AccountTotalRecord& a : accounts) {
    // Only an exact zero is passed over; an account in credit is listed and lowers the totals.
    if (a.total_owing_cents == 0) continue;
    const double amounts[5] = {a.current_cents, a.days30_cents, a.days60_cents, a.days90_cents,
                               a.total_owing_cents};
    // The fifth total adds up the stored account totals; it is not worked out from the four
    // buckets.
    for (int i = 0; i < 5; ++i) totals[i] += Cents(amounts[i]);
    if (page.counter >= page_length - 7) {
      page.Footer();
      page.Header(false, date_text, trading_name, kHeading);
    }
    lines.push_back(frame::PrintableText(records::PadTo(a.customer_code, 10) + " " +
                                         records::PadTo(a.customer_name, 30)));
    lines.push_back(AmountColumns(amounts));
    page.counter += 2;
  }
  // The last page ends here without Footer(), as the totals line has to come between the rule and
  // the form feed.
  lines.push_back(kRule);
  std::string totals_line = AmountColumns(totals);
  // Replaces 8 of the 19 leading blanks with 8 characters, so the amounts keep their columns.
  totals_line.replace(0, 8, "Totals =");
  lines.push_back(totals_line);
  lines.push_back(kFormFeedLine);
  return lines;
}

std::string SpoolText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace debtvw
