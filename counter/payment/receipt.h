// The official receipt of a saved payment: text pages in the terminal's spool "recp." +
// suffix, printed with the receipt's own printing steps. The spool is left in place;
// the next receipt overwrites it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "counter/payment/allocation.h"
#include "frame/session.h"

namespace payment {

// What the receipt prints besides the allocation list.
struct ReceiptInput {
  // The eight lines that start every page: the letterhead as printed (its first seven
  // centred), or eight empty lines.
  std::vector<std::string> heading;
  int page_length = 66;
  int64_t amount_cents = 0;  // the whole amount received
  std::string customer_code;
  std::string date_text;  // the launch line's
  // The customer's details; blank when the code is not in the customer files.
  std::string name, street, suburb, state, postcode, phone, fax;
};

// The receipt's lines (without line ends; a page ends with the line "\r\f"). Entries
// without an allocation are not printed; `entry_seen` (when set) is told the number of
// every entry, printed or not.
std::vector<std::string> ReceiptLines(const ReceiptInput& in, const AllocationList& list,
                                      const std::function<void(size_t)>& entry_seen = {});

// Builds the receipt from the terminal's allocation list, "print.ter", "toka.dat" and
// the customer files, and prints it: the printer from "print.ter" or menu 5, the log
// record "Receipt printed for $..." before every attempt, then menu 7 until FINISHED.
// An empty list prints nothing.
void PrintReceipt(frame::Session& session, int64_t amount_cents, const std::string& code);

}  // namespace payment
