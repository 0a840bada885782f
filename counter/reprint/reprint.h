// reprint's documents and what they share. Each reprint finds its document's lines by
// number, reading the data files and writing none of them:
//   - its work file in the current directory is emptied; the data file (or the number
//     index and its lines) is opened for reading, denying nothing, for one scan, and
//     never created (a missing file reads as empty);
//   - a progress box shows the file's record count and the records read;
//   - the file is read from its last record back, comparing the 7-character number of
//     each record with the number wanted as text: higher numbers are passed over, the
//     first lower one ends the search; the matches go into the work file in the order
//     found, and the file is released;
//   - nothing found (an empty number or file too): back to the menu, nothing printed
//     or logged;
//   - found: "print.ter" and "toka.dat" are read (a missing one ends the program on the
//     unforeseen-error screen, before anything is logged), the reprint is logged, the
//     customer (or supplier) and delivery side are looked up, and one copy is printed
//     into the spool "reinv." + suffix, which the printer chooser then prints with the
//     document's ask/port pair. The work file and the spool stay on disk; the next
//     reprint empties them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "counter/documents/pages.h"
#include "counter/documents/print_settings.h"
#include "frame/session.h"
#include "platform/shared_file.h"
#include "records/printer_settings.h"

namespace reprint {

// The four documents, numbered as menu 1 offers them.
enum class Kind { kDocket = 1, kReturn = 2, kInvoice = 3, kOrder = 4 };

// The program's menu loop: menu 1 until Esc; each choice takes a number and prints
// the document again.
void ReprintMain(frame::Session& session);

// The number entry of `kind`: the number typed, right-justified in 7 characters with
// blanks; empty when the operator left with Esc or Enter before typing.
std::string DocumentNumberInput(Kind kind);

// The four reprints; each returns true when the document was found and printed.
bool ReprintDocket(const std::string& number);
bool ReprintReturn(const std::string& number);
bool ReprintInvoice(const std::string& number);
bool ReprintOrder(const std::string& number);

// ---- shared by the reprints (search.cpp) ----

// Work files and the spool, + terminal suffix, in the current directory.
inline constexpr std::string_view kLinesWorkPrefix = "redoc.";     // docket, return, order
inline constexpr std::string_view kInvoiceWorkPrefix = "reinv1.";  // invoice
inline constexpr std::string_view kSpoolPrefix = "reinv.";

// Opens data file `name` for reading, denying nothing; a file that does not exist yet
// gives a closed file, which reads as empty.
platform::SharedFile OpenForReading(std::string_view name);

// The records of `length` bytes of `file` whose first 7 bytes equal `number`, read
// backwards from the last record: higher numbers are passed over, the first lower one
// ends the search. The bytes of the matches, in the order found. The "BUILDING DATA"
// box shows the record count and the records read.
std::vector<std::string> FindByNumber(platform::SharedFile& file, size_t length,
                                      std::string_view number);

// Writes `records` (whole record bytes) into the work file `prefix` + suffix, created
// anew.
void WriteWorkFile(std::string_view prefix, const std::vector<std::string>& records);

// The decoded records of `found`.
template <class R>
std::vector<R> Decoded(const std::vector<std::string>& found) {
  std::vector<R> out;
  out.reserve(found.size());
  for (const std::string& bytes : found) {
    out.push_back(R::Decode(reinterpret_cast<const uint8_t*>(bytes.data())));
  }
  return out;
}

// "print.ter" and "toka.dat" (a missing or short one ends the program on the
// unforeseen-error screen).
documents::PrintSettings ReprintSettings();

// The log record of a reprint (when the user number is not 0).
void LogReprint(std::string_view text);

// A customer (or supplier) by its code: its details, or an empty code and blank
// details when it is not in the customer files.
documents::Party LookupCustomer(const std::string& code);
// The delivery side of a docket or return: the job site when `job_no` is not blank
// (the job number as its code), else the customer named by `deliver_code`; an empty
// code and blank details when not found.
documents::Party LookupDelivery(const std::string& job_no, const std::string& deliver_code);

// Writes `lines` into the spool "reinv." + suffix (emptied first), each ended by
// CR LF, and prints it through the printer chooser with the pair of `document` and
// the log text "Printed Above Reprint".
void ReprintPrinter(const documents::PrintSettings& settings, const std::vector<std::string>& lines,
                    records::DocumentKind document);

}  // namespace reprint
