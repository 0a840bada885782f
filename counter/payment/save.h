// The save of one payment: the allocations written into the invoice totals,
// "payment.dat", "account.tot", the paid marks of "invoice.dat" and the deposit claims.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "counter/payment/allocation.h"
#include "platform/staged_save.h"
#include "records/payment.h"

namespace payment {

struct PaymentSave {
  // Where the files are: the session's data directory. The save journal lies in the data
  // directory, which every terminal writes, so it keeps no place: whoever finishes the
  // save works in its own.
  std::string data_dir;
  std::string customer_code;  // 10
  int64_t amount_cents = 0;   // the whole payment, as the log and the receipt show it
  AllocationList list;        // as allocated: each Allocate is recorded
  int64_t deposit_taken_cents = 0;
  int32_t today = 0;    // yyyymmdd
  int16_t user_no = 0;  // marks the lines of the invoices paid in full
};

enum class SaveResult {
  kSaved,
  // Another terminal paid or credited a listed invoice, or used the deposit, since the
  // list was built: nothing was written.
  kListChanged,
};

// The "payment.dat" records the save appends: one per entry whose Allocate is not 0,
// in list order.
std::vector<records::PaymentRecord> PaymentRecordsOf(const PaymentSave& save);

// The stages of a payment's save in the terminal's save journal: the files, then the
// log record; the receipt follows and the journal ends once it is done with.
inline constexpr int kStageFiles = 0;
inline constexpr int kStageLogged = 1;

// Everything the save journal keeps to finish a payment after the terminal stopped: all
// of `save` but its data directory.
std::string EncodePayload(const PaymentSave& save);
// False for bytes that are not a payload. `save->data_dir` is left as it is (the caller's
// own); a path an earlier build kept in the payload is passed over.
bool DecodePayload(std::string_view bytes, PaymentSave* save);

// Takes "invoice.dat", "invoice.tot", "account.tot", "payment.dat" and, when a deposit
// is taken, "deposit.dat" as one group (each read/write, denying writes; created when
// missing), in the global order, and holds them to the end. Under the group, before
// anything is written, every entry with an Allocate must still find its invoice total
// (the first with its invoice number whose amount owing is exactly the listed owing,
// entries taken in order, each seeing the changes of the ones before it) and the
// deposit taken must not exceed what the customer's deposit records hold now;
// otherwise nothing is written. Then for each allocation in order:
//   - the invoice total: paid + allocation, owing = total - paid, last paid = the
//     allocation, date last paid = today;
//   - a PaymentRecord appended;
//   - the first "account.tot" record of the invoice total's customer: the allocation
//     off the first bucket, oldest first, whose end date is later than the invoice
//     date (none when the invoice is dated on or after the current end date), and off
//     the total owing;
//   - an invoice total now owing 0 whose total is 0 or more: its lines in "invoice.dat"
//     marked paid (paid_by, "Y", date paid), found from the end of the file back to the
//     first line of a lower invoice number. Credit lines are never marked. (That
//     search is made before the group is taken, for the invoices the list would pay in
//     full; under the group only the lines appended since are searched and the lines
//     found are read again.)
// Then the deposit claims: from deposit record 1, each of the customer's records gives
// what it still holds, up to what is left to claim, dated today. The files are flushed
// before the group is released, every read made before the first write so that the
// group's journal is flushed once for all of them. With a `journal` (begun with the payload), the group is
// a stage of it and kStageFiles is marked done inside the group, so that the mark and
// the files commit, or are rolled back after a crash, together.
SaveResult SavePayment(const PaymentSave& save, platform::StagedSave* journal = nullptr);

}  // namespace payment
