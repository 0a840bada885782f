// The page machinery every printed counter document shares: the page loop with its
// line counter, the address block, and the small text helpers of the layouts.
//
// A page starts with the common heading (the letterhead, or blank lines for
// pre-printed stationery), then the document's address and reference blocks and its
// column headings, which set the page's line counter. After each printed line the
// counter goes up by one; a page whose counter has reached its closing mark is closed
// with the continued footer, and the last page with the document's own footer. A
// footer fills blank lines up to its mark, then ends with CR and form feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "counter/documents/pages.h"
#include "frame/pictures.h"

namespace documents {

// The rule of 79 "=" under and between the blocks.
inline const std::string kRule(79, '=');
// The line that ends a page.
inline constexpr std::string_view kFormFeed = "\r\f";

// `text` without its leading blanks.
std::string Leading(std::string_view text);

// A party's state (trailing blanks dropped), five blanks, and its postcode.
std::string StatePostcode(const Party& p);

// The address block of one column: `title` at column 18 over `stars` "*" (13 unless
// said) at column 17, then the party's name, street, suburb, and state with postcode at
// column 17. The invoice puts its job number on the name line.
void AddressBlock(frame::PrintedLines& out, std::string_view title, const Party& p,
                  const std::string* job_no = nullptr, size_t stars = 13);

// The two-column address block: `left_title` over `left` at column 17, `right_title`
// over `right` at column 49; the left title stands over `left_stars` "*", the right
// one over 13.
void TwoColumnAddressBlock(frame::PrintedLines& out, std::string_view left_title,
                           const Party& left, std::string_view right_title, const Party& right,
                           size_t left_stars = 13);

// One copy of a document as it is being printed: its lines and the page's line counter.
struct Sheet {
  frame::PrintedLines out;
  int counter = 0;

  void EmptyLines(int n) {
    for (int i = 0; i < n; ++i) out.Text("").NewLine();
  }
  // Empty lines until `mark` lines are counted on the page.
  void FillTo(int mark) {
    while (counter < mark) {
      EmptyLines(1);
      ++counter;
    }
  }
};

// Every line may close its page.
struct AnyLineClosesPage {
  template <class Line>
  bool operator()(const Line&) const {
    return true;
  }
};

// Prints `lines` page by page: heading(sheet, continued) begins each page and sets its
// counter, print_line(out, line) prints one line and counts it, a page whose counter
// reaches `close_at` after a line for which closes_page(line) holds is closed with
// footer(sheet, false), and the last page with footer(sheet, true).
template <class Line, class Heading, class PrintLine, class Footer,
          class ClosesPage = AnyLineClosesPage>
PrintedCopy PrintPages(const std::vector<Line>& lines, int close_at, const Heading& heading,
                       const PrintLine& print_line, const Footer& footer,
                       const ClosesPage& closes_page = {}) {
  PrintedCopy copy;
  Sheet sheet;
  heading(sheet, false);
  for (const Line& line : lines) {
    print_line(sheet.out, line);
    if (++sheet.counter >= close_at && closes_page(line)) {
      footer(sheet, false);
      ++copy.footers;
      heading(sheet, true);
    }
  }
  footer(sheet, true);
  ++copy.footers;
  // The lines made, without the empty line that follows the last line end.
  copy.lines = sheet.out.lines();
  if (!copy.lines.empty() && copy.lines.back().empty()) copy.lines.pop_back();
  return copy;
}

}  // namespace documents
