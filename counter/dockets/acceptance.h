// The end of a docket: acceptance (number, ledger lines, deposit, immediate invoice,
// printed documents) or abort (stock back).
#pragma once

#include <cstdint>
#include <string>

#include "counter/documents/pages.h"

namespace dockets {

// The printed documents dockets makes, from the counter's shared document pages.
using documents::DocketDocument;
using documents::DocketPrintLine;
using documents::InvoiceDocument;
using documents::InvoicePrintLine;
using documents::PageSetup;
using documents::Party;
using documents::PrintedCopy;

// What the customer section settled for the docket.
struct DocketDetails {
  Party customer;
  int32_t discount_rate = 0;  // the customer's discount_rate, in 1/10000
  Party delivery;             // code blank when there is no delivery address
  std::string job_no;         // 10
  std::string order_no;       // 10
  int64_t extra_deposit_cents = 0;
  bool invoice_now = false;
  bool from_tomorrow = false;
};

// Accepts the docket held in the work file "invoi." + suffix, in this order:
//  - the work file's lines are read; when a document will be printed, "print.ter" and
//    "toka.dat" are read (a missing one, or a "toka.dat" of fewer than 14 lines, shows
//    a box naming it and ends the program after a key with nothing written, the lines
//    left in the work file), and for an invoice with a discount rate the products'
//    discountable flags;
//  - the date and time are read once;
//  - "docket.idx", "docket.dat" and "accout.dat" are taken as one group: the docket
//    number is allocated and every line appended to both ledgers, flushed to disk and
//    released;
//  - a non-zero extra deposit is appended to "deposit.dat";
//  - sale lines invoiced now get the immediate invoice (invoice.h);
//  - the invoice (its copies) and then, with hire lines, the delivery docket (its
//    copies) go into the spool "inv." + suffix, with their log records;
//  - the work file is deleted, the spool printed when anything went into it, and the
//    spool deleted.
void AcceptDocket(const DocketDetails& details);

// Finishes an acceptance that a killed run of this terminal left half written (its save
// journal, session.SaveJournalFile()): the stages not committed are written now and the
// documents printed as after a normal acceptance. An acceptance of which not one stage
// was written is dropped, so that its docket shows again from the work file. Called at
// the start, before the docket screen.
void FinishLeftAcceptance();

// Aborts the docket in the work file: the stock of every stock-controlled line goes
// back into "products.dat" and the category copy; then the work file is deleted.
// Nothing else is written and nothing is logged.
void AbortDocket();

}  // namespace dockets
