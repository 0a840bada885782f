/*
 * Builds the work files by one forward pass over a shared file, keeping the records that match and
 * handing them to a block writer. Each function empties its work file first, flushes the writer
 * last and returns the number of records kept, so a result of 0 goes with an empty work file, not
 * with the previous result.
 */
#include "enquiries/debtvw/work_copies.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "frame/progress_box.h"
#include "records/account_total.h"
#include "records/coding.h"
#include "records/invoice.h"
#include "records/numeric.h"
#include "records/record_file.h"

namespace debtvw {

namespace {

using platform::Access;
using platform::Deny;
using records::ScanDirection;

// The work file made anew (empty), to be filled block by block while the shared file
// is scanned.
platform::SharedFile NewWorkFile(const frame::Session& session, std::string_view prefix) {
  // Truncating here empties the file even when the scan then finds nothing, and denying writes
  // keeps other openers from changing it while it is filled.
  return platform::SharedFile::Open(session.WorkFile(prefix), Access::kReadWrite, Deny::kWrite,
                                    platform::Disposition::kCreateTruncate);
}

}  // namespace

int32_t AccountsOwingCopy(const frame::Session& session) {
  platform::SharedFile work = NewWorkFile(session, kAccountList);
  records::BlockWriter out(work);
  int32_t copied = 0;
  platform::SharedFile tot;
  if (records::OpenIfExists(session.DataFile(records::kAccountTot), Access::kRead, Deny::kWrite,
                            &tot)) {
    records::RecordScan<records::AccountTotalRecord> scan(tot, ScanDirection::kForward);
    while (const uint8_t* bytes = scan.NextBytes()) {
      // The test reads the total straight from the record's bytes and compares with 0 rather than
      // for above 0, so negative totals pass too. The record is then copied byte for byte, without
      // decoding.
      if (records::GetDouble(bytes + 88) != 0) {
        out.Add(bytes, records::AccountTotalRecord::kLength);
        ++copied;
      }
    }
  }
  // The writer gathers records into blocks, so the last, partly filled block reaches the file
  // through this call.
  out.Flush();
  return copied;
}

int32_t UnpaidTotalsCopy(const frame::Session& session, const std::string& customer_code) {
  // The comparison below takes exactly 10 bytes from this text, so a short code must be padded:
  // "AB" becomes "AB" and eight blanks.
  const std::string code = records::PadTo(customer_code, 10);
  platform::SharedFile work = NewWorkFile(session, kUnpaidTotals);
  records::BlockWriter out(work);
  int32_t copied = 0;
  {
    platform::SharedFile tot;
    records::OpenIfExists(session.DataFile(records::kInvoiceTot), Access::kRead, Deny::kNone,
                          &tot);
    records::RecordScan<records::InvoiceTotalRecord> scan(tot, ScanDirection::kForward);
    frame::BuildingProgressBox box(scan.count());
    int64_t running = 0;
    int32_t n = 0;
    while (const uint8_t* bytes = scan.NextBytes(&n)) {
      // Reported before the filters, so the box also advances over records of other customers.
      box.Examined(n);
      if (std::memcmp(bytes + 7, code.data(), 10) != 0) continue;
      records::InvoiceTotalRecord rec = records::InvoiceTotalRecord::Decode(bytes);
      if (rec.amount_owing_cents == 0) continue;
      // A figure that holds no money adds nothing; the running total is held as far as
      // its 32-bit field goes.
      running += records::StoredCents(rec.amount_owing_cents);
      // Only the stored figure is clamped; running itself stays exact in 64 bits. Amounts of 5000,
      // -2000 and 300 store 5000, 3000 and 3300. A total of 2147483700 is stored as 2147483647,
      // and a following -100 still gives the correct 2147483600.
      rec.first_line_record =
          static_cast<int32_t>(std::clamp<int64_t>(running, INT32_MIN, INT32_MAX));
      out.AddRecord(rec);
      ++copied;
    }
    box.Final(scan.count());
  }
  out.Flush();
  return copied;
}

int32_t InvoiceLineCopy(const frame::Session& session, const std::string& key, LineCopy mode) {
  platform::SharedFile work = NewWorkFile(session, kInvoiceLines);
  records::BlockWriter out(work);
  int32_t copied = 0;
  {
    platform::SharedFile dat;
    records::OpenIfExists(session.DataFile(records::kInvoiceDat), Access::kRead, Deny::kNone,
                          &dat);
    records::RecordScan<records::InvoiceLineRecord> scan(dat, ScanDirection::kForward);
    // The paid flag is tested only for a customer's lines; an invoice asked for by number gives
    // its lines whether paid or not.
    if (mode == LineCopy::kCustomerUnpaid) {
      scan.WhereText(19, 10, key).WhereNot(100, "Y");
    } else {
      scan.WhereText(0, 7, key);
    }
    while (const uint8_t* bytes = scan.NextBytes()) {
      out.Add(bytes, records::InvoiceLineRecord::kLength);
      ++copied;
    }
  }
  out.Flush();
  return copied;
}

}  // namespace debtvw
