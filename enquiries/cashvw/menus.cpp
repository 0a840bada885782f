/*
 * Holds the pop-up menus of the payment enquiry as constant tables: five searches, two browse
 * choices and two print choices. kMenus gives them their numbers and boxes and takes in the
 * printer menus made by kPrint, and CashvwMenus passes the result to the program table in
 * cashvw.cpp.
 */
#include "enquiries/cashvw/cashvw.h"
#include "frame/printer_menus.h"

namespace cashvw {
namespace {

using frame::MenuDef;
using frame::MenuItem;

// The numbers in the texts agree with the .item values of kDispatch in cashvw.cpp, so a search
// added or moved here needs its row changed there.
constexpr MenuItem kMainItems[] = {
    {17, 23, "1.Single Invoice Number             ", "To Select a single INVOICE NO. ONLY"},
    {18, 23, "2.Invoice Numbers Range From - To   ",
     "To Select a RANGE of INVOICE NUMBERS in the format of FROM - TO"},
    {19, 23, "3.Dockets Over The last 30 Days     ",
     "To Find INVOICES that were Paid less than 1 month ago"},
    {20, 23, "4.Customers                         ",
     "To search data for INVOICES Paid to a Particular Customer"},
    {21, 23, "5.Today Payments                    ",
     "To search data for Invoices that were paid TODAY"},
};

constexpr MenuItem kViewItems[] = {
    {20, 61, " Browse Forward  ", "Browse Through Payments in Full Screen Mode"},
    {21, 61, " Browse Backward ", "Browse Through Payments in Full Screen Mode"},
};

constexpr MenuItem kPrintItems[] = {
    {13, 32, "Print This Report", "Print The report Details Shown on Screen"},
    {14, 32, " Finish Enquiry  ", "Finish This Enquiry & move to Payment Enquiry Menu"},
};

constexpr frame::ChooserMenus kPrint({
    .local = "Print this Payment History on the Local Printer",
    .network1 = "Print this Payment History to a Network Printer (LPT2)",
    .network2 = "Print this Payment History to a Network Printer (LPT3)",
    .finish = "When printing complete finish this printout to Payment enquiry menu",
});

// The box is top, left, bottom, right around the items: main items on rows 17 to 21 need edges at
// 16 and 22.
constexpr MenuDef kMenus[] = {
    {1, kMainItems, {16, 22, 22, 59}},
    {2, kViewItems, {19, 60, 22, 78}},
    {4, kPrintItems, {12, 31, 15, 49}},
    kPrint.Printer(),
    kPrint.Finish(),
};

}  // namespace

frame::MenuTable CashvwMenus() { return kMenus; }

}  // namespace cashvw
