// The customer's unpaid invoice totals with the invoice total panel, and the invoice
// lines with their full view.
#include <string>

#include "enquiries/debtvw/menus.h"
#include "enquiries/debtvw/views.h"
#include "enquiries/debtvw/work_copies.h"
#include "enquiries/engine/full_view.h"
#include "frame/activity_log.h"
#include "frame/pictures.h"
#include "frame/popup_menu.h"
#include "frame/screen_kit.h"
#include "records/coding.h"
#include "records/invoice.h"

namespace debtvw {

namespace {

using records::InvoiceLineRecord;
using records::InvoiceTotalRecord;

// Places of the options in kUnpaidItems, counted from 1. kBackward is not tested by name: what is
// neither details nor forward is taken as backward.
enum UnpaidItem { kForward = 1, kBackward = 2, kInvoiceDetails = 3 };

struct Label {
  int row, column;
  const char* text;
};

// Prints in the colours currently set, so the caller chooses them first.
void PutLabels(std::initializer_list<Label> labels) {
  for (const Label& l : labels) {
    frame::Con().Locate(l.row, l.column);
    frame::Con().Print(l.text);
  }
}

// The account views write dates in the form the documents print them (no date as
// "--0"), not in the enquiry full views' own form.
void PutDate(enquiry::FullView& view, int row, int column, int32_t yyyymmdd) {
  view.Put(row, column, frame::DateForm(yyyymmdd), enquiry::FullView::kDateWidth);
}

void Put(int row, int column, std::string_view text) {
  frame::Con().Locate(row, column);
  frame::Con().Print(text);
}

// ---- the unpaid invoice totals ----

std::string UnpaidLine(const InvoiceTotalRecord& t) {
  // With no payment yet, a 10-character blank date of the same width as dd-mm-yyyy keeps the last
  // column in its place.
  const std::string last_paid =
      t.date_last_paid != 0 ? frame::DateForm(t.date_last_paid) : std::string("  -  -    ");
  // The last column, under "Running Total", comes from first_line_record, which is printed here as
  // money whatever its name suggests.
  return InvoiceNumber(t.invoice_no) + "  " + frame::DateColumn(t.invoice_date) + " " +
         Money(t.invoice_total_cents) + " " + Money(t.amount_owing_cents) + " " +
         Money(t.last_paid_cents) + " " + last_paid + " " + Money(t.first_line_record);
}

void DrawUnpaidScreen(const frame::Session& session) {
  DrawListScreen(
      session, "Unpaid Invoices Matching Your Search Requirements", 38,
      " Still     Amount     Date        Running",
      "Invoice.  Inv Date.    Inv Total     Owing    Last Paid  Last Paid     Total");
}

// Draws the fixed part of the panel once per opening. ShowTotalValues() then writes the values
// alone, so stepping to another invoice needs no new frame.
void DrawTotalPanelFrame() {
  auto& con = frame::Con();
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(10, 1, 24, 80);
  PutLabels({{11, 2, "Customer Code:"},    {12, 2, "Customer Name:"},  {13, 2, "Customer Address:"},
             {15, 2, "State & Phone No.:"}, {16, 2, "Postcode & Fax No:"}, {15, 33, "Ph:"},
             {16, 33, "Fx:"},               {17, 2, "Invoice No.:"},     {18, 2, "Invoice Date.:"},
             {19, 2, "Invoice Total:"},     {20, 2, "Amt Paid:"},        {21, 2, "Still Owing:"},
             {22, 2, "Date Last Paid:"},    {23, 2, "Amt Last Paid.:"}});
  // The two upright lines run from row 11 to 23 and join the bottom border in row 24. Values start
  // at column 25, right of the first; the menu box starts at column 56, right of the second.
  for (int column : {24, 55}) {
    for (int row = 11; row <= 23; ++row) Put(row, column, "\xB3");
    con.Locate(24, column);
    con.Print("\xC1");
  }
}

// Overwrites the values of the invoice shown before, so each field must be written on each call,
// with blanks where there is nothing to show.
void ShowTotalValues(enquiry::FullView& view, const InvoiceTotalRecord& t) {
  const std::string code = records::PadTo(t.customer_code, 10);
  const enquiry::PartyDetails& c = view.memory().Customer(view.session(), code);
  frame::SetColours(frame::kMenuColours);
  view.Put(11, 25, code);
  view.Put(12, 25, c.name);
  view.Put(13, 25, c.street);
  view.Put(14, 25, c.suburb);
  view.Put(15, 25, c.state);
  view.Put(16, 25, c.postcode);
  view.Put(15, 37, c.phone);
  view.Put(16, 37, c.fax);
  view.Put(17, 29, records::PadTo(t.invoice_no, 7));
  PutDate(view, 18, 26, t.invoice_date);
  view.Put(19, 25, Money(t.invoice_total_cents));
  view.Put(20, 25, Money(t.amount_paid_cents));
  view.Put(21, 25, Money(t.amount_owing_cents));
  if (t.date_last_paid != 0) {
    PutDate(view, 22, 26, t.date_last_paid);
    view.Put(23, 25, Money(t.last_paid_cents));
  } else {
    // Without a payment both fields are blanked, otherwise the date and amount of the previous
    // invoice would stay on screen.
    view.Put(22, 26, std::string(11, ' '));
    view.Put(23, 25, std::string(11, ' '));
  }
}

// ---- the invoice lines ----

std::string LineOfInvoice(const InvoiceLineRecord& l) {
  // The name is padded to 23 before it is cut to 21, so substr yields 21 characters even for a
  // short name. price_per and paid_flag stand side by side with no blank between them.
  return InvoiceNumber(l.invoice_no) + " " + records::PadTo(l.customer_code, 10) + " " +
         records::PadTo(l.job_no, 10) + " " + records::PadTo(l.product_code, 10) + " " +
         records::PadTo(l.product_name, 23).substr(0, 21) + " " + std::string(1, l.line_type) +
         " " + std::string(1, l.price_per) + std::string(1, l.paid_flag) + " " +
         frame::DateForm(l.invoice_date);
}

void DrawLineScreen(const frame::Session& session) {
  DrawListScreen(session, "Invoices Details Matching Your Search Requirements", 2,
                 "Invoice Customer    Job      Product               Hire/Sell <\xC4\xBF \xDA\xC4> Period",
                 " No.    Code       Number     Code       Product Name          \xB3 \xB3   Date");
}

// The Ph and Fax labels belong to the party blocks that ShowFullLine() puts at rows 6 and 13, four
// and five rows below each start: 10 and 11, then 17 and 18. Move a block and its labels together.
void DrawFullLineFrame() {
  frame::SetColours(frame::kPanelColours);
  frame::DrawBox(4, 2, 23, 79);
  PutLabels({{5, 3, "Invoice No"},     {6, 3, "Doc/ret Number"},    {7, 3, "Job Number"},
             {8, 3, "Product Code"},   {9, 3, "Product Name"},      {10, 3, "Hire or Sold"},
             {11, 3, "Period"},        {12, 3, "Quantity"},         {13, 3, "Unit Price"},
             {14, 3, "Line Total Price"}, {15, 3, "Invoice Date"},  {16, 3, "Days"},
             {17, 3, "Date Out"},      {18, 3, "Invoicing Person"}, {20, 3, "Paid in Full "},
             {21, 3, "Date Paid"},     {22, 3, "Paying Person"},    {5, 55, "Customer"},
             {10, 48, "Ph:"},          {11, 48, "Fax:"},            {12, 55, "Job Number Address"},
             {17, 48, "Ph:"},          {18, 48, "Fax:"}});
}

// Drops blanks inside the text as well as at its ends: " 12 34" becomes "1234".
std::string Trimmed(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// Fills the frame with one invoice line. It runs on opening the view and again after each
// successful step, so every line looked at leaves its own log record.
void ShowFullLine(const frame::Session& session, const InvoiceLineRecord& l,
                  enquiry::FullView& view) {
  frame::WriteLogRecord(session.data_dir, session.launch.user_no,
                        "Checked Parts to Invoice No. " + l.invoice_no);
  // Anything but 'Y' counts as unpaid, and the three payment fields below are then blanked.
  const bool paid = l.paid_flag == 'Y';
  frame::SetColours(frame::kMenuColours);
  // The trimmed number can be shorter than the one it replaces, so the field is cleared first;
  // "12" over "10345" would otherwise read "12345". The next field is cleared for the same reason,
  // one wider for the kind letter.
  view.Put(5, 24, std::string(7, ' '));
  view.Put(5, 24, Trimmed(l.invoice_no));
  view.Put(6, 24, std::string(8, ' '));
  view.Put(6, 24, std::string(1, l.source_kind) + Trimmed(l.source_no));
  view.Put(7, 24, records::PadTo(l.job_no, 10));
  view.Put(8, 24, records::PadTo(l.product_code, 10));
  view.Put(9, 24, records::PadTo(l.product_name, 23));
  // A type other than 'H' shows as sold. The blank after "Sold" covers the last letter of "Hired".
  view.Put(10, 24, l.line_type == 'H' ? "Hired" : "Sold ");
  view.Put(11, 24, l.price_per == 'D' ? "Day" : "   ");
  // The start columns differ so that the figures end together: 8 characters from column 29 and 9
  // characters from column 28 both end at 36.
  view.Put(12, 29, frame::FormatPicture("########", l.quantity));
  view.Put(13, 28, frame::FormatCents("######.##", l.unit_price_cents));
  view.Put(14, 26, Money(l.line_total_cents));
  PutDate(view, 15, 27, l.invoice_date);
  view.Put(16, 29, frame::FormatPicture("########", l.days));
  PutDate(view, 17, 27, l.date_out);
  view.Put(18, 29, frame::FormatPicture("########", l.invoiced_by));
  view.Put(20, 30, paid ? "Y" : " ");
  if (paid) {
    PutDate(view, 21, 27, l.date_paid);
  } else {
    view.Put(21, 27, std::string(11, ' '));
  }
  view.Put(22, 29, paid ? frame::FormatPicture("########", l.paid_by) : std::string(12, ' '));
  const std::string code = records::PadTo(l.customer_code, 10);
  view.Put(5, 67, code);
  view.PutParty(6, view.memory().Customer(session, code));
  view.PutParty(13, view.memory().Job(session, records::PadTo(l.job_no, 10), false));
}

}  // namespace

// Returns true when the operator asked for an invoice's details: its line copy has then been made
// and the totals are kept. Returns false when there are no totals or the list is left, in which
// case the totals are deleted.
bool UnpaidInvoiceView(const frame::Session& session) {
  WorkList<InvoiceTotalRecord> totals(session, kUnpaidTotals);
  if (totals.count() == 0) return false;
  // The list fetches rows through this callback by record number, so totals must stay open for as
  // long as the list is drawn or run.
  enquiry::ListWindow list(totals.count(),
                           [&](int32_t r) { return UnpaidLine(totals.Read(r)); });
  DrawUnpaidScreen(session);
  list.DrawPage();
  while (list.Run() == enquiry::ListWindow::Exit::kEnter) {
    // A new memory for each opening: customer details looked up earlier are read again, not reused
    // from the last panel.
    enquiry::LookupMemory memory;
    enquiry::FullView view(session, memory);
    DrawTotalPanelFrame();
    ShowTotalValues(view, totals.Read(list.current()));
    int item = 1;
    for (;;) {
      if (frame::IsMenuEsc(frame::PopupMenu(kUnpaidMenu, item))) break;
      if (item == kInvoiceDetails) {
        // Read before Close(), since the number comes from the totals file itself.
        const std::string invoice_no = records::PadTo(totals.Read(list.current()).invoice_no, 7);
        totals.Close();  // the totals stay for the way back
        InvoiceLineCopy(session, invoice_no, LineCopy::kOneInvoice);
        return true;
      }
      // The values are rewritten only if Step() reports success; otherwise the invoice on show
      // stays as it is.
      if (Step(list, item == kForward)) {
        ShowTotalValues(view, totals.Read(list.current()));
      }
    }
    // Stepping in the panel may have changed the current record, so the list is settled before its
    // page is drawn again.
    list.Settle();
    DrawUnpaidScreen(session);
    list.DrawPage();
  }
  totals.Delete();
  return false;
}

// Returns false only when there are no lines to show. After a visit the work list is deleted,
// unlike the totals, which can be kept for the way back.
bool InvoiceLineView(const frame::Session& session) {
  WorkList<InvoiceLineRecord> lines(session, kInvoiceLines);
  if (lines.count() == 0) return false;
  enquiry::ListWindow list(lines.count(),
                           [&](int32_t r) { return LineOfInvoice(lines.Read(r)); });
  DrawLineScreen(session);
  list.DrawPage();
  while (list.Run() == enquiry::ListWindow::Exit::kEnter) {
    enquiry::LookupMemory memory;  // forgotten each time the view is opened
    enquiry::FullView view(session, memory);
    DrawFullLineFrame();
    ShowFullLine(session, lines.Read(list.current()), view);
    int item = 1;
    while (!frame::IsMenuEsc(frame::PopupMenu(kLineMenu, item))) {
      // The line menu has two options, so whatever is not the first means backward.
      if (Step(list, item == 1)) ShowFullLine(session, lines.Read(list.current()), view);
    }
    list.Settle();
    DrawLineScreen(session);
    list.DrawPage();
  }
  lines.Delete();
  return true;
}

}  // namespace debtvw
