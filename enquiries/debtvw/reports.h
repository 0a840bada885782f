// The two printed reports of debtvw: the customer's notes and the full account listing.
// Each is built as text lines (without line ends) from what the screens hold, then
// written to the terminal's spool and printed with the program's own printing steps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/account_total.h"
#include "records/note.h"

namespace debtvw {

// A note as the box and the report show it: the date dd-mm-yyyy, character 179, the
// time hh:mm, character 179, then the 57 characters of the note.
std::string NoteLine(const records::NoteRecord& note);

// The notes report: a page header (the date text at column 69, the trading name
// centred, the column heading between two rules), then one line per note, each counted
// as two; a page whose counter has reached page_length - 5 before a note is closed
// with the rule and the form-feed line. The last page ends the same way.
std::vector<std::string> NotesReport(std::string_view date_text, std::string_view trading_name,
                                     int page_length, const std::vector<records::NoteRecord>& notes);

// The account listing: two lines per account owing (code and name; then from column 20
// the current, 30, 60 and 90 day amounts and the total), each account counted as two; a
// page whose counter has reached page_length - 7 before an account is closed with the
// rule and the form-feed line; after the last account the rule, the totals line and
// the form-feed line. Accounts owing 0 are passed over.
std::vector<std::string> AccountListingReport(std::string_view date_text,
                                              std::string_view trading_name, int page_length,
                                              const std::vector<records::AccountTotalRecord>& accounts);

// The lines as a spool file's text: each ended by CR LF.
std::string SpoolText(const std::vector<std::string>& lines);

}  // namespace debtvw
