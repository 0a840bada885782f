/*
 * Prints the full listing of accounts owing. The printer settings and owner details are read
 * first, then the accounts are taken from the work list into memory, made into a report, written
 * to a spool file and passed to the print steps. The report needs the page length and trading
 * name, so the settings must come before it.
 */
#include "enquiries/debtvw/account_listing.h"

#include <vector>

#include "enquiries/debtvw/menus.h"
#include "enquiries/debtvw/reports.h"
#include "enquiries/debtvw/views.h"
#include "enquiries/debtvw/work_copies.h"
#include "frame/print_spool.h"
#include "frame/printer_menus.h"
#include "frame/settings_files.h"
#include "records/account_total.h"
#include "records/owner_details.h"
#include "records/printer_settings.h"
#include "records/text_file.h"

namespace debtvw {

void AccountListing(const frame::Session& session) {
  // The settings are read and closed before anything else is opened.
  const frame::SettingsStop stop = frame::SettingsStopBox("");
  const records::PrinterSettings settings = frame::ReadCheckedPrinterSettings(stop);
  const records::OwnerDetailsFile owner = frame::ReadCheckedOwnerDetails(session.data_dir, stop);
  std::vector<records::AccountTotalRecord> accounts;
  {
    // Records count from 1. The inner block ends the work list's life before the spool file is
    // written; the vector lives on for the report.
    WorkList<records::AccountTotalRecord> list(session, kAccountList);
    for (int32_t n = 1; n <= list.count(); ++n) accounts.push_back(list.Read(n));
  }
  // With no accounts there is no spool file, no printer menu and no log entry.
  if (accounts.empty()) return;
  const std::string spool = session.WorkFile("acc.");
  records::WriteWorkFile(spool, SpoolText(AccountListingReport(session.launch.date_text,
                                                                owner.trading_name(),
                                                                settings.page_length, accounts)),
                         platform::Deny::kWrite);
  frame::PrintSteps steps;
  steps.printer_menu = kListingPrinterMenu;
  steps.finish_menu = kListingFinishMenu;
  steps.port_keys = frame::kNumberedPortKeys;
  // Written each time the listing has gone through to a printer, never for an attempt
  // that failed.
  steps.log_text = "Printed Full Account listing";
  steps.log_before_every_attempt = false;
  steps.delete_spool_on_finish = true;
  frame::PrintSpool(spool, settings.ForDocument(records::DocumentKind::kReports), steps);
}

}  // namespace debtvw
