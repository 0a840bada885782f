// The return's acceptance: the customer and delivery details beside the next return
// number over the pick list, then "Y" saves the return and "N" drops it.
#include <string>
#include <string_view>
#include <vector>

#include "counter/credits/credits.h"
#include "counter/credits/return_save.h"
#include "counter/documents/party_lookup.h"
#include "counter/documents/print_settings.h"
#include "frame/edit_field.h"
#include "frame/screen_kit.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "frame/pictures.h"
#include "frame/run_error_handler.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/customer.h"
#include "records/docket_line.h"
#include "records/letter_index.h"
#include "records/number_index.h"
#include "records/product.h"

namespace credits {

namespace {

constexpr frame::ColourPair kValueColours{15, 1};

void PrintAt(int row, int col, std::string_view text) {
  frame::Con().Locate(row, col);
  frame::Con().Print(text);
}

// The customer of `code` and its discount rate; blank details of their widths (the code
// kept) when it is not in the customer files.
documents::Party CustomerParty(const std::string& dir, const std::string& code, int32_t* rate) {
  records::CustomerRecord rec;
  if (records::LookupByLetterIndex(dir, records::kCustomerFiles, records::CodeIndexRecord::kLength,
                                   code, &rec) == 0) {
    *rate = 0;
    documents::Party blank = documents::NotFoundParty();
    blank.code = code;
    return blank;
  }
  *rate = rec.discount_rate;
  return documents::PartyOf(code, rec);
}

void ShowParty(int code_col, int col, const documents::Party& p) {
  PrintAt(16, code_col, p.code);
  int row = 17;
  for (const std::string* text : {&p.name, &p.street, &p.suburb, &p.state, &p.postcode}) {
    PrintAt(row++, col, *text);
  }
}

// Another terminal returned some of the docket meanwhile: nothing was saved.
void ShowDocketChanged() {
  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(9, 15, 14, 66);
  frame::CentreText(10, "Docket Changed on Another Terminal");
  frame::CentreText(11, "Return Not Saved - Pick the Lines Again");
  frame::CentreText(13, "Press a Key to Continue");
  // The acceptance's help line no longer applies.
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, "");
  frame::WaitForKey();
}

// Lines come back from the work file as they were when picked or typed: a known product
// (or the money credit), a returned count above 0 and no more than went out, and a
// credit within the 32-bit cents of a line total. A line that is not (the work file or
// the docket's own lines damaged) is named and nothing is saved.
void RefuseDamagedLines(const std::string& data_dir,
                        const std::vector<records::DocketLineRecord>& work) {
  for (const records::DocketLineRecord& w : work) {
    if (!IsMarked(w)) continue;
    const bool money = records::TrimRight(w.product_code) == records::kMoneyCreditCode;
    records::ProductRecord product;
    if (w.qty_returned <= w.qty_out && records::LineTotalFits(w.unit_price_cents, w.qty_returned) &&
        (money ? w.unit_price_cents >= 0
               : records::LookUpProduct(data_dir, w.product_code, &product) != 0)) {
      continue;
    }
    std::string price = frame::FormatCents("#########.##", w.unit_price_cents);
    price.erase(0, price.find_first_not_of(' '));
    documents::SettingsStopBox("Return Not Saved - Nothing Was Written")(
        "Line Refused:- ", std::string(records::TrimRight(w.product_code)) + " Qty " +
                               std::to_string(w.qty_returned) + " at " + price);
    throw platform::ProgramEnd{frame::kExitUnforeseen};
  }
}

}  // namespace

void ProcessReturn(frame::Session& session, const records::DocketLineRecord& current) {
  const std::string& dir = session.data_dir;
  const std::string work_path = session.WorkFile(kWorkFilePrefix);
  ReturnInHand r;
  r.customer = CustomerParty(dir, current.customer_code, &r.discount_rate);
  r.delivery = documents::LookupDeliveryParty(dir, current.job_no, current.deliver_code);

  ReturnPickScreen(true, session);
  documents::StopOnNumberIndexFault(dir, records::kReturnsIdx,
                                    documents::SettingsStopBox("Return Not Saved"));
  const std::optional<int32_t> peeked = records::PeekNextNumber(dir + records::kReturnsIdx);

  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(15, 1, 24, 40);
  PrintAt(16, 2, "Customer Code:-");
  PrintAt(23, 2, "Job No:- ");
  frame::SetColours(kValueColours);
  ShowParty(18, 2, r.customer);
  PrintAt(23, 14, current.job_no);
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(15, 41, 24, 80);
  PrintAt(16, 42, "Deliver Code:-");
  frame::SetColours(kValueColours);
  ShowParty(57, 42, r.delivery);

  for (;;) {
    frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg,
                        "Press the <Y> key to accept this Return or the <N> key to Abort Return");
    frame::SetColours(kValueColours);
    PrintAt(22, 42, "RETURN No.:- " + records::FormatDocNumber(peeked.value_or(0)));
    frame::SetColours(frame::kMessageColours);
    PrintAt(23, 42, "CREDIT ACCEPT  [Y] = Yes  [N] = No ");
    const platform::Key key = frame::Con().WaitKey();
    if (key.ch == 'N' || key.ch == 'n') {
      platform::RemoveFile(work_path);
      return;
    }
    if (key.ch == 'Y' || key.ch == 'y') break;
    frame::Con().Beep();
  }

  frame::SetColours(frame::kTitleBarColours);
  PrintAt(23, 34, "PROSESSING PLEASE WAIT");
  frame::Con().Refresh();

  // Everything the save needs from outside its files comes first.
  documents::ReadPrintSettings(dir, documents::SettingsStopBox("Return Not Saved"));
  r.work = ReadWorkFile(work_path);
  RefuseDamagedLines(dir, r.work);
  for (const records::DocketLineRecord& w : r.work) {
    const bool wanted = IsMarked(w) && w.closed_flag == 'Y' && r.discount_rate != 0;
    r.discountable.push_back(wanted && records::ProductDiscountable(dir, w.product_code) ? 'Y'
                                                                                          : 'N');
  }
  const platform::DateTime now = platform::TheEnv().clock->Now();
  r.today = frame::DateNumber(now);
  r.time_now = frame::TimeNumber(now);
  r.user_no = session.launch.user_no;
  r.date_text = session.launch.date_text;

  if (SaveReturn(session, r) == SaveOutcome::kDocketChanged) ShowDocketChanged();
  platform::RemoveFile(work_path);
}

}  // namespace credits
