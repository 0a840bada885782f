// The account screens of debtvw: the list of accounts owing with the account panel and
// menu, the customer's unpaid invoice totals, and invoice lines with their full view.
// All three lists are the enquiry engine's list window over a work file of this
// terminal (work_copies.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "enquiries/engine/list_window.h"
#include "frame/session.h"
#include "platform/shared_file.h"
#include "records/record_file.h"

namespace debtvw {

// Title bar, the headings of rows 2 and 3 (each printed from its column, "" for none),
// the list frame and the help line of the three lists.
void DrawListScreen(const frame::Session& session, std::string_view title, int heading2_column,
                    std::string_view heading2, std::string_view heading3);

// A work file of R records, opened reading and writing, denying writes, for as long as
// a view shows it.
template <class R>
class WorkList {
 public:
  WorkList(const frame::Session& session, std::string_view prefix)
      : path_(session.WorkFile(prefix)) {
    records::OpenIfExists(path_, platform::Access::kReadWrite, platform::Deny::kWrite, &file_);
    count_ = records::CountRecords(file_, R::kLength);
  }
  int32_t count() const { return count_; }
  R Read(int32_t n) {
    R rec;
    records::ReadRecord(file_, n, &rec);
    return rec;
  }
  void Close() { file_.Close(); }
  // Closes and deletes the work file.
  void Delete() {
    file_.Close();
    platform::RemoveFile(path_);
  }

 private:
  std::string path_;
  platform::SharedFile file_;
  int32_t count_ = 0;
};

// Moves the list's current entry one on (forward) or back, the page moving with it; a
// beep at the last or the first entry. True when it moved.
bool Step(enquiry::ListWindow& list, bool forward);

// The account list until the operator leaves it with Esc and "Y".
void AccountBrowse(const frame::Session& session);

// The customer's unpaid invoice totals ("invoice." work file). Returns true when the
// operator asked for the lines of an invoice (they are then in the "chrgvw." work file),
// false when the view was left (or had nothing to show).
bool UnpaidInvoiceView(const frame::Session& session);

// The invoice lines of the "chrgvw." work file. Returns false, drawing nothing, when
// there are none.
bool InvoiceLineView(const frame::Session& session);

// ---- lines and texts of the screens ----

// A money amount held in cents, in the picture "########.##".
std::string Money(double stored_cents);
// An invoice number with its blanks removed, right-justified in 7.
std::string InvoiceNumber(std::string_view stored);

}  // namespace debtvw
