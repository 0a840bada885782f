// The allocation of a confirmed payment over the customer's open invoice totals, its
// save and the receipt offer.
#pragma once

#include <cstdint>
#include <string>

#include "counter/payment/allocation.h"
#include "frame/session.h"

namespace payment {

enum class AllocationMode {
  kAutomatic,  // the payment settles the whole account: every default share is taken
  kByHand,     // the operator places the money on the allocation screen
};

enum class PaymentOutcome {
  kNotSaved,     // no open invoice, or the operator gave up
  kSaved,        // saved, logged and the receipt offered
  kListChanged,  // overtaken by another terminal: nothing saved, the pass starts again
};

// Rebuilds the terminal's allocation list for the customer and the payment amount, with
// the BUILDING DATA box counting the records of "invoice.tot" read. False when one of
// the customer's totals that the list would hold is damaged (HoldsDamagedOpenTotal):
// the list is then left empty, the operator has been told "File Damaged:- invoice.tot",
// and no payment is to be made for the customer.
bool BuildAllocationList(frame::Session& session, const std::string& code, int64_t amount_cents);

// Allocates in `mode`, saves the payment unless the operator gives up (or another
// terminal overtook the list: then the operator is told and nothing is saved), writes
// the log record after the save, and offers the receipt.
PaymentOutcome AllocatePayment(frame::Session& session, AllocationMode mode,
                               int64_t deposit_taken_cents, const std::string& code,
                               int64_t amount_cents);

// The allocation screen. True when the operator accepted the allocation (the list then
// holds it), false when the payment was given up.
bool AllocateByHand(const frame::Session& session, AllocationList& list, const std::string& code,
                    int64_t amount_cents);

// At start-up: tells the operator whether a payment this terminal was saving when it
// stopped was saved or not, and finishes with it.
void ReportUnfinishedSave(frame::Session& session);

}  // namespace payment
