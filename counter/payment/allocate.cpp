#include "counter/payment/allocate.h"

#include "counter/payment/building_box.h"
#include "counter/payment/menus.h"
#include "counter/payment/payment.h"
#include "counter/payment/receipt.h"
#include "counter/payment/save.h"
#include "frame/activity_log.h"
#include "frame/pictures.h"
#include "frame/popup_menu.h"
#include "records/coding.h"
#include "records/invoice.h"
#include "records/record_file.h"

namespace payment {

namespace {

void OfferReceipt(frame::Session& session, int64_t amount_cents, const std::string& code) {
  for (;;) {
    int current = 1;
    const std::string choice = frame::PopupMenu(kReceiptOfferMenu, current);
    if (choice.empty() || frame::IsMenuEsc(choice)) continue;
    if (choice[0] == 'P') {
      PrintReceipt(session, amount_cents, code);
      return;
    }
    if (choice[0] == 'D') return;
  }
}

}  // namespace

void BuildAllocationList(frame::Session& session, const std::string& code, int64_t amount_cents) {
  std::vector<records::InvoiceTotalRecord> totals;
  {
    auto file = records::RecordFile<records::InvoiceTotalRecord>::OpenIfExists(
        session.DataFile(records::kInvoiceTot), platform::Access::kRead, platform::Deny::kWrite);
    using Scan = records::RecordScan<records::InvoiceTotalRecord>;
    Scan scan(file, Scan::Direction::kForward);
    BuildingBox box(scan.count());
    records::InvoiceTotalRecord rec;
    int32_t read = 0;
    while (scan.Next(&rec)) {
      totals.push_back(rec);
      box.Progress(++read);
    }
  }
  WriteAllocationList(session.WorkFile(kAllocationListPrefix),
                      ListOpenTotals(totals, code, amount_cents), true);
}

PaymentOutcome AllocatePayment(frame::Session& session, AllocationMode mode,
                               int64_t deposit_taken_cents, const std::string& code,
                               int64_t amount_cents) {
  const std::string list_path = session.WorkFile(kAllocationListPrefix);
  AllocationList list = ReadAllocationList(list_path);
  if (list.empty()) {
    ShowRefusal("No Open Invoices For This Customer", "Payment Not Saved - Press a Key");
    return PaymentOutcome::kNotSaved;
  }
  if (mode == AllocationMode::kAutomatic) {
    for (AllocationEntry& e : list) e.allocate_cents = e.allocatable_cents;
    WriteAllocationList(list_path, list);
  } else if (!AllocateByHand(session, list, code, amount_cents)) {
    return PaymentOutcome::kNotSaved;
  }

  PaymentSave save;
  save.data_dir = session.data_dir;
  save.customer_code = code;
  save.list = list;
  save.deposit_taken_cents = deposit_taken_cents;
  save.today = frame::TodayDate();
  save.user_no = session.launch.user_no;
  if (SavePayment(save) == SaveResult::kListChanged) {
    ShowRefusal("Invoices Changed on Another Terminal", "Payment Not Saved - Press a Key");
    return PaymentOutcome::kListChanged;
  }
  frame::WriteLogRecord(session.data_dir, session.launch.user_no,
                        "Payment From Customer " + std::string(records::TrimRight(code)) +
                            " for $" + LogAmountText(amount_cents));
  OfferReceipt(session, amount_cents, list.front().customer_code);
  return PaymentOutcome::kSaved;
}

void ReportUnfinishedSave(frame::Session&) {}

}  // namespace payment
