// "print.ter" (per terminal, current directory): letterhead flag, page length and the
// print options string. Read again for every document printed; written by setbiz.
#pragma once

#include <cstdint>
#include <string>

#include "records/owner_details.h"

namespace records {

inline constexpr char kPrintTer[] = "print.ter";

// Kinds of document with an ask-printer / default-port pair in print_options.
enum class DocumentKind {
  kDocketsAndInvoices,  // positions 2, 3
  kReturns,             // 4, 5: return dockets and credit invoices
  kReports,             // 6, 7: enquiry reports and listings
  kPurchaseOrders,      // 8, 9
  kReprintedInvoices,   // 10, 11
  kReceipts,            // 12, 13
  kAccountNotes,        // 16, 17
};

struct PrinterChoice {
  bool ask = true;          // show the printer menu
  std::string default_lpt;  // the port digit when not asking ("lpt" + digit + ":")
};

// The page lengths a document can be printed on. Every document closes a page by
// comparing its line counter with the page length less a fixed count, once after or
// before each line, and goes on with the next line on a new page: any page of at least
// one line gives pages, and a length too short for a document's heading and footer
// closes a page after every line (its heading and footer then run past that length).
// A page of no lines is no page length. The footers fill a page with empty lines up to
// its length: no more than a printer's page-length setting holds.
inline constexpr int32_t kMinPageLength = 1;
inline constexpr int32_t kMaxPageLength = 255;

struct PrinterSettings {
  std::string letterhead_flag;  // line 1
  int32_t page_length = 0;      // line 2
  // Whether page_length is one a document can be printed on.
  bool page_length_fits() const {
    return page_length >= kMinPageLength && page_length <= kMaxPageLength;
  }
  std::string print_options;    // line 3

  // Only "Y" prints the letterhead ("y" does not).
  bool letterhead() const { return letterhead_flag == "Y"; }
  // The option at `position` (from 1), one character; empty when the string is shorter.
  std::string Option(size_t position) const;
  // Position 1 is "2": delivery dockets (and immediate invoices) print twice.
  bool two_docket_copies() const { return Option(1) == "2"; }
  // The pair of a kind of document: ask unless its first character is "N".
  PrinterChoice ForDocument(DocumentKind kind) const;
};

// Reads "print.ter" at `path`: a text item, a whole number, a text item (items end at a
// comma or the end of a line; leading blanks skipped). Opened for input denying
// `deny_writes ? writes : nothing`. A missing file goes to the handler (53, unforeseen);
// if the handler skips, the settings are empty.
// A file larger than any valid one (kSettingsFileLimit) is not read: it raises
// kErrInputPastEnd (62), as a short one does.
PrinterSettings ReadPrinterSettings(const std::string& path = kPrintTer, bool deny_writes = false);

// Reads "print.ter" at `path` as ReadPrinterSettings does, telling what was wrong
// instead of raising it: kIncomplete for a short file or a page length no document can
// be printed on (page_length_fits()).
SettingsFault TryReadPrinterSettings(const std::string& path, bool deny_writes,
                                     PrinterSettings* settings);

// The default contents: "Y", " 66 ", "2Y0Y0Y0Y0Y0Y0", each line ended by CR LF.
std::string DefaultPrintTerText();
// Writes the default "print.ter" at `path`, created anew, denying writes meanwhile.
void WriteDefaultPrintTer(const std::string& path = kPrintTer);

}  // namespace records
