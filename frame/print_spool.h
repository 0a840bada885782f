// The printer chooser: every printed document is first written as text into a
// per-terminal spool file, then sent to one of the three printer ports from here. It
// also gives the documents their centred letterhead lines.
#pragma once

#include <string>
#include <string_view>

#include "records/printer_settings.h"

namespace frame {

// The caption shown on row 24 while a document is printed.
inline constexpr std::string_view kChooseReportPrinter = "\xB4  CHOOSE REPORT PRINTER   \xC3";

// Sends the spool file `spool_file` (text lines ended by CR LF, in the current
// directory) to a printer, and returns when the operator finishes:
//   1. the caption in 15 on 4, centred on row 24;
//   2. the port: the printer menu (menu 6 of the program's installed menu table, item 1
//      highlighted: "L..." is LPT1, "1..." LPT2, "2..." LPT3) when `choice.ask`, or when
//      the default port is not 1, 2 or 3; otherwise the default port. Esc in the menu
//      prints nothing and logs nothing;
//   3. one empty line as a probe, then the spool copied line by line, each line sent
//      with CR LF. A printer that fails (open, probe, copy or the end of the job) has its
//      box shown by the run-error handler, which sets the session's printer-error flag;
//      the flag is cleared, the printer menu shown again and the whole spool sent again
//      from its start to the printer then chosen;
//   4. once the spool has gone through, a log record with `log_text` when the user
//      number is not 0;
//   5. the finish menu (menu 7, item 1 highlighted) until "F..." (return) or "R..." (the
//      printer menu again, then the whole spool again); Esc shows it again.
// The spool file is left in place; the caller deletes it when its document says so.
void PrintSpoolFile(const std::string& spool_file, const records::PrinterChoice& choice,
                    std::string_view log_text);

// The text preceded by the blanks that centre it on the 80-column page (no line end): it
// starts in the column where CentreText would put it on the screen, 41 - length / 2
// rounded with a half going to the even one (5 or 7 characters start in column 38, 30 in
// column 26, 80 in 1).
std::string CentredLine(std::string_view text);
// Appends the centred text and CR LF to `channel`, the text of a document being built.
void PrintCentredLine(std::string& channel, std::string_view text);

}  // namespace frame
