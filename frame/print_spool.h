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

// The menus the printing steps show, by their numbers in the program's installed menu
// table (frame/printer_menus.h holds the printer chooser's two).
inline constexpr int kPrinterMenu = 6;
inline constexpr int kFinishPrintMenu = 7;

// How a program's printing steps are set. The defaults are the printer chooser's; the
// receipt and account printing of a few programs differ only in these settings.
struct PrintSteps {
  // Shown in 15 on 4 on row 24: centred when `caption_column` is 0, else from there.
  std::string_view caption = kChooseReportPrinter;
  int caption_column = 0;
  int printer_menu = kPrinterMenu;
  int finish_menu = kFinishPrintMenu;
  // The first characters of the printer menu's labels that choose LPT1, LPT2 and LPT3
  // ("Local Printer", "1st Network...", "2nd Network..." in the chooser).
  std::string_view port_keys = "L12";
  // The log record's text (written only when the user number is not 0); empty: none.
  std::string_view log_text;
  // When the log record is written: once the spool has gone through (false), or as a
  // port has been chosen, before every attempt, one that then fails included (true).
  bool log_before_every_attempt = false;
  // "F..." in the finish menu deletes the spool file (else it is left in place).
  bool delete_spool_on_finish = false;
};

// Sends the spool file `spool_file` (text lines ended by CR LF, in the current
// directory) to a printer, and returns when the operator finishes:
//   1. the caption in 15 on 4 on row 24;
//   2. the port: the printer menu (item 1 highlighted; the label's first character
//      picks the port by `port_keys`) when `choice.ask`, or when the default port is
//      not 1, 2 or 3; otherwise the default port. Esc in the menu prints nothing and
//      logs nothing, and goes to the finish menu;
//   3. one empty line as a probe, then the spool copied line by line, each line sent
//      with CR LF. A printer that fails (open, probe, copy or the end of the job) has its
//      box shown by the run-error handler, which sets the session's printer-error flag;
//      the flag is cleared, the printer menu shown again and the whole spool sent again
//      from its start to the printer then chosen;
//   4. the log record, when there is one, at the moment `steps` says;
//   5. the finish menu (item 1 highlighted) until "F..." (return, deleting the spool
//      when `steps` says so) or "R..." (the printer menu again, then the whole spool
//      again); Esc shows it again.
void PrintSpool(const std::string& spool_file, const records::PrinterChoice& choice,
                const PrintSteps& steps);

// The printer chooser: PrintSpool with the chooser's steps, the log record written once
// the spool has gone through. The spool file is left in place; the caller deletes it
// when its document says so.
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
