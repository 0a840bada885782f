/*
 * Holds the wording and screen positions of the invoice enquiry's menus as compile-time tables,
 * handed out by ChrgvwMenus. The menu numbers in kMenus and the order of the items are what the
 * dispatch table in chrgvw.cpp refers to, so renumbering or reordering here changes which search a
 * choice starts.
 */
#include "enquiries/chrgvw/chrgvw.h"
#include "frame/printer_menus.h"

namespace chrgvw {
namespace {

using frame::MenuDef;
using frame::MenuItem;

// The place in this array has to agree with the number in the text and with the item field of
// kDispatch. The thirteen items fill rows 9 to 21, all the room inside the box from row 8 to row
// 22; one more item needs a larger box.
constexpr MenuItem kMainItems[] = {
    {9, 23, "1.Single Invoice Number             ", "To Select a single ORDER NO. ONLY"},
    {10, 23, "2.Invoice Numbers Range From - To   ",
     "To Select a RANGE of ORDER NUMBERS in the format of FROM - TO"},
    {11, 23, "3.Invoices Over The last 30 Days    ",
     "To Find ORDERS that were made less than 1 month ago"},
    {12, 23, "4.Customers                         ",
     "To search data for ORDERS Placed to a Particular SUPPLIER"},
    {13, 23, "5.Job Number                        ",
     "To search data for ORDERS with NO SUPPLIER Chosen"},
    {14, 23, "6.Docket Number                     ",
     "To search data for ORDERS with NO SUPPLIER Chosen"},
    {15, 23, "7.Return Number                     ",
     "To search data for ORDERS with NO SUPPLIER Chosen"},
    {16, 23, "8.Part                              ",
     "To search data for ORDERS with NO SUPPLIER Chosen"},
    {17, 23, "9.Hired or Sold                     ",
     "To search data for ORDERS Placed for a particular PART"},
    {18, 23, "10.Unpaid Invoices                  ",
     "To search data And Display All NOT FILLED ORDERS"},
    {19, 23, "11.Fully Paid Invoices              ",
     "To search data for ORDERS placed or Received by a Particular PERSON"},
    {20, 23, "12.Sending Person                   ",
     "To search data And Display All NOT FILLED ORDERS"},
    {21, 23, "13.Receiving Person                 ",
     "To search data for ORDERS placed or Received by a Particular PERSON"},
};

constexpr MenuItem kViewItems[] = {
    {20, 61, " Browse Forward  ", "Browse Through Orders in Full Screen Mode"},
    {21, 61, " Browse Backward ", "Browse Through Orders in Full Screen Mode"},
};

// kDispatch names this as submenu 3: its first item searches for line type "H" and its second for
// "S", so the two must not change places.
constexpr MenuItem kHireSellItems[] = {
    {19, 40, "      Hired      ", "Browse Through Orders in Full Screen Mode"},
    {20, 40, "      Sold       ", "Browse Through Orders in Full Screen Mode"},
};

constexpr MenuItem kPrintItems[] = {
    {13, 32, "Print This Report", "Print The report Details Shown on Screen"},
    {14, 32, " Finish Enquiry  ", "Finish This Enquiry & move to delivery Docket Enquiry Menu"},
};

constexpr frame::ChooserMenus kPrint({
    .local = "Print this Delivery Docket History on the Local Printer",
    .network1 = "Print this Deliver Docket History to a Network Printer (LPT2)",
    .network2 = "Print this Deliver Docket History to a Network Printer (LPT3)",
    .finish = "When printing complete finish this printout to return to enquiry menu",
});

// Each entry is number, items and box, the box being top, left, bottom, right. kPrint is a
// constant expression, which lets its two menus be made inside this constexpr table.
constexpr MenuDef kMenus[] = {
    {1, kMainItems, {8, 22, 22, 59}},
    {2, kViewItems, {19, 60, 22, 78}},
    {3, kHireSellItems, {18, 39, 21, 57}},
    {4, kPrintItems, {12, 31, 15, 49}},
    kPrint.Printer(),
    kPrint.Finish(),
};

}  // namespace

frame::MenuTable ChrgvwMenus() { return kMenus; }

}  // namespace chrgvw
