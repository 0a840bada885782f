#include "counter/payment/allocate.h"

#include <cstring>

#include "counter/payment/building_box.h"
#include "counter/payment/menus.h"
#include "counter/payment/payment.h"
#include "counter/payment/receipt.h"
#include "counter/payment/save.h"
#include "frame/activity_log.h"
#include "frame/pictures.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "frame/settings_files.h"
#include "platform/shared_file.h"
#include "platform/staged_save.h"
#include "records/account_total.h"
#include "records/coding.h"
#include "records/deposit.h"
#include "records/invoice.h"
#include "records/payment.h"
#include "records/printer_settings.h"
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

// What follows the save of the files, also for a save a stopped terminal left: the log
// record, then the receipt offer; then the save journal is done with.
void FinishPayment(frame::Session& session, platform::StagedSave& journal,
                   const PaymentSave& save) {
  frame::LogStage(journal, kStageLogged, save.data_dir, save.user_no,
                  {"Payment From Customer " + std::string(records::TrimRight(save.customer_code)) +
                   " for $" + LogAmountText(save.amount_cents)});
  if (!save.list.empty()) OfferReceipt(session, save.amount_cents, save.list.front().customer_code);
  journal.End();
}

}  // namespace

bool BuildAllocationList(frame::Session& session, const std::string& code, int64_t amount_cents) {
  std::vector<records::InvoiceTotalRecord> totals;
  {
    auto file = records::RecordFile<records::InvoiceTotalRecord>::OpenIfExists(
        session.DataFile(records::kInvoiceTot), platform::Access::kRead, platform::Deny::kWrite);
    using Scan = records::RecordScan<records::InvoiceTotalRecord>;
    Scan scan(file, Scan::Direction::kForward);
    BuildingBox box(scan.count());
    // Only the customer's totals are decoded (the list takes no others): the file is
    // held from other terminals' saves while it is read.
    const std::string padded = records::PadTo(code, 10);
    int32_t read = 0;
    for (const uint8_t* bytes = nullptr; (bytes = scan.NextBytes()) != nullptr;) {
      if (std::memcmp(bytes + records::InvoiceTotalRecord::kCustomerCodeAt, padded.data(), padded.size()) == 0) {
        totals.push_back(records::InvoiceTotalRecord::Decode(bytes));
      }
      box.Progress(++read);
    }
    box.Finish();
  }
  const bool damaged = HoldsDamagedOpenTotal(totals, code);
  WriteAllocationList(session.WorkFile(kAllocationListPrefix),
                      damaged ? AllocationList{} : ListOpenTotals(totals, code, amount_cents),
                      true);
  if (damaged) {
    std::string problem(frame::kFileDamaged);
    problem += records::kInvoiceTot;
    ShowNotSaved(problem, "Payment Not Saved - Press a Key");
  }
  return !damaged;
}

PaymentOutcome AllocatePayment(frame::Session& session, AllocationMode mode,
                               int64_t deposit_taken_cents, const std::string& code,
                               int64_t amount_cents) {
  const std::string list_path = session.WorkFile(kAllocationListPrefix);
  AllocationList list = ReadAllocationList(list_path, session.data_dir);
  if (list.empty()) {
    ShowNotSaved("No Open Invoices For This Customer", "Payment Not Saved - Press a Key");
    return PaymentOutcome::kNotSaved;
  }
  if (mode == AllocationMode::kAutomatic) {
    for (AllocationEntry& e : list) e.allocate_cents = e.allocatable_cents;
    WriteAllocationList(list_path, list);
  } else if (!AllocateByHand(session, list, code, amount_cents)) {
    return PaymentOutcome::kNotSaved;
  }

  // The receipt is printed on "print.ter"'s page length: one no page can be printed on
  // stops the payment before it is saved, not the receipt after it. (A missing
  // "print.ter" is met by the receipt, the payment saved.)
  records::PrinterSettings printer;
  const records::SettingsFault printer_fault =
      records::TryReadPrinterSettings(records::kPrintTer, false, &printer);
  if (printer_fault != records::SettingsFault::kNone &&
      printer_fault != records::SettingsFault::kMissing) {
    ShowNotSaved(std::string(frame::ProblemText(printer_fault)) + records::kPrintTer,
                 "Payment Not Saved - Press a Key");
    return PaymentOutcome::kNotSaved;
  }

  PaymentSave save;
  save.data_dir = session.data_dir;
  save.customer_code = code;
  save.amount_cents = amount_cents;
  save.list = list;
  save.deposit_taken_cents = deposit_taken_cents;
  save.today = frame::TodayDate();
  save.user_no = session.launch.user_no;
  platform::StagedSave journal(session.SaveJournalFile(), session.SaveVoucherFile());
  journal.Begin(EncodePayload(save));
  if (SavePayment(save, &journal) == SaveResult::kListChanged) {
    journal.End();
    ShowNotSaved("Invoices Changed on Another Terminal", "Payment Not Saved - Press a Key");
    return PaymentOutcome::kListChanged;
  }
  FinishPayment(session, journal, save);
  return PaymentOutcome::kSaved;
}

void ReportUnfinishedSave(frame::Session& session) {
  platform::StagedSave journal(session.SaveJournalFile(), session.SaveVoucherFile());
  if (!journal.Load()) return;
  // The save is finished in this session's data directory, and logged as this
  // session's user, whatever the save kept.
  PaymentSave save;
  if (!DecodePayload(journal.payload(), &save)) {
    journal.End();
    return;
  }
  save.data_dir = session.data_dir;
  save.user_no = session.launch.user_no;
  // The save's files are opened once, so that what a group cut short left beside them
  // is rolled back now rather than by whoever opens them next.
  for (const char* name : {records::kInvoiceDat, records::kInvoiceTot, records::kAccountTot,
                           records::kPaymentDat, records::kDepositDat}) {
    platform::SharedFile file;
    platform::SharedFile::TryOpen(frame::PathIn(save.data_dir, name), platform::Access::kRead,
                                  platform::Deny::kNone, platform::Disposition::kOpenExisting,
                                  &file);
  }
  const bool saved = journal.Done(kStageFiles);
  if (!saved) journal.End();
  DrawPaymentScreen(session, CustomerPass{});
  frame::Con().Beep();
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, "");
  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(18, 16, 23, 65);
  frame::CentreText(19, "The Last Payment On This Terminal Was Cut Short");
  frame::CentreText(20, "Payment From Customer " +
                            std::string(records::TrimRight(save.customer_code)) + " for $" +
                            LogAmountText(save.amount_cents));
  frame::CentreText(21, saved ? "It Was Saved In Full" : "It Was Not Saved At All - Take It Again");
  CentreFramedText(23, " Press a Key to Continue ");
  frame::WaitForKey();
  if (!saved) return;
  // The receipt is offered on the payment screen, the box read and gone.
  DrawPaymentScreen(session, CustomerPass{});
  // The receipt is made from the list as it was saved.
  WriteAllocationList(session.WorkFile(kAllocationListPrefix), save.list, true);
  FinishPayment(session, journal, save);
}

}  // namespace payment
