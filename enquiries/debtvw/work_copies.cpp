#include "enquiries/debtvw/work_copies.h"

#include <cstring>
#include <vector>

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

// The work file made anew holding `recs`, in one write.
template <class R>
void WriteWorkFile(const frame::Session& session, std::string_view prefix,
                   const std::vector<R>& recs) {
  platform::SharedFile work =
      platform::SharedFile::Open(session.WorkFile(prefix), Access::kReadWrite, Deny::kWrite,
                                 platform::Disposition::kCreateTruncate);
  records::AppendRecords(work, recs);
}

}  // namespace

int32_t AccountsOwingCopy(const frame::Session& session) {
  std::vector<records::AccountTotalRecord> owing;
  {
    platform::SharedFile tot;
    if (records::OpenIfExists(session.DataFile(records::kAccountTot), Access::kRead, Deny::kWrite,
                              &tot)) {
      records::RecordScan<records::AccountTotalRecord> scan(tot, ScanDirection::kForward);
      while (const uint8_t* bytes = scan.NextBytes()) {
        if (records::GetDouble(bytes + 88) != 0) {
          owing.push_back(records::AccountTotalRecord::Decode(bytes));
        }
      }
    }
  }
  WriteWorkFile(session, kAccountList, owing);
  return static_cast<int32_t>(owing.size());
}

int32_t UnpaidTotalsCopy(const frame::Session& session, const std::string& customer_code) {
  const std::string code = records::PadTo(customer_code, 10);
  std::vector<records::InvoiceTotalRecord> unpaid;
  {
    platform::SharedFile tot;
    records::OpenIfExists(session.DataFile(records::kInvoiceTot), Access::kRead, Deny::kNone,
                          &tot);
    records::RecordScan<records::InvoiceTotalRecord> scan(tot, ScanDirection::kForward);
    frame::BuildingProgressBox box(scan.count());
    double running = 0;
    int32_t n = 0;
    while (const uint8_t* bytes = scan.NextBytes(&n)) {
      box.Examined(n);
      if (std::memcmp(bytes + 7, code.data(), 10) != 0) continue;
      records::InvoiceTotalRecord rec = records::InvoiceTotalRecord::Decode(bytes);
      if (rec.amount_owing_cents == 0) continue;
      running = static_cast<double>(records::RoundHalfEven(running + rec.amount_owing_cents));
      rec.first_line_record = static_cast<int32_t>(running);
      unpaid.push_back(rec);
    }
    box.Final(scan.count());
  }
  WriteWorkFile(session, kUnpaidTotals, unpaid);
  return static_cast<int32_t>(unpaid.size());
}

int32_t InvoiceLineCopy(const frame::Session& session, const std::string& key, LineCopy mode) {
  std::vector<records::InvoiceLineRecord> lines;
  {
    platform::SharedFile dat;
    records::OpenIfExists(session.DataFile(records::kInvoiceDat), Access::kRead, Deny::kNone,
                          &dat);
    records::RecordScan<records::InvoiceLineRecord> scan(dat, ScanDirection::kForward);
    if (mode == LineCopy::kCustomerUnpaid) {
      scan.WhereText(19, 10, key).WhereNot(100, "Y");
    } else {
      scan.WhereText(0, 7, key);
    }
    records::InvoiceLineRecord line;
    while (scan.Next(&line)) lines.push_back(line);
  }
  WriteWorkFile(session, kInvoiceLines, lines);
  return static_cast<int32_t>(lines.size());
}

}  // namespace debtvw
