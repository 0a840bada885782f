/*
 * Holds the menus of the purchase order enquiry as constant tables: the main choice of search, the
 * full screen view, the part choice, the print choice and the shared printer and finish menus.
 * Menu numbers and item positions are what kDispatch in supplyvw.cpp refers to, so items cannot be
 * moved here alone. SupplyvwMenus hands the finished table to the program description.
 */
#include "frame/printer_menus.h"
#include "stock/supplyvw/supplyvw.h"

namespace supplyvw {
namespace {

using frame::MenuDef;
using frame::MenuItem;

// Nine items on rows 13 to 21, one more than fits a box starting at row 13, so the box in kMenus
// starts at 12.
constexpr MenuItem kMainItems[] = {
    {13, 23, "1.Single Purchase Order Number      ", "To Select a single PURCHASE ORDER NO. ONLY"},
    {14, 23, "2.Order Numbers Range From - To     ",
     "To Select a RANGE of PURCHASE ORDER NUMBERS in the format of FROM - TO"},
    {15, 23, "3.Orders Within the last 30 Days    ",
     "To Find PURCHASE ORDERS that were made less than 1 month ago"},
    {16, 23, "4.Suppliers                         ",
     "To search data for PURCHASE ORDERS Placed to a Particular SUPPLIER"},
    {17, 23, "5.Non Supplier Orders               ",
     "To search data for PURCHASE ORDERS with NO SUPPLIER Chosen"},
    {18, 23, "6.Part                              ",
     "To search data for PURCHASE ORDERS Placed for a particular PART"},
    {19, 23, "7.Back Orders                       ",
     "To search data And Display All NOT FILLED PURCHASE ORDERS"},
    {20, 23, "8.Ordered By                        ",
     "To search data for PURCHASE ORDERS placed by a Particular PERSON"},
    {21, 23, "9.Received By                       ",
     "To search data for PURCHASE ORDERS Received by a Particular PERSON"},
};

// Labels are 17 characters wide, filling columns 61 to 77 between the box edges at 60 and 78.
constexpr MenuItem kViewItems[] = {
    {18, 61, " Browse Forward  ", "Browse down Through Orders in Full Screen Mode"},
    {19, 61, " Browse Backward ", "Browse up Through Orders in Full Screen Mode"},
};

// The part menu shows the print menu's help lines under its own items, as it always has.
constexpr MenuItem kPartItems[] = {
    {18, 40, "   Product Code  ", "Print The report Details Shown on Screen"},
    {19, 40, "  Non Stock Item ", "Finish This Enquiry & move to Purchase Order Enquiry Menu"},
};

constexpr MenuItem kPrintItems[] = {
    {13, 32, "Print This Report", "Print The report Details Shown on Screen"},
    {14, 32, " Finish Enquiry  ", "Finish This Enquiry & move to Purchase Order Enquiry Menu"},
};

constexpr frame::ChooserMenus kPrint({
    .local = "Print this Purchase Order History on the Local Printer",
    .network1 = "Print this Purchase Order History to a Network Printer (LPT2)",
    .network2 = "Print this Purchase Order History to a Network Printer (LPT3)",
    .finish = "When printing complete finish this printout to return to enquiry menu",
});

// Menu 3 is the one kDispatch opens for item 6, where its first item asks for a product code and
// its second searches for non stock items. The numbers are therefore part of the contract with
// that table, while the boxes only have to surround their items.
constexpr MenuDef kMenus[] = {
    {1, kMainItems, {12, 22, 22, 59}}, {2, kViewItems, {17, 60, 20, 78}},
    {3, kPartItems, {17, 39, 20, 57}}, {4, kPrintItems, {12, 31, 15, 49}},
    kPrint.Printer(),                  kPrint.Finish(),
};

}  // namespace

// The table is a constant with static storage, so it stays valid for the whole run.
frame::MenuTable SupplyvwMenus() { return kMenus; }

}  // namespace supplyvw
